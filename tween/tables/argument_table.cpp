// Argument tables and the tween registry: value equality, the flat table, and the registry's
// ordered list with its indexes by table and by target object.
#include "tween/tables/argument_table.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>

#include "platform/engine/ui.h"

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

BoxedValue Box(const pagewheel::engine::RectTransform* r) { return RectTransformHandle(r); }
BoxedValue Box(pagewheel::engine::RectTransform* r) { return RectTransformHandle(r); }

namespace {
// The sizes are compared first, so b[i] is in range for each i. Order counts: the same items in
// another order are unequal.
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

// Compares without converting: two values holding different types are unequal, whatever their
// contents.
bool ValuesEqual(const BoxedValue& a, const BoxedValue& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& left) -> bool {
        using T = std::decay_t<decltype(left)>;
        // Cannot throw, because the two indexes were found equal above.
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
          return left == right;
        }
      },
      a);
}

// A null pointer becomes an empty handle instead of being dropped, so positions are kept: {a,
// null, b} gives three handles.
BoxedValue Box(const std::vector<engine::Transform*>& transforms) {
  std::vector<TransformHandle> handles;
  handles.reserve(transforms.size());
  for (const engine::Transform* t : transforms) handles.push_back(t ? TransformHandle(*t) : TransformHandle{});
  return handles;
}

// ---------------------------------------------------------------------------------------------
// Keys

namespace {

// Texts of the other keys while some key holds them. Ids are reused once a text is let go. Never
// destroyed: tables may be let go at exit, after this file's statics.
class KeyPool {
 public:
  // Takes one reference for the caller, to be given back through Release. An id is the slot plus
  // kKnownCount, so slot 3 becomes kKnownCount + 3 and cannot collide with a known key's id.
  std::uint32_t Intern(std::string_view text) {
    if (auto found = byText_.find(text); found != byText_.end()) {
      ++records_[found->second]->references;
      return found->second + TableKey::kKnownCount;
    }
    std::uint32_t slot;
    // The slot freed last is used first, and records_ grows only when no slot is free.
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
      records_[slot] = std::make_unique<Record>(Record{std::string(text), 1});
    } else {
      slot = static_cast<std::uint32_t>(records_.size());
      records_.push_back(std::make_unique<Record>(Record{std::string(text), 1}));
    }
    // The map's key is a view of the record's own string, not of the caller's text, which may be
    // gone later. Records sit behind unique_ptr so that growing records_ leaves those views
    // pointing at the right place.
    byText_.emplace(records_[slot]->text, slot);
    return slot + TableKey::kKnownCount;
  }
  // Takes no reference, so the id found stays good only while some key holds it.
  std::uint32_t Find(std::string_view text) const {
    const auto found = byText_.find(text);
    return found == byText_.end() ? TableKey::kAbsent : found->second + TableKey::kKnownCount;
  }
  // Only for ids made by this pool: a known key's id is below kKnownCount, and the subtraction
  // would wrap around.
  void Retain(std::uint32_t id) { ++records_[id - TableKey::kKnownCount]->references; }
  void Release(std::uint32_t id) {
    const std::uint32_t slot = id - TableKey::kKnownCount;
    if (--records_[slot]->references > 0) return;
    // The map entry goes before the record, because erasing it reads the text that the record
    // owns.
    byText_.erase(records_[slot]->text);
    records_[slot].reset();
    free_.push_back(slot);
  }
  std::string_view Text(std::uint32_t id) const { return records_[id - TableKey::kKnownCount]->text; }
  std::size_t size() const { return byText_.size(); }

 private:
  struct Record {
    std::string text;
    std::uint32_t references;
  };
  std::vector<std::unique_ptr<Record>> records_;
  std::vector<std::uint32_t> free_;
  std::unordered_map<std::string_view, std::uint32_t> byText_;
};

// Made on first use, so keys can be built during static initialization in any order. The counts
// are plain integers without a lock, so keys must not be made and let go on several threads at
// once.
KeyPool& Pool() {
  static KeyPool* const pool = new KeyPool;
  return *pool;
}

