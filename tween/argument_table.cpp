// Argument tables and the tween registry: value equality, the flat table, and the registry's
// ordered list with its indexes by table and by target object.
#include "tween/argument_table.h"

#include <algorithm>
#include <cstring>

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

namespace {
// Order counts and so does length: the same points in another order are unequal, and two empty
// lists are equal.
template <class T>
bool ListsEqual(const std::vector<T>& a, const std::vector<T>& b, bool (*equal)(const T&, const T&)) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!equal(a[i], b[i])) return false;
  return true;
}
bool SameVector3(const engine::Vector3& a, const engine::Vector3& b) { return a.ExactlyEquals(b); }
bool SameTransform(const TransformHandle& a, const TransformHandle& b) { return a == b; }
}  // namespace

bool ValuesEqual(const BoxedValue& a, const BoxedValue& b) {
  // Kinds are not converted: a boxed int32 1 and a float 1.0f are unequal. The check also
  // guarantees that b holds a T below, where std::get would otherwise throw.
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& left) -> bool {
        using T = std::decay_t<decltype(left)>;
        const T& right = std::get<T>(b);
        if constexpr (std::is_same_v<T, std::monostate>) {
          return true;
        } else if constexpr (std::is_same_v<T, engine::Vector3>) {
          return left.ExactlyEquals(right);
        } else if constexpr (std::is_same_v<T, std::vector<engine::Vector3>>) {
          return ListsEqual<engine::Vector3>(left, right, SameVector3);
        } else if constexpr (std::is_same_v<T, std::vector<TransformHandle>>) {
          return ListsEqual<TransformHandle>(left, right, SameTransform);
        } else {
          // Floats and doubles land here with plain ==, so NaN differs from itself and 0.0f equals
          // -0.0f.
          return left == right;
        }
      },
      a);
}

BoxedValue Box(const std::vector<engine::Transform*>& transforms) {
  std::vector<TransformHandle> handles;
  handles.reserve(transforms.size());
  // A null pointer becomes an empty handle instead of being skipped, so each handle keeps the
  // position of its pointer.
  for (const engine::Transform* t : transforms) handles.push_back(t ? TransformHandle(*t) : TransformHandle{});
  return handles;
}

std::uint32_t ArgumentTable::HashKey(std::string_view key) {
  // Keys are short words, and every hit is confirmed on the text, so a few multiplies over the
  // first and last eight bytes and the length tell keys apart well enough, in constant time.
  const std::size_t n = key.size();
  std::uint64_t head = 0, tail = 0;
  // From eight to fifteen bytes the two reads overlap: "looktarget" gives head "looktarg" and tail
  // "oktarget". Beyond sixteen bytes the middle is not read, so keys of equal length that differ
  // just there hash alike.
  if (n >= 8) {
    std::memcpy(&head, key.data(), 8);
    std::memcpy(&tail, key.data() + n - 8, 8);
  } else {
    // Packed with the first byte lowest: "id" gives 0x6469, with tail left at 0. The cast to
    // unsigned char keeps bytes from 0x80 up from being sign-extended.
    for (std::size_t i = 0; i < n; ++i) head |= std::uint64_t{static_cast<unsigned char>(key[i])} << (8 * i);
  }
  const std::uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ ((tail + n) * 0xC2B2AE3D27D4EB4Full);
  // Multiplication carries upwards only, so the low bits of a product know little of the key.
  // Folding the high bits down matters because KeyBit picks its bit from the lowest six.
  return static_cast<std::uint32_t>(mixed ^ (mixed >> 29));
}

int ArgumentTable::IndexOf(std::string_view key) const {
  const std::uint32_t hash = HashKey(key);
  // A set bit is no proof of presence, since hashes 3 and 67 share bit 3; the walk below decides.
  if (!(keyMask_ & KeyBit(hash))) return -1;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].keyHash == hash && entries_[i].key == key) return static_cast<int>(i);
  return -1;
}

const BoxedValue* ArgumentTable::Find(std::string_view key) const {
  const int index = IndexOf(key);
  if (index < 0) return nullptr;
  // The text is made when a lookup lands on this entry; finding another key, or calling Contains
  // or IndexOf, leaves it deferred.
  if (index == deferredIdIndex_) MakeDeferredId();
  return &entries_[static_cast<std::size_t>(index)].value;
}

