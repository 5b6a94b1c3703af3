// Argument tables of the tween engine: boxed values, the flat insertion-ordered table of
// (key, value) entries that every tween request is made of, and the registry of live tweens.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/engine.h"
#include "tween/easing.h"
#include "tween/end_reason.h"
#include "tween/tween_callback.h"

namespace pagewheel::tween {

enum class LoopType : std::int32_t { none = 0, loop = 1, pingPong = 2 };

// Names of LoopType in value order.
inline constexpr std::string_view kLoopTypeNames[] = {"none", "loop", "pingPong"};

// A transform named in a table. Every scene object has exactly one transform, so the handle of
// the object stands for it; it reports gone once the object is destroyed.
struct TransformHandle {
  pagewheel::engine::ObjectHandle object;

  TransformHandle() = default;
  explicit TransformHandle(pagewheel::engine::ObjectHandle o) : object(o) {}
  TransformHandle(const pagewheel::engine::Transform& t) : object(t.handle()) {}
  explicit operator bool() const { return static_cast<bool>(object); }
  bool operator==(const TransformHandle&) const = default;
  // The transform, or null once its object is gone.
  pagewheel::engine::Transform* get() const {
    pagewheel::engine::GameObject* o = object.get();
    return o ? &o->transform() : nullptr;
  }
};

// The rectangle transform of a UI element: a specialised transform, which tween kinds that accept
// a transform deliberately do not take for one.
using RectTransformHandle = pagewheel::engine::Ref<pagewheel::engine::RectTransform>;

// A boxed table value. std::monostate is an entry without a value. After cleaning, 32- and 64-bit
// integers and doubles have become floats.
using BoxedValue =
    std::variant<std::monostate, float, std::int32_t, std::int64_t, double, bool, std::string, EaseType,
                 LoopType, pagewheel::engine::Space, pagewheel::engine::Vector2, pagewheel::engine::Vector3, pagewheel::engine::Rect, pagewheel::engine::Color,
                 pagewheel::engine::ObjectHandle, TransformHandle, RectTransformHandle, std::vector<pagewheel::engine::Vector3>,
                 std::vector<TransformHandle>, TweenCallback>;

// Value equality of two boxes: the same kind and equal values; vectors compare exactly.
bool ValuesEqual(const BoxedValue& a, const BoxedValue& b);

// Boxing of C++ values as they are written in calls to Set: text, numbers, enumerations, vectors,
// and scene objects or transforms (by reference or pointer; a null pointer boxes an empty handle).
inline BoxedValue Box(BoxedValue v) { return v; }
inline BoxedValue Box(const char* text) { return std::string(text ? text : ""); }
inline BoxedValue Box(std::string_view text) { return std::string(text); }
inline BoxedValue Box(const std::string& text) { return text; }
inline BoxedValue Box(std::string&& text) { return std::move(text); }
inline BoxedValue Box(float v) { return v; }
inline BoxedValue Box(double v) { return v; }
inline BoxedValue Box(bool v) { return v; }
inline BoxedValue Box(int v) { return static_cast<std::int32_t>(v); }
inline BoxedValue Box(long v) { return static_cast<std::int64_t>(v); }
inline BoxedValue Box(long long v) { return static_cast<std::int64_t>(v); }
inline BoxedValue Box(unsigned v) { return static_cast<std::int64_t>(v); }
inline BoxedValue Box(unsigned long v) { return static_cast<std::int64_t>(v); }
inline BoxedValue Box(unsigned long long v) { return static_cast<std::int64_t>(v); }
inline BoxedValue Box(EaseType v) { return v; }
inline BoxedValue Box(LoopType v) { return v; }
inline BoxedValue Box(pagewheel::engine::Space v) { return v; }
inline BoxedValue Box(pagewheel::engine::Vector2 v) { return v; }
inline BoxedValue Box(pagewheel::engine::Vector3 v) { return v; }
inline BoxedValue Box(pagewheel::engine::Rect v) { return v; }
inline BoxedValue Box(pagewheel::engine::Color v) { return v; }
inline BoxedValue Box(pagewheel::engine::ObjectHandle v) { return v; }
inline BoxedValue Box(TransformHandle v) { return v; }
inline BoxedValue Box(RectTransformHandle v) { return v; }
inline BoxedValue Box(const pagewheel::engine::GameObject& o) { return o.handle(); }
inline BoxedValue Box(const pagewheel::engine::GameObject* o) { return o ? o->handle() : pagewheel::engine::ObjectHandle{}; }
inline BoxedValue Box(pagewheel::engine::GameObject* o) { return Box(static_cast<const pagewheel::engine::GameObject*>(o)); }
inline BoxedValue Box(const pagewheel::engine::Transform& t) { return TransformHandle(t); }
inline BoxedValue Box(const pagewheel::engine::Transform* t) { return t ? TransformHandle(*t) : TransformHandle{}; }
inline BoxedValue Box(pagewheel::engine::Transform* t) { return Box(static_cast<const pagewheel::engine::Transform*>(t)); }
inline BoxedValue Box(const pagewheel::engine::RectTransform* r) { return RectTransformHandle(r); }
inline BoxedValue Box(pagewheel::engine::RectTransform* r) { return RectTransformHandle(r); }
inline BoxedValue Box(std::vector<pagewheel::engine::Vector3> v) { return v; }
inline BoxedValue Box(std::vector<TransformHandle> v) { return v; }
BoxedValue Box(const std::vector<pagewheel::engine::Transform*>& transforms);
// A callable, where a callback takes a method name; never a bool, as a lambda would otherwise become.
template <class F>
  requires TweenCallable<F>
BoxedValue Box(F&& function) {
  return TweenCallback(std::forward<F>(function));
}
inline BoxedValue Box(TweenCallback callback) { return callback; }

class TweenRegistry;
}  // namespace pagewheel::tween