// Looks at ASCII letters only, the same range that LowerCaseKeys changes. Other bytes, such as
// those of UTF-8 sequences, do not count.
bool HasUpperCase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

std::uint32_t TableKey::Intern(std::string_view text) { return Pool().Intern(text); }
std::uint32_t TableKey::PooledIdOf(std::string_view text) { return Pool().Find(text); }
// Makes a key from an id found earlier, with its own reference and without looking the text up
// again. The id is set before Retain, which takes no argument and works from the key itself.
TableKey TableKey::Held(std::uint32_t id) {
  TableKey key(KnownKey::id);
  key.id_ = id;
  key.Retain();
  return key;
}
std::size_t TableKey::PooledCount() { return Pool().size(); }
void TableKey::RetainPooled(std::uint32_t id) { Pool().Retain(id); }
void TableKey::ReleasePooled(std::uint32_t id) { Pool().Release(id); }
std::string_view TableKey::PooledText(std::uint32_t id) { return Pool().Text(id); }

std::ostream& operator<<(std::ostream& out, const TableKey& key) { return out << key.text(); }

// ---------------------------------------------------------------------------------------------
// The table

namespace {

// A table with room for N entries in its own block.
template <std::size_t N>
class InlineArgumentTable final : public ArgumentTable {
 public:
  // The base gets only the address of the storage here; nothing is built in it yet.
  InlineArgumentTable() : ArgumentTable(reinterpret_cast<Entry*>(storage_), N) {}
  InlineArgumentTable(const InlineArgumentTable&) = delete;
  InlineArgumentTable& operator=(const InlineArgumentTable&) = delete;
  // The entries may live in storage_, which is gone by the time the base destructor runs, so they
  // are destroyed here. That leaves the size at zero, and the base then has only a separate block
  // to free, if the table outgrew this one.
  ~InlineArgumentTable() { DestroyEntries(); }

 private:
  alignas(Entry) unsigned char storage_[N * sizeof(Entry)];
};

template <std::size_t N>
std::shared_ptr<ArgumentTable> MakeInline() {
  return std::allocate_shared<InlineArgumentTable<N>>(engine::SlabAllocator<InlineArgumentTable<N>>());
}

// Raw memory only: entries must be built in it with placement new and destroyed before
// FreeEntries, which must be given the same capacity to work out the same byte count.
ArgumentTable::Entry* AllocateEntries(std::size_t capacity) {
  return static_cast<ArgumentTable::Entry*>(
      engine::AllocateComponentStorage(capacity * sizeof(ArgumentTable::Entry)));
}
void FreeEntries(ArgumentTable::Entry* entries, std::size_t capacity) {
  engine::FreeComponentStorage(entries, capacity * sizeof(ArgumentTable::Entry));
}

}  // namespace

// A request for 5 gives room for 6, and 11 gives room for 12. From 17 on, the table gets a
// separate block through Reserve.
std::shared_ptr<ArgumentTable> ArgumentTable::Make(std::size_t capacity) {
  // Room in steps, so a few block sizes serve every table; a larger one keeps its entries apart.
  if (capacity <= 4) return MakeInline<4>();
  if (capacity <= 6) return MakeInline<6>();
  if (capacity <= 8) return MakeInline<8>();
  if (capacity <= 10) return MakeInline<10>();
  if (capacity <= 12) return MakeInline<12>();
  if (capacity <= 16) return MakeInline<16>();
  auto table = std::allocate_shared<ArgumentTable>(engine::SlabAllocator<ArgumentTable>());
  table->Reserve(capacity);
  return table;
}

// The source is completed and its id text made before its size is read, since writing implied
// entries adds to it. The copy therefore starts with plain entries and nothing pending. The links
// are not copied: being registered stays with the source.
ArgumentTable::ArgumentTable(const ArgumentTable& other) {
  other.Complete();
  other.MakeDeferredId();
  Reserve(other.size_);
  for (const Entry& entry : other.storedEntries()) new (entries_ + size_++) Entry(entry);
  keyMask_ = other.keyMask_;
  mayNeedCleaning_ = other.mayNeedCleaning_;
}

