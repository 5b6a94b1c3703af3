// Fuzz target for input files (the timelines `window --record` writes and `run --input-file`
// reads): the input is a file's text. A file that parses must come back unchanged through the
// command form it is recorded in (what is recorded is what is read back), and is played for a few
// frames into a world, so the timeline's bounds and its frame order are exercised too.
#include <cstdint>
#include <string>
#include <string_view>

#include "player/input_file.h"
#include "player/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  player::InputFile file;
  std::string error;
  if (!player::ParseInputFile(text, "fuzz.txt", file, error)) {
    // A refusal says what was wrong in a short line, however long the input.
    if (error.empty() || error.size() > 1000) __builtin_trap();
    return 0;
  }
  pagewheel::engine::World world;
  world.log().SetEcho(false);
  player::InputScript script;
  for (const player::InputFileLine& line : file.events) {
    player::InputEvent again;
    if (!player::ParseInputCommand(player::FormatInputCommand(line.event), again, error) || !(again == line.event))
      __builtin_trap();
    if (!script.Add(line.event, &error)) return 0;
  }
  for (int frame = 0; frame < 30 && !script.empty(); ++frame) {
    script.Apply(world, frame, frame / 60.0);
    world.Step(1.0f / 60.0f);
    world.log().Clear();
  }
  return 0;
}