class SliderTween;

namespace pagewheel::tween {

// The argument table of one tween: a small, insertion-ordered list of (key, value) entries.
// Keys are compared exactly; cleaned tables have lower-case keys. Every change made through
// Set, Add, ReplaceAt or Erase advances version(), so anything cached from the table can tell it
// is stale. An "id" added with AddDeferredId gets its text when first read (Find, Get, at, or a
// walk from begin()), the same text at every read and in every copy.
class ArgumentTable {
 public:
  struct Entry {
    std::string key;
    BoxedValue value;
    // A hash of the key, so lookups compare one number before any text.
    std::uint32_t keyHash = 0;
  };

  ArgumentTable() = default;
  // A table in one block from the shared slabs, with room for capacity entries.
  static std::shared_ptr<ArgumentTable> Make(std::size_t capacity) {
    return std::allocate_shared<ArgumentTable>(pagewheel::engine::SlabAllocator<ArgumentTable>(), capacity);
  }
  explicit ArgumentTable(std::size_t capacity) { entries_.reserve(capacity); }
  // Copies hold the entries only; a copy is never registered. A deferred id is written out first,
  // so that both show the same text.
  ArgumentTable(const ArgumentTable& other)
      : entries_((other.MakeDeferredId(), other.entries_)), keyMask_(other.keyMask_) {}
  ArgumentTable& operator=(const ArgumentTable& other) {
    if (this != &other) {
      other.MakeDeferredId();
      entries_ = other.entries_;
      keyMask_ = other.keyMask_;
      deferredIdIndex_ = -1;
      Changed();
    }
    return *this;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const {
    MakeDeferredId();
    return entries_.cbegin();
  }
  auto end() const { return entries_.cend(); }
  const Entry& at(std::size_t index) const {
    if (static_cast<int>(index) == deferredIdIndex_) MakeDeferredId();
    return entries_[index];
  }
  // The entries as they are stored, for walks that read keys, or values other than "id", without
  // making a deferred id's text: its entry holds no value here (see deferredId()).
  std::span<const Entry> storedEntries() const { return entries_; }

  bool Contains(std::string_view key) const { return IndexOf(key) >= 0; }
  // Position of the key, or -1.
  int IndexOf(std::string_view key) const;
  // The value under the key, or null when absent. Valid until the table next changes.
  const BoxedValue* Find(std::string_view key) const;
  // The value under the key when it holds exactly a T, else null.
  template <class T>
  const T* Get(std::string_view key) const {
    const BoxedValue* v = Find(key);
    return v ? std::get_if<T>(v) : nullptr;
  }
  // Adds the entry at the end, or overwrites the value of an existing key in place. The value
  // is boxed as by Set: table->Set("looktarget", someObject.transform()).
  template <class T>
  void Set(std::string_view key, T&& value) {
    Store(key, Box(std::forward<T>(value)));
  }
  // Adds an entry; false (and no change) when the key is already there.
  template <class T>
  bool Add(std::string_view key, T&& value) {
    return Emplace(std::string(key), Box(std::forward<T>(value)));
  }
  // Adds an entry whose key text is handed over; false (and no change) when the key is there.
  bool Emplace(std::string key, BoxedValue value);
  // Replaces the value at a known position.
  void ReplaceAt(std::size_t index, BoxedValue value);
  bool Erase(std::string_view key);
  void Clear();

  // Adds "id" with the text of these GUID bits, made when the id is first read; false (and no
  // change) when the key is already there.
  bool AddDeferredId(const pagewheel::engine::GuidBits& bits);
  // The bits of the "id" while its text is not made yet, else null.
  const pagewheel::engine::GuidBits* deferredId() const { return deferredIdIndex_ >= 0 ? &deferredIdBits_ : nullptr; }

  // Lower-cases every key in place. False when two keys are then the same: clash is set to that
  // key, and the table is left part-way.
  bool LowerCaseKeys(std::string& clash);

  // Overwrites the value at a known position without advancing the version: for a tween's own
  // per-frame writes (the current value under "onupdateparams"), which move no key.
  void OverwriteAt(std::size_t index, BoxedValue value) {
    Overwritten(index);
    entries_[index].value = std::move(value);
  }
  // The same in place: assigns the value when the slot already holds a T.
  template <class T>
  void OverwriteAt(std::size_t index, const T& value) {
    Overwritten(index);
    BoxedValue& slot = entries_[index].value;
    if (T* held = std::get_if<T>(&slot)) {
      *held = value;
    } else {
      slot = value;
    }
  }
  // The value at a known position, for the same writes made from elsewhere (a tween's record):
  // writing through it advances no version. Valid until the table next changes.
  BoxedValue& ValueAt(std::size_t index) {
    Overwritten(index);
    return entries_[index].value;
  }

  std::uint64_t version() const { return version_; }
  // Keeps a counter outside the table equal to version() from now on (null stops it), so the
  // owner of a table can notice changes without reading the table on every frame.
  void MirrorVersionTo(std::uint64_t* counter) {
    versionMirror_ = counter;
    if (counter) *counter = version_;
  }
  bool MirrorsVersionTo(const std::uint64_t* counter) const { return versionMirror_ == counter; }
  // Calls hook(context) on every change from now on (null stops it), as the change begins: the
  // hook may note that the table changed but must not read it.
  using ChangeHook = void (*)(void* context);
  void HookChanges(ChangeHook hook, void* context) {
    changeHook_ = hook;
    changeContext_ = context;
  }

  static std::uint32_t HashKey(std::string_view key);

 private:
  friend class TweenRegistry;
  friend class ::SliderTween;
  void Store(std::string_view key, BoxedValue value);
  void Append(std::string key, BoxedValue value, std::uint32_t hash);
  // Gives a deferred id its text (a read: the version stays).
  void MakeDeferredId() const {
    if (deferredIdIndex_ >= 0) MakeDeferredIdText();
  }
  void MakeDeferredIdText() const;
  // A value written over the deferred id replaces it.
  void Overwritten(std::size_t index) {
    if (static_cast<int>(index) == deferredIdIndex_) deferredIdIndex_ = -1;
  }

  void Changed() {
    ++version_;
    if (versionMirror_) *versionMirror_ = version_;
    if (changeHook_) changeHook_(changeContext_);
  }

  // Mutable for the one write a read may make: the text of a deferred id. From the shared slabs:
  // a table is made and dropped with every launch.
  mutable std::vector<Entry, pagewheel::engine::SlabAllocator<Entry>> entries_;
  // One bit per key held, chosen by its hash (KeyBit): a key whose bit is clear is not in the
  // table, so most lookups of a key that is absent end without a walk.
  std::uint64_t keyMask_ = 0;
  static std::uint64_t KeyBit(std::uint32_t hash) { return std::uint64_t{1} << (hash & 63); }
  void RebuildKeyMask();
  mutable int deferredIdIndex_ = -1;
  pagewheel::engine::GuidBits deferredIdBits_;
  // Set by a launch that was handed the table by its only holder: it may be cleaned in place.
  bool handedOver_ = false;
  std::uint64_t version_ = 0;
  std::uint64_t* versionMirror_ = nullptr;
  ChangeHook changeHook_ = nullptr;
  void* changeContext_ = nullptr;

  // Links of the registry, which keeps a table alive (self) while it holds it: its place in the
  // list of all tables (newest first) and in the list of the tables of its target object.
  struct RegistryLinks {
    std::shared_ptr<ArgumentTable> self;
    ArgumentTable* previous = nullptr;
    ArgumentTable* next = nullptr;
    ArgumentTable* previousOfTarget = nullptr;
    ArgumentTable* nextOfTarget = nullptr;
    pagewheel::engine::ObjectHandle target;
    bool claimed = false;
  } links_;
};

// The registry of the tables of live tweens, newest first. The list is threaded through the
// tables themselves, with an index by target object beside it, so launching, finding a tween's
// table and removing it cost the same with a hundred live tweens as with a hundred thousand.
class TweenRegistry {
 public:
  using Table = std::shared_ptr<ArgumentTable>;