ArgumentTable& ArgumentTable::operator=(const ArgumentTable& other) {
  if (this != &other) {
    other.Complete();
    other.MakeDeferredId();
    // What this table implied is replaced with the rest.
    impliedType_ = nullptr;
    impliedMethod_ = false;
    impliedId_ = false;
    // Emptied before Reserve, so that a larger block does not have the old entries moved into it
    // first. A block that is big enough is kept.
    DestroyEntries();
    Reserve(other.size_);
    for (const Entry& entry : other.storedEntries()) new (entries_ + size_++) Entry(entry);
    keyMask_ = other.keyMask_;
    // The flag is only raised here: a table that had it set keeps it even when the source does
    // not.
    mayNeedCleaning_ = mayNeedCleaning_ || other.mayNeedCleaning_;
    // The old index pointed into the entries just destroyed, and the source's id was turned into
    // text before the copy.
    deferredIdIndex_ = -1;
    Changed();
  }
  return *this;
}

ArgumentTable::~ArgumentTable() {
  DestroyEntries();
  if (!inline_ && entries_) FreeEntries(entries_, capacity_);
}

// Setting the size to zero makes a second call do nothing, which the destructors of inline tables
// rely on.
void ArgumentTable::DestroyEntries() {
  std::destroy_n(entries_, size_);
  size_ = 0;
}

// Never shrinks. When it does grow, every pointer or reference to an entry becomes invalid. Inline
// storage is part of the table object, so it is left unused rather than freed.
void ArgumentTable::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  Entry* moved = AllocateEntries(capacity);
  for (std::uint32_t i = 0; i < size_; ++i) {
    new (moved + i) Entry(std::move(entries_[i]));
    entries_[i].~Entry();
  }
  if (!inline_ && entries_) FreeEntries(entries_, capacity_);
  entries_ = moved;
  capacity_ = static_cast<std::uint32_t>(capacity);
  inline_ = false;
}

// Needs a pending id: with an index of -1 the cast would give an enormous position. Formatting the
// bits is put off until here, so a table whose id nobody reads never pays for it.
void ArgumentTable::MakeDeferredIdText() const {
  entries_[static_cast<std::size_t>(deferredIdIndex_)].value = engine::GuidText(deferredIdBits_);
  deferredIdIndex_ = -1;
}

// Writes no entries. The target waits in the links and the id as bits until WriteImplied turns
// them into entries.
void ArgumentTable::ImplyLaunchEntries(engine::ObjectHandle target, const engine::GuidBits* idBits) {
  links_.target = target;
  if (idBits) {
    impliedId_ = true;
    deferredIdBits_ = *idBits;
  }
}

void ArgumentTable::WriteImplied() {
  const BoxedValue& type = *impliedType_;
  // The implied method is read from the element right after the type, so impliedType_ must point
  // into an array of at least two values whenever impliedMethod_ is set.
  const BoxedValue* method = impliedMethod_ ? impliedType_ + 1 : nullptr;
  impliedType_ = nullptr;
  impliedMethod_ = false;
  // Reserving for everything at once means the entries move at most one time. With 3 stored
  // entries and a method, an id and a target, this asks for 3 + 2 + 1 + 1 = 7.
  Reserve(size_ + (method ? 2 : 1) + (impliedId_ ? 1 : 0) + (links_.target ? 1 : 0));
  AppendBoxed(TableKey(KnownKey::type), type);
  if (method) AppendBoxed(TableKey(KnownKey::method), *method);
  if (impliedId_) {
    impliedId_ = false;
    // Taken before the append, while the size is still the position where the id will land. The
    // empty value holds the place until the text is made.
    deferredIdIndex_ = static_cast<int>(size_);
    AppendBoxed(TableKey(KnownKey::id), std::monostate{});
  }
  if (links_.target) AppendBoxed(TableKey(KnownKey::target), links_.target);
}