void ArgumentTable::MakeDeferredIdText() const {
  // Needs a deferred id, which MakeDeferredId checks first. The value is written before the index
  // is cleared, and from then on the entry is an ordinary string.
  entries_[static_cast<std::size_t>(deferredIdIndex_)].value = engine::GuidText(deferredIdBits_);
  deferredIdIndex_ = -1;
}

bool ArgumentTable::AddDeferredId(const engine::GuidBits& bits) {
  // Taken before Emplace, which appends: the old size is the new entry's position. If "id" is
  // already there, any earlier deferral stays as it was.
  const int index = static_cast<int>(entries_.size());
  if (!Emplace("id", std::monostate{})) return false;
  deferredIdIndex_ = index;
  deferredIdBits_ = bits;
  return true;
}

bool ArgumentTable::LowerCaseKeys(std::string& clash) {
  bool lowered = false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (std::none_of(entry.key.begin(), entry.key.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) continue;
    // Advanced once per call however many keys change, and not at all when every key is already
    // free of ASCII capitals.
    if (!lowered) Changed();
    lowered = true;
    for (char& c : entry.key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    entry.keyHash = HashKey(entry.key);
  }
  // A table never holds one key twice, so only lowering can make two meet. Checked once every key
  // is lower case, in the order a copy made entry by entry would meet them.
  if (!lowered) return true;
  // The new hashes may use other bits; with the old mask, IndexOf could report a lowered key as
  // absent.
  RebuildKeyMask();
  // The clash reported is the earliest second occurrence: "X", "Time", "time", "x" reports "time",
  // found at position 2, not "x" at position 3.
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (entries_[j].keyHash == entries_[i].keyHash && entries_[j].key == entries_[i].key) {
        clash = entries_[i].key;
        return false;
      }
    }
  }
  return true;
}

void ArgumentTable::Store(std::string_view key, BoxedValue value) {
  Changed();
  const int index = IndexOf(key);
  if (index >= 0) {
    // Ends a deferral on this entry; otherwise the next read would replace the new value with the
    // GUID text.
    Overwritten(static_cast<std::size_t>(index));
    entries_[static_cast<std::size_t>(index)].value = std::move(value);
    return;
  }
  Append(std::string(key), std::move(value), HashKey(key));
}

// The caller has already made sure the key is absent, called Changed() and computed the hash from
// this same key.
void ArgumentTable::Append(std::string key, BoxedValue value, std::uint32_t hash) {
  // Filled in place: a boxed value is moved once, not into a temporary entry first.
  Entry& entry = entries_.emplace_back();
  entry.key = std::move(key);
  entry.value = std::move(value);
  entry.keyHash = hash;
  keyMask_ |= KeyBit(hash);
}

// Several keys may share one bit, so removing a key cannot simply clear its bit; the mask is built
// again from the keys that remain.
void ArgumentTable::RebuildKeyMask() {
  keyMask_ = 0;
  for (const Entry& entry : entries_) keyMask_ |= KeyBit(entry.keyHash);
}

bool ArgumentTable::Emplace(std::string key, BoxedValue value) {
  const std::uint32_t hash = HashKey(key);
  if (keyMask_ & KeyBit(hash))
    for (const Entry& entry : entries_)
      if (entry.keyHash == hash && entry.key == key) return false;
  // Reached only once the key is known to be new, so a refused add advances no version and calls
  // no hook.
  Changed();
  Append(std::move(key), std::move(value), hash);
  return true;
}

void ArgumentTable::ReplaceAt(std::size_t index, BoxedValue value) {
  Changed();
  Overwritten(index);
  entries_[index].value = std::move(value);
}

bool ArgumentTable::Erase(std::string_view key) {
  const int index = IndexOf(key);
  if (index < 0) return false;
  Changed();
  // The deferred index must follow its entry. With the id deferred at position 1, erasing position
  // 0 moves it to 0, erasing position 2 leaves it, and erasing 1 drops the deferral. At -1 neither
  // branch applies.
  if (index == deferredIdIndex_) {
    deferredIdIndex_ = -1;
  } else if (index < deferredIdIndex_) {
    --deferredIdIndex_;
  }
  entries_.erase(entries_.begin() + index);
  RebuildKeyMask();
  return true;
}

void ArgumentTable::Clear() {
  Changed();
  deferredIdIndex_ = -1;
  entries_.clear();
  keyMask_ = 0;
}