  // Told when other code takes a table that a tween component holds out of the registry (Remove,
  // clear), with the object it was claimed for; the tween engine ends that tween.
  using TakenAwayObserver = void (*)(const ArgumentTable& table, pagewheel::engine::ObjectHandle claimedFor);

  TweenRegistry() = default;
  explicit TweenRegistry(TakenAwayObserver observer) : takenAway_(observer) {}
  TweenRegistry(const TweenRegistry&) = delete;
  TweenRegistry& operator=(const TweenRegistry&) = delete;
  // At exit no tween is told: their worlds are gone.
  ~TweenRegistry() { takenAway_ = nullptr; clear(); }

  // Front-to-back iteration over the tables.
  class const_iterator {
   public:
    using value_type = Table;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    explicit const_iterator(const ArgumentTable* table) : table_(table) {}
    const Table& operator*() const { return table_->links_.self; }
    const Table* operator->() const { return &table_->links_.self; }
    const_iterator& operator++() {
      table_ = table_->links_.next;
      return *this;
    }
    const_iterator operator++(int) {
      auto old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    const ArgumentTable* table_ = nullptr;
  };

  const_iterator begin() const { return const_iterator(newest_); }
  const_iterator end() const { return const_iterator(nullptr); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Table& front() const { return newest_->links_.self; }
  // The table at a position from the front (walks the list; for tests and traces).
  const Table& at(std::size_t index) const;
  bool Holds(const ArgumentTable* table) const { return table && table->links_.self.get() == table; }

  // Puts the table at the front. The object under its "target" at this moment is indexed.
  void PushFront(const Table& table);
  // The newest table naming the object under "target" that no tween component has taken yet;
  // marks it taken. Null when there is none.
  Table Claim(pagewheel::engine::ObjectHandle target);
  // Removes the table; false when it is not registered. A tween that holds it is told (and ends).
  bool Remove(const ArgumentTable* table);
  // The same, for the tween that holds the table taking it out itself: no one is told.
  bool RemoveOwn(const ArgumentTable* table);
  // Empties the registry; the tweens that hold the tables are told (and end).
  void clear();

  // Subscribes a listener to the end of every tween (see end_reason.h); it stays subscribed while
  // the returned subscription lives.
  [[nodiscard]] EndSubscription AddEndListener(EndListener listener) { return endListeners_.Add(std::move(listener)); }
  const EndListeners& endListeners() const { return endListeners_; }
  // The object under "target" of every table, front to back (empty handles for tables without one).
  std::vector<pagewheel::engine::ObjectHandle> Targets() const;

 private:
  // The newest table of each target object: open addressing in one array, so adding a target
  // allocates nothing once the array has grown to the number of live targets.
  class TargetIndex {
   public:
    // The slot of the target, or null.
    ArgumentTable** Find(pagewheel::engine::ObjectHandle target);
    // The slot of the target, made (holding null) when absent.
    ArgumentTable*& FindOrAdd(pagewheel::engine::ObjectHandle target);
    void Erase(pagewheel::engine::ObjectHandle target);
    void Clear();

   private:
    struct Slot {
      pagewheel::engine::ObjectHandle target;  // a null handle marks a free slot
      ArgumentTable* newest = nullptr;
    };
    std::size_t Home(pagewheel::engine::ObjectHandle target) const;
    void Grow();
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
  };
  // Unlinks a registered table and gives it back, with the object it was claimed for (an empty
  // handle when no tween has claimed it).
  Table Unlink(ArgumentTable* table, pagewheel::engine::ObjectHandle& claimedFor);

  ArgumentTable* newest_ = nullptr;
  std::size_t size_ = 0;
  TakenAwayObserver takenAway_ = nullptr;
  EndListeners endListeners_;
  TargetIndex newestOfTarget_;
};

}  // namespace pagewheel::tween