// Returns false and leaves the pending id as it was when the entry is refused. Otherwise the entry
// holds an empty value until MakeDeferredIdText fills it in.
bool ArgumentTable::AddDeferredId(const engine::GuidBits& bits) {
  const int index = static_cast<int>(size_);
  if (!AddBoxed(TableKey(KnownKey::id), std::monostate{})) return false;
  deferredIdIndex_ = index;
  deferredIdBits_ = bits;
  return true;
}

// Returns false with the key in clash when two keys become equal, as "Foo" and "foo" do. The table
// is not rolled back then: it keeps both entries, in lower case.
bool ArgumentTable::LowerCaseKeys(std::string& clash) {
  Complete();
  bool lowered = false;
  for (std::uint32_t i = 0; i < size_; ++i) {
    Entry& entry = entries_[i];
    // Known keys are lower case already.
    if (entry.key.known() || !HasUpperCase(entry.key.text())) continue;
    if (!lowered) Changed();
    lowered = true;
    // A copy, because the text belongs to the pool and may go once the entry's key is replaced.
    std::string lower(entry.key.text());
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    entry.key = TableKey(lower);
    // The stored hash must follow the key, or the entry would keep the hash of its old spelling.
    entry.keyHash = HashOf(entry.key);
  }
  // A table never holds one key twice, so only lowering can make two meet. Checked once every key
  // is lower case, in the order a copy made entry by entry would meet them.
  if (!lowered) return true;
  RebuildKeyMask();
  // Reports the first entry that repeats an earlier one: a, b, b, a gives "b", found at index 2,
  // not "a".
  for (std::uint32_t i = 1; i < size_; ++i) {
    for (std::uint32_t j = 0; j < i; ++j) {
      if (entries_[j].key == entries_[i].key) {
        clash = entries_[i].key.str();
        return false;
      }
    }
  }
  return true;
}

// Completed first, so that an implied entry is overwritten rather than added twice. The id is
// looked up without interning; the text enters the pool only if a new entry needs it.
void ArgumentTable::Store(std::string_view key, BoxedValue&& value) {
  Complete();
  const std::uint32_t id = TableKey::IdOf(key);
  const int index = IndexOfId(id);
  Changed();
  if (index >= 0) {
    StoreAt(index, std::move(value));
    return;
  }
  Append(id == TableKey::kAbsent ? TableKey(key) : TableKey::Held(id), std::move(value));
}

void ArgumentTable::Store(const TableKey& key, BoxedValue&& value) {
  const int index = IndexOf(key);
  Changed();
  if (index >= 0) {
    StoreAt(index, std::move(value));
    return;
  }
  Append(key, std::move(value));
}

void ArgumentTable::StoreAt(int index, BoxedValue&& value) {
  // Both calls come before the assignment: Overwritten may still look at the old value, and
  // NoteValue needs the new one before it is moved from.
  Overwritten(static_cast<std::size_t>(index));
  NoteValue(value);
  entries_[static_cast<std::size_t>(index)].value = std::move(value);
}

// Capacity goes 0, 4, 8, 16, or from 6 to 12, so a run of appends moves entries only now and then.
void ArgumentTable::Grow() { Reserve(capacity_ < 4 ? 4 : capacity_ * 2); }

// Does not look for the key: callers must have checked that it is not there, or the table would
// hold it twice.
void ArgumentTable::Append(const TableKey& key, BoxedValue&& value) {
  if (size_ == capacity_) Grow();
  keyMask_ |= KeyBit(key.id());
  if (!key.known()) mayNeedCleaning_ = true;
  NoteValue(value);
  // Filled in place: a boxed value is moved once, not into a temporary entry first.
  new (entries_ + size_) Entry(key, std::move(value));
  ++size_;
}

// Built again from all the keys, since taking out one key's bit would be wrong if another stored
// key shared it.
void ArgumentTable::RebuildKeyMask() {
  keyMask_ = 0;
  for (const Entry& entry : storedEntries()) keyMask_ |= KeyBit(entry.key.id());
}

