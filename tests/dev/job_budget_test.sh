#!/usr/bin/env bash
# ./dev test's job budget on machines of other sizes: the stages are stand-ins (PAGEWHEEL_FAKE_STAGES)
# that note their jobs as they start and end, the machine's cores and memory are given, and one
# stage fails as a build whose compiler was killed. Each machine's run must keep the jobs and the
# memory of the stages running at once within its budget, start every stage, print progress lines
# while they build, and say on the killed stage's line what to do.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED ($1): $2"
  failures=$((failures + 1))
}

# name, cores, memory MB, PAGEWHEEL_JOBS (or -), the budget's jobs, its memory in 512 MB slots
machines=(
  "laptop 16 16384 - 16 30"
  "two-cores 2 4096 - 2 6"
  "short-of-memory 16 3072 - 4 4"
  "set-by-hand 64 65536 3 3 126"
)
for machine in "${machines[@]}"; do
  read -r name cores memory set expected_jobs expected_units <<<"$machine"
  logs=$work/$name
  env_set=()
  [ "$set" = - ] || env_set=(PAGEWHEEL_JOBS="$set")
  status=0
  output=$(env -u PAGEWHEEL_JOBS "${env_set[@]}" PAGEWHEEL_FAKE_STAGES=1 PAGEWHEEL_LOGS="$logs" PAGEWHEEL_CORES="$cores" \
    PAGEWHEEL_MEMORY_MB="$memory" PAGEWHEEL_PROGRESS_SECONDS=1 PAGEWHEEL_FAKE_KILLED=asan "$root/dev" test 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$name" "exit code $status, not 1:
$output"
  grep -q "^job budget: $expected_jobs jobs " <<<"$output" || fail "$name" "not a budget of $expected_jobs jobs:
$output"
  # Replays the starts and ends: what runs at once never asks for more than the budget.
  worst=$(awk -v jobs="$expected_jobs" -v units="$expected_units" '
    $1 == "start" { j += $3; u += $3 * $4; started++; if (j > jobs || u > units) over = over " " $2 " (" j " jobs, " u " slots)" }
    $1 == "end" { j -= $3; u -= $3 * $4; if ($3 < 1) over = over " " $2 " without a job" }
    END { if (started != 6) over = over " " started " of 6 stages started"; print over }' "$logs/budget.trace")
  [ -z "$worst" ] || fail "$name" "over the budget:$worst"
  grep -q -E '^\[ *[0-9]+ s\] (debug|release) +building [0-9]+/[0-9]+$' <<<"$output" ||
    fail "$name" "no progress line while building:
$output"
  grep -q -E '^\[ *[0-9]+ s\] asan +0 passed, 1 FAILED \(out of memory: set PAGEWHEEL_JOBS lower;' <<<"$output" ||
    fail "$name" "the killed stage's line does not say what to do:
$output"
  grep -q '^5 passed, 1 failed' <<<"$output" || fail "$name" "not the verdict 5 passed, 1 failed:
$output"
done

# A budget that is not a number is refused before anything starts.
if output=$(PAGEWHEEL_JOBS=lots PAGEWHEEL_FAKE_STAGES=1 PAGEWHEEL_LOGS="$work/bad" "$root/dev" test 2>&1); then
  fail "PAGEWHEEL_JOBS=lots" "accepted"
fi
grep -q "PAGEWHEEL_JOBS must be a whole number" <<<"$output" || fail "PAGEWHEEL_JOBS=lots" "$output"

[ "$failures" -eq 0 ] && echo "job budget: every machine kept within its budget"
[ "$failures" -eq 0 ]