// The index must be below size(); 0 is the newest table. The reference is to the table's own self
// link, so it holds a table only while that table stays registered.
const TweenRegistry::Table& TweenRegistry::at(std::size_t index) const {
  const ArgumentTable* table = newest_;
  for (std::size_t i = 0; i < index; ++i) table = table->links_.next;
  return table->links_.self;
}

void TweenRegistry::PushFront(const Table& table) {
  // A table already registered keeps its place and its claim; it is not moved to the front.
  if (!table || Holds(table.get())) return;
  auto& links = table->links_;
  links.self = table;
  links.claimed = false;
  links.previous = nullptr;
  links.next = newest_;
  if (newest_) newest_->links_.previous = table.get();
  newest_ = table.get();
  ++size_;
  links.target = {};
  links.previousOfTarget = links.nextOfTarget = nullptr;
  // The target is remembered in the links because the entry may be overwritten later; Unlink goes
  // by the remembered one and so finds the right list.
  if (const auto* target = table->Get<engine::ObjectHandle>("target"); target && *target) {
    links.target = *target;
    // This reference points into the slot array, which a later FindOrAdd may reallocate, so it is
    // used at once.
    ArgumentTable*& newestOfTarget = newestOfTarget_.FindOrAdd(*target);
    links.nextOfTarget = newestOfTarget;
    if (newestOfTarget) newestOfTarget->links_.previousOfTarget = table.get();
    newestOfTarget = table.get();
  }
}

// Claiming marks a table but leaves it registered. With T1 and then T2 pushed for one object, the
// first call returns T2, the second T1, the third null.
TweenRegistry::Table TweenRegistry::Claim(engine::ObjectHandle target) {
  ArgumentTable** found = newestOfTarget_.Find(target);
  if (!found) return nullptr;
  for (ArgumentTable* table = *found; table; table = table->links_.nextOfTarget) {
    if (table->links_.claimed) continue;
    table->links_.claimed = true;
    return table->links_.self;
  }
  return nullptr;
}

TweenRegistry::Table TweenRegistry::Unlink(ArgumentTable* table, engine::ObjectHandle& claimedFor) {
  auto& links = table->links_;
  if (links.previous) {
    links.previous->links_.next = links.next;
  } else {
    newest_ = links.next;
  }
  if (links.next) links.next->links_.previous = links.previous;
  // The same unlinking for the target's own list. A table at its head hands the slot to the next
  // older one, and the last table of a target frees the slot, so Find then returns null.
  if (links.target) {
    if (links.previousOfTarget) {
      links.previousOfTarget->links_.nextOfTarget = links.nextOfTarget;
    } else if (links.nextOfTarget) {
      newestOfTarget_.FindOrAdd(links.target) = links.nextOfTarget;
    } else {
      newestOfTarget_.Erase(links.target);
    }
    if (links.nextOfTarget) links.nextOfTarget->links_.previousOfTarget = links.previousOfTarget;
  }
  --size_;
  // A claimed table was claimed for the object it was indexed under.
  claimedFor = links.claimed ? links.target : engine::ObjectHandle{};
  links.previous = links.next = links.previousOfTarget = links.nextOfTarget = nullptr;
  links.target = {};
  links.claimed = false;
  // Moving self out makes Holds false and hands the registry's reference to the caller. It comes
  // last because the links live inside the table that reference may be keeping alive.
  return std::move(links.self);
}

bool TweenRegistry::Remove(const ArgumentTable* constTable) {
  if (!Holds(constTable)) return false;
  engine::ObjectHandle claimedFor;
  // Kept until the holder has been told: this may be the last reference.
  const Table keep = Unlink(const_cast<ArgumentTable*>(constTable), claimedFor);
  // Told after unlinking, so the observer finds the table no longer registered. An unclaimed table
  // goes without a call.
  if (takenAway_ && claimedFor) takenAway_(*keep, claimedFor);
  return true;
}

bool TweenRegistry::RemoveOwn(const ArgumentTable* constTable) {
  if (!Holds(constTable)) return false;
  engine::ObjectHandle claimedFor;
  // Last: this may free the table.
  const Table keep = Unlink(const_cast<ArgumentTable*>(constTable), claimedFor);
  return true;
}