// Unlike Store, leaves an existing value alone and returns false, without reporting a change.
bool ArgumentTable::Emplace(TableKey key, BoxedValue value) {
  if (IndexOf(key) >= 0) return false;
  Changed();
  Append(key, std::move(value));
  return true;
}

// The index is not checked and must be that of an existing entry.
void ArgumentTable::ReplaceAt(std::size_t index, BoxedValue value) {
  Complete();
  Changed();
  Overwritten(index);
  NoteValue(value);
  entries_[index].value = std::move(value);
}

bool ArgumentTable::Erase(std::string_view key) {
  const int index = IndexOf(key);
  if (index < 0) return false;
  Changed();
  // The pending id is tracked by position, so it must follow the shift: erasing entry 1 while the
  // id is at 3 moves it to 2. With nothing pending the index is -1 and neither branch applies.
  if (index == deferredIdIndex_) {
    deferredIdIndex_ = -1;
  } else if (index < deferredIdIndex_) {
    --deferredIdIndex_;
  }
  // Keeps the order of the rest. Erasing index 1 of 5 moves entries 2 to 4 down to 1 to 3, and the
  // moved-from last one is destroyed.
  std::move(entries_ + index + 1, entries_ + size_, entries_ + index);
  entries_[--size_].~Entry();
  RebuildKeyMask();
  return true;
}

// Completed first, so that nothing implied is left to appear after the table is emptied. The block
// is kept for reuse.
void ArgumentTable::Clear() {
  Complete();
  Changed();
  deferredIdIndex_ = -1;
  DestroyEntries();
  keyMask_ = 0;
}

// Index 0 is the newest table. Walks the list, so the cost grows with the index, which must be
// below the size.
const TweenRegistry::Table& TweenRegistry::at(std::size_t index) const {
  const ArgumentTable* table = newest_;
  for (std::size_t i = 0; i < index; ++i) table = table->links_.next;
  return table->links_.self;
}

void TweenRegistry::PushFront(const Table& table) {
  if (!table || Holds(table.get())) return;
  auto& links = table->links_;
  // The registry owns the table through this reference, which the table holds to itself. It stays
  // alive until Unlink or clear moves the reference out.
  links.self = table;
  table->registryClaimed_ = false;
  links.previous = nullptr;
  links.next = newest_;
  if (newest_) newest_->links_.previous = table.get();
  newest_ = table.get();
  ++size_;
  // Read first: a described table's implied target is the links' own.
  const auto* given = table->targetSetting();
  const engine::ObjectHandle target = given ? *given : engine::ObjectHandle{};
  links.target = {};
  links.previousOfTarget = links.nextOfTarget = nullptr;
  // A table without a target is only in the main list, so Claim cannot find it.
  if (target) {
    links.target = target;
    ArgumentTable*& newestOfTarget = newestOfTarget_.FindOrAdd(target);
    links.nextOfTarget = newestOfTarget;
    if (newestOfTarget) newestOfTarget->links_.previousOfTarget = table.get();
    newestOfTarget = table.get();
  }
}

// Hands out a target's tables newest first, each once, and leaves them registered. With A and then
// B pushed for one target, the calls give B, then A, then null.
TweenRegistry::Table TweenRegistry::Claim(engine::ObjectHandle target) {
  ArgumentTable** found = newestOfTarget_.Find(target);
  if (!found) return nullptr;
  for (ArgumentTable* table = *found; table; table = table->links_.nextOfTarget) {
    if (table->registryClaimed_) continue;
    table->registryClaimed_ = true;
    return table->links_.self;
  }
  return nullptr;
}

// The table must be registered. The result may be its last reference, so callers keep it for as
// long as they use the table.
TweenRegistry::Table TweenRegistry::Unlink(ArgumentTable* table, engine::ObjectHandle& claimedFor) {
  auto& links = table->links_;
  if (links.previous) {
    links.previous->links_.next = links.next;
  } else {
    newest_ = links.next;
  }
  if (links.next) links.next->links_.previous = links.previous;
  // The index points at the newest table of each target. Removing that one moves the index on to
  // the next, or drops the target when none is left.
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
  claimedFor = table->registryClaimed_ ? links.target : engine::ObjectHandle{};
  links.previous = links.next = links.previousOfTarget = links.nextOfTarget = nullptr;
  // A described table still implies its target.
  if (!table->described()) links.target = {};
  table->registryClaimed_ = false;
  return std::move(links.self);
}

bool TweenRegistry::Remove(const ArgumentTable* constTable) {
  if (!Holds(constTable)) return false;
  engine::ObjectHandle claimedFor;
  // Kept until the holder has been told: this may be the last reference.
  const Table keep = Unlink(const_cast<ArgumentTable*>(constTable), claimedFor);
  if (takenAway_ && claimedFor) takenAway_(*keep, claimedFor);
  return true;
}

// Differs from Remove in that takenAway_ is not called, even for a claimed table.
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
    // Read now, because the links are cleared below. The tables themselves stay alive in held
    // until the callbacks are done.
    ArgumentTable* next = table->links_.next;
    auto& links = table->links_;
    held.emplace_back(std::move(links.self), table->registryClaimed_ ? links.target : engine::ObjectHandle{});
    links.previous = links.next = nullptr;
    links.previousOfTarget = links.nextOfTarget = nullptr;
    if (!table->described()) links.target = {};
    table->registryClaimed_ = false;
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

// A slot counts only if its serial matches too, so a different object with the same number is not
// mistaken for this one. The pointer is good only until the index next changes.
ArgumentTable** TweenRegistry::TargetIndex::Find(engine::ObjectHandle target) {
  if (target.index < byNumber_.size() && byNumber_[target.index].serial == target.serial)
    return &byNumber_[target.index].newest;
  if (overflow_.empty()) return nullptr;
  const auto found = overflow_.find(target.serial);
  return found == overflow_.end() ? nullptr : &found->second;
}

ArgumentTable*& TweenRegistry::TargetIndex::FindOrAdd(engine::ObjectHandle target) {
  if (ArgumentTable** found = Find(target)) return *found;
  // Object numbers grow a few at a time; one far past the slots (a handle made up by hand) goes
  // to the overflow map instead of growing the slots up to it.
  if (target.index >= byNumber_.size() && target.index < std::max<std::size_t>(4096, 2 * byNumber_.size()))
    byNumber_.resize(std::max<std::size_t>(target.index + 1, 2 * byNumber_.size()));
  // Serial 0 marks a free slot. If another object still holds the slot, this one goes to the
  // overflow map, where Find looks second.
  if (target.index < byNumber_.size() && byNumber_[target.index].serial == 0) {
    byNumber_[target.index] = {target.serial, nullptr};
    return byNumber_[target.index].newest;
  }
  return overflow_[target.serial] = nullptr;
}

void TweenRegistry::TargetIndex::Erase(engine::ObjectHandle target) {
  if (target.index < byNumber_.size() && byNumber_[target.index].serial == target.serial) {
    byNumber_[target.index] = {};
  } else if (!overflow_.empty()) {
    overflow_.erase(target.serial);
  }
}

void TweenRegistry::TargetIndex::Clear() {
  // The slots are emptied but not given back, so the next tables need not grow them again.
  std::fill(byNumber_.begin(), byNumber_.end(), Slot{});
  overflow_.clear();
}

// One handle per table, newest first, in the order of at(). Tables without a target give an empty
// handle, and a target with several tables appears once for each.
std::vector<engine::ObjectHandle> TweenRegistry::Targets() const {
  std::vector<engine::ObjectHandle> targets;
  targets.reserve(size_);
  for (const ArgumentTable* table = newest_; table; table = table->links_.next) {
    const auto* target = table->targetSetting();
    targets.push_back(target ? *target : engine::ObjectHandle{});
  }
  return targets;
}

}  // namespace pagewheel::tween