void TweenRegistry::clear() {
  std::vector<std::pair<Table, engine::ObjectHandle>> held;
  held.reserve(size_);
  for (ArgumentTable* table = newest_; table;) {
    // Read before the links are reset below, or the walk would end after one table.
    ArgumentTable* next = table->links_.next;
    auto& links = table->links_;
    // Moving self into held keeps the table alive while its links are reset and until its observer
    // call is over.
    held.emplace_back(std::move(links.self), links.claimed ? links.target : engine::ObjectHandle{});
    links.previous = links.next = nullptr;
    links.previousOfTarget = links.nextOfTarget = nullptr;
    links.target = {};
    links.claimed = false;
    table = next;
  }
  newest_ = nullptr;
  size_ = 0;
  newestOfTarget_.Clear();
  // Told once the registry is empty and consistent: the tweens told may launch new ones.
  if (takenAway_)
    for (const auto& [table, claimedFor] : held)
      if (claimedFor) takenAway_(*table, claimedFor);
}

// The mask works because the array size is a power of two, 64 doubled as needed. The array must
// not be empty here.
std::size_t TweenRegistry::TargetIndex::Home(engine::ObjectHandle target) const {
  const std::uint64_t mixed = (target.serial * 0x9E3779B97F4A7C15ull) ^ (target.index * 0xC2B2AE3D27D4EB4Full);
  return static_cast<std::size_t>(mixed ^ (mixed >> 31)) & (slots_.size() - 1);
}

ArgumentTable** TweenRegistry::TargetIndex::Find(engine::ObjectHandle target) {
  if (slots_.empty()) return nullptr;
  for (std::size_t i = Home(target);; i = (i + 1) & (slots_.size() - 1)) {
    Slot& slot = slots_[i];
    // Erase leaves no gap within a run, so the first free slot proves the target absent.
    if (!slot.target) return nullptr;
    if (slot.target == target) return &slot.newest;
  }
}

ArgumentTable*& TweenRegistry::TargetIndex::FindOrAdd(engine::ObjectHandle target) {
  // At most half full, so every probe ends soon at a free slot.
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  // Computed after any growth, since a target's home depends on the array size.
  std::size_t i = Home(target);
  for (;; i = (i + 1) & (slots_.size() - 1)) {
    Slot& slot = slots_[i];
    if (slot.target == target) return slot.newest;
    if (!slot.target) break;
  }
  ++used_;
  // A new slot holds null until the caller writes a table through the returned reference.
  slots_[i] = {target, nullptr};
  return slots_[i].newest;
}

void TweenRegistry::TargetIndex::Erase(engine::ObjectHandle target) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = Home(target);
  while (slots_[hole].target != target) {
    if (!slots_[hole].target) return;
    hole = (hole + 1) & mask;
  }
  // Shift later entries of the same run back into the hole, so lookups need no tombstones.
  for (std::size_t next = (hole + 1) & mask; slots_[next].target; next = (next + 1) & mask) {
    const std::size_t home = Home(slots_[next].target);
    // An entry stays if its home lies cyclically after the hole, up to its own slot; otherwise a
    // probe from home would stop at the hole. With hole 5 and next 6, home 6 stays and home 5
    // moves. Wrapped, with hole 62 and next 1, homes 63 and 0 stay while 62 moves.
    const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
    if (stays) continue;
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = {};
  --used_;
}

void TweenRegistry::TargetIndex::Clear() {
  // The slots are emptied but the array keeps its size, so refilling needs no new growth up to the
  // same number of targets.
  std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
}

void TweenRegistry::TargetIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  // With 64 slots, 32 targets fit; adding the 33rd gives 66 > 64 and doubles the array to 128.
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  used_ = 0;
  // Each target is placed afresh because its home changes with the size. The old array was at most
  // half full, so the new one is at most a quarter full and FindOrAdd does not grow again here.
  for (const Slot& slot : old)
    if (slot.target) FindOrAdd(slot.target) = slot.newest;
}

std::vector<engine::ObjectHandle> TweenRegistry::Targets() const {
  std::vector<engine::ObjectHandle> targets;
  targets.reserve(size_);
  for (const ArgumentTable* table = newest_; table; table = table->links_.next) {
    // Reads the entry as it is now, which may differ from the object the table was indexed under.
    const auto* target = table->Get<engine::ObjectHandle>("target");
    targets.push_back(target ? *target : engine::ObjectHandle{});
  }
  return targets;
}

}  // namespace pagewheel::tween
