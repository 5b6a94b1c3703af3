// Argument tables of the tween engine: boxed values, the flat insertion-ordered table of
// (key, value) entries that every tween request is made of, and the registry of live tweens.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/guid.h"
#include "platform/engine/scene.h"
#include "platform/engine/slab.h"
#include "tween/easing.h"
#include "tween/core/end_reason.h"
#include "tween/tables/tween_callback.h"

namespace pagewheel::engine {
class RectTransform;
}  // namespace pagewheel::engine

namespace pagewheel::tween {

enum class LoopType : std::int32_t { none = 0, loop = 1, pingPong = 2 };

// Names of LoopType in value order.
inline constexpr std::string_view kLoopTypeNames[] = {"none", "loop", "pingPong"};

// A transform named in a table (the engine's handle, which reports gone with its object).
using TransformHandle = pagewheel::engine::TransformHandle;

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
BoxedValue Box(const pagewheel::engine::RectTransform* r);
BoxedValue Box(pagewheel::engine::RectTransform* r);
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

// The keys the tween engine itself reads or writes, in their cleaned, lower-case form. A key of
// this list is held as its small number, so it is found without comparing any text.
enum class KnownKey : std::uint8_t {
  id, target, type, method, name, time, speed, delay, looptype, easetype, space, islocal,
  ignoretimescale, onstart, onupdate, oncomplete, onend, onstarttarget, onupdatetarget,
  oncompletetarget, onendtarget, onstartparams, onupdateparams, oncompleteparams, onendparams,
  ischild, from, to, position, rotation, scale, amount, x, y, z, looktarget, looktime, lookahead,
  axis, up, orienttopath, path, movetopath,
  count
};
inline constexpr std::string_view kKnownKeyTexts[] = {
    "id", "target", "type", "method", "name", "time", "speed", "delay", "looptype", "easetype", "space",
    "islocal", "ignoretimescale", "onstart", "onupdate", "oncomplete", "onend", "onstarttarget",
    "onupdatetarget", "oncompletetarget", "onendtarget", "onstartparams", "onupdateparams",
    "oncompleteparams", "onendparams", "ischild", "from", "to", "position", "rotation", "scale", "amount",
    "x", "y", "z", "looktarget", "looktime", "lookahead", "axis", "up", "orienttopath", "path",
    "movetopath"};
static_assert(std::size(kKnownKeyTexts) == static_cast<std::size_t>(KnownKey::count));

// The known keys by text, for TableKey: open addressing over a key's length and two words of its
// bytes, built at compile time; inline, so a key written as a literal costs next to nothing.
namespace known_keys {
// A text of up to 16 bytes as two overlapping words of its first and last bytes: with the length,
// equal exactly when the texts are, read without a byte past the end.
struct Words {
  std::uint64_t head = 0, tail = 0;
  constexpr bool operator==(const Words&) const = default;
};
// Bytes [from, from + count) as a little-endian number (compilers make this one load).
constexpr std::uint64_t Load(std::string_view text, std::size_t from, std::size_t count) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < count; ++i) word |= std::uint64_t{static_cast<unsigned char>(text[from + i])} << (8 * i);
  return word;
}
constexpr Words WordsOf(std::string_view text) {
  const std::size_t n = text.size();
  if (n >= 8) return {Load(text, 0, 8), Load(text, n - 8, 8)};
  if (n >= 4) return {Load(text, 0, 4), Load(text, n - 4, 4)};
  if (n >= 2) return {Load(text, 0, 2), Load(text, n - 2, 2)};
  return {n ? Load(text, 0, 1) : 0, 0};
}
inline constexpr std::size_t kSlots = 128;
inline constexpr std::size_t kLongest = 16;
constexpr std::size_t Home(const Words& words, std::size_t size) {
  const std::uint64_t mixed = (words.head ^ (words.tail * 0x9E3779B97F4A7C15ull) ^ size) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::size_t>(mixed >> 57) & (kSlots - 1);
}
struct Slot {
  Words words;
  std::uint8_t size = 0;  // 0 marks a free slot
  std::uint8_t id = 0;
};
inline constexpr std::array<Slot, kSlots> kIndex = [] {
  std::array<Slot, kSlots> slots{};
  for (std::size_t id = 0; id < std::size(kKnownKeyTexts); ++id) {
    const std::string_view text = kKnownKeyTexts[id];
    std::size_t slot = Home(WordsOf(text), text.size());
    while (slots[slot].size != 0) slot = (slot + 1) & (kSlots - 1);
    slots[slot] = {WordsOf(text), static_cast<std::uint8_t>(text.size()), static_cast<std::uint8_t>(id)};
  }
  return slots;
}();
static_assert(std::size(kKnownKeyTexts) * 2 <= kSlots, "the index stays at most half full");
// The words of each known key, by its number.
inline constexpr std::array<Words, std::size(kKnownKeyTexts)> kWordsById = [] {
  std::array<Words, std::size(kKnownKeyTexts)> words{};
  for (std::size_t id = 0; id < words.size(); ++id) words[id] = WordsOf(kKnownKeyTexts[id]);
  return words;
}();
constexpr KnownKey Find(std::string_view text) {
  if (text.empty() || text.size() > kLongest) return KnownKey::count;
  const Words words = WordsOf(text);
  for (std::size_t slot = Home(words, text.size());; slot = (slot + 1) & (kSlots - 1)) {
    const Slot& held = kIndex[slot];
    if (held.size == 0) return KnownKey::count;
    if (held.size == text.size() && held.words == words) return static_cast<KnownKey>(held.id);
  }
}
}  // namespace known_keys

// The key of a table entry: a number that stands for its text. The known keys are fixed numbers;
// any other text is interned while some entry holds it (numbers counted, so text no table holds
// any more is let go). Two keys are equal exactly when their texts are. It reads as its text.
class TableKey {
 public:
  static constexpr std::uint32_t kKnownCount = static_cast<std::uint32_t>(KnownKey::count);

  // The key of this text (letter case kept).
  explicit TableKey(std::string_view text) {
    const KnownKey known = known_keys::Find(text);
    id_ = known != KnownKey::count ? static_cast<std::uint32_t>(known) : Intern(text);
  }
  explicit TableKey(KnownKey known) : id_(static_cast<std::uint32_t>(known)) {}
  TableKey(const TableKey& other) : id_(other.id_) { Retain(); }
  TableKey& operator=(const TableKey& other) {
    if (id_ != other.id_) {
      Release();
      id_ = other.id_;
      Retain();
    }
    return *this;
  }
  ~TableKey() { Release(); }

  std::uint32_t id() const { return id_; }
  bool known() const { return id_ < kKnownCount; }
  std::string_view text() const { return known() ? kKnownKeyTexts[id_] : PooledText(id_); }
  operator std::string_view() const { return text(); }
  operator std::string() const { return std::string(text()); }
  std::string str() const { return std::string(text()); }
  const char* begin() const { return text().data(); }
  const char* end() const { return text().data() + text().size(); }
  std::size_t size() const { return text().size(); }
  bool empty() const { return text().empty(); }

  friend bool operator==(const TableKey& a, const TableKey& b) { return a.id_ == b.id_; }
  // A known key is compared by its length and words, without a call.
  friend bool operator==(const TableKey& a, std::string_view b) {
    if (!a.known()) return a.text() == b;
    return kKnownKeyTexts[a.id_].size() == b.size() && known_keys::kWordsById[a.id_] == known_keys::WordsOf(b);
  }
  friend bool operator==(const TableKey& a, const char* b) { return a == std::string_view(b); }
  friend bool operator==(const TableKey& a, const std::string& b) { return a == std::string_view(b); }
  friend std::ostream& operator<<(std::ostream& out, const TableKey& key);

  // The number of the text when some key holds it now (or it is a known key), else kAbsent: a
  // look-up that interns nothing, for finding keys.
  static constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;
  static std::uint32_t IdOf(std::string_view text) {
    const KnownKey known = known_keys::Find(text);
    return known != KnownKey::count ? static_cast<std::uint32_t>(known) : PooledIdOf(text);
  }
  // The known key of this text, or KnownKey::count.
  static constexpr KnownKey KnownOf(std::string_view text) { return known_keys::Find(text); }
  // Interned texts held now (for tests of their release).
  static std::size_t PooledCount();

 private:
  friend class ArgumentTable;
  // The key of a number some key holds now.
  static TableKey Held(std::uint32_t id);
  void Retain() const {
    if (!known()) RetainPooled(id_);
  }
  void Release() const {
    if (!known()) ReleasePooled(id_);
  }
  static std::uint32_t Intern(std::string_view text);
  static std::uint32_t PooledIdOf(std::string_view text);
  static void RetainPooled(std::uint32_t id);
  static void ReleasePooled(std::uint32_t id);
  static std::string_view PooledText(std::uint32_t id);
  std::uint32_t id_;
};

// The argument table of one tween: a small, insertion-ordered list of (key, value) entries.
// Keys are compared exactly; cleaned tables have lower-case keys. Every change made through
// Set, Add, ReplaceAt or Erase advances version(), so anything cached from the table can tell it
// is stale. An "id" added with AddDeferredId gets its text when first read (Find, Get, at, or a
// walk from begin()), the same text at every read and in every copy.
class ArgumentTable {
 public:
  // 40 bytes: the key and its hash sit in the spare bytes after the boxed value.
  struct Entry {
    Entry(const TableKey& k, BoxedValue&& v) : value(std::move(v)), keyHash(HashOf(k)), key(k) {}
    Entry(const TableKey& k, const BoxedValue& v) : value(v), keyHash(HashOf(k)), key(k) {}
    // The value boxed in place, from what make() gives.
    template <class Make>
    Entry(const TableKey& k, Make&& make, std::in_place_t) : value(make()), keyHash(HashOf(k)), key(k) {}
    [[no_unique_address]] BoxedValue value;
    // A number equal for equal keys (see HashKey), so walks compare one number before any text.
    std::uint16_t keyHash;
    TableKey key;
  };

  ArgumentTable() = default;
  // A table with room for capacity entries, in one block from the shared slabs together with its
  // shared_ptr's counts: the common tables need no second allocation.
  static std::shared_ptr<ArgumentTable> Make(std::size_t capacity);
  explicit ArgumentTable(std::size_t capacity) { Reserve(capacity); }
  // Copies hold the entries only; a copy is never registered. A deferred id is written out first,
  // so that both show the same text.
  ArgumentTable(const ArgumentTable& other);
  ArgumentTable& operator=(const ArgumentTable& other);
  ~ArgumentTable();

  std::size_t size() const {
    Complete();
    return size_;
  }
  bool empty() const { return size() == 0; }
  const Entry* begin() const {
    Complete();
    MakeDeferredId();
    return entries_;
  }
  const Entry* end() const {
    Complete();
    return entries_ + size_;
  }
  const Entry& at(std::size_t index) const {
    Complete();
    if (static_cast<int>(index) == deferredIdIndex_) MakeDeferredId();
    return entries_[index];
  }
  // The entries as they are stored, for walks that read keys, or values other than "id", without
  // making a deferred id's text: its entry holds no value here (see deferredId()).
  std::span<const Entry> storedEntries() const {
    Complete();
    return {entries_, size_};
  }

  bool Contains(std::string_view key) const { return IndexOf(key) >= 0; }
  bool Contains(KnownKey key) const { return IndexOf(key) >= 0; }
  // Position of the key, or -1.
  int IndexOf(std::string_view key) const {
    Complete();
    return IndexOfId(TableKey::IdOf(key));
  }
  int IndexOf(KnownKey key) const {
    Complete();
    return IndexOfId(static_cast<std::uint32_t>(key));
  }
  int IndexOf(const TableKey& key) const {
    Complete();
    return IndexOfId(key.id());
  }
  // The value under the key, or null when absent. Valid until the table next changes.
  const BoxedValue* Find(std::string_view key) const { return ValueAtIndex(IndexOf(key)); }
  const BoxedValue* Find(KnownKey key) const { return ValueAtIndex(IndexOf(key)); }
  const BoxedValue* Find(const TableKey& key) const { return ValueAtIndex(IndexOf(key)); }
  // The value under the key when it holds exactly a T, else null.
  template <class T>
  const T* Get(std::string_view key) const {
    const BoxedValue* v = Find(key);
    return v ? std::get_if<T>(v) : nullptr;
  }
  template <class T>
  const T* Get(KnownKey key) const {
    const BoxedValue* v = Find(key);
    return v ? std::get_if<T>(v) : nullptr;
  }
  // Adds the entry at the end, or overwrites the value of an existing key in place. The value
  // is boxed as by Set: table->Set("looktarget", someObject.transform()).
  template <class T>
  void Set(std::string_view key, T&& value) {
    Store(key, Box(std::forward<T>(value)));
  }
  template <class T>
  void Set(KnownKey key, T&& value) {
    Complete();
    const TableKey known(key);
    const int index = IndexOf(known);
    if (index >= 0) {
      Changed();
      StoreAt(index, Box(std::forward<T>(value)));
      return;
    }
    Changed();
    AppendBoxed(known, std::forward<T>(value));
  }
  // Adds an entry; false (and no change) when the key is already there.
  template <class T>
  bool Add(std::string_view key, T&& value) {
    return AddBoxed(TableKey(key), std::forward<T>(value));
  }
  template <class T>
  bool Add(KnownKey key, T&& value) {
    return AddBoxed(TableKey(key), std::forward<T>(value));
  }
  // Adds an entry under this key; false (and no change) when the key is already there.
  bool Emplace(std::string_view key, BoxedValue value) { return Emplace(TableKey(key), std::move(value)); }
  bool Emplace(const std::string& key, BoxedValue value) { return Emplace(TableKey(key), std::move(value)); }
  bool Emplace(const char* key, BoxedValue value) { return Emplace(TableKey(key), std::move(value)); }
  bool Emplace(TableKey key, BoxedValue value);
  // Replaces the value at a known position.
  void ReplaceAt(std::size_t index, BoxedValue value);
  bool Erase(std::string_view key);
  void Clear();

  // Adds "id" with the text of these GUID bits, made when the id is first read; false (and no
  // change) when the key is already there.
  bool AddDeferredId(const pagewheel::engine::GuidBits& bits);
  // The bits of the "id" while its text is not made yet, else null.
  const pagewheel::engine::GuidBits* deferredId() const {
    return deferredIdIndex_ >= 0 || impliedId_ ? &deferredIdBits_ : nullptr;
  }

  // Lower-cases every key in place. False when two keys are then the same: clash is set to that
  // key, and the table is left part-way.
  bool LowerCaseKeys(std::string& clash);

  // Overwrites the value at a known position without advancing the version: for a tween's own
  // per-frame writes (the current value under "onupdateparams"), which move no key.
  void OverwriteAt(std::size_t index, BoxedValue value) {
    Complete();
    Overwritten(index);
    NoteValue(value);
    entries_[index].value = std::move(value);
  }
  // The same in place: assigns the value when the slot already holds a T.
  template <class T>
  void OverwriteAt(std::size_t index, const T& value) {
    Complete();
    Overwritten(index);
    if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>)
      mayNeedCleaning_ = true;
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
    Complete();
    Overwritten(index);
    // What is written through the reference is not seen here.
    mayNeedCleaning_ = true;
    return entries_[index].value;
  }

  std::uint64_t version() const { return version_; }
  // Calls hook(watcher, version) on every change from now on (a null watcher stops it), as the
  // change begins, with the table's new version (so the watcher can keep a copy of it and notice
  // changes without reading the table on every frame): the hook may note that the table changed
  // but must not read it. The hook is one for every table (the tween engine's), kept once for
  // all, so a table holds only its watcher.
  using ChangeHook = void (*)(void* watcher, std::uint64_t version);
  void HookChanges(ChangeHook hook, void* watcher) {
    if (hook) changeHook_ = hook;
    changeContext_ = watcher;
  }
  bool HookedBy(const void* watcher) const { return changeContext_ == watcher; }

  // A number equal for equal key texts: a known key's number, one shared value for every other.
  static std::uint32_t HashKey(std::string_view key) { return HashOf(TableKey::IdOf(key)); }

  // ---- A table described by a typed launch ----
  // A typed launch writes only the settings it was given; the entries every launch adds ("type",
  // "method", "id" unless given, "target", in that order after them) are implied and written
  // out when anything first reads the table through the calls above, so that it then holds
  // exactly what the table form would. The tween engine reads its own settings through the
  // calls below (and TweenSettings), which never write them out.
  // Marks a table as described: its type and method implied, static texts, boxed, side by side
  // (texts[0] the type, texts[1] the method); without the method for a table that holds its own.
  void Describe(const BoxedValue* texts, bool methodImplied) {
    impliedType_ = texts;
    impliedMethod_ = methodImplied;
  }
  // Implies "target" (and "id" with the text of these bits, made when first read, unless given).
  void ImplyLaunchEntries(pagewheel::engine::ObjectHandle target, const pagewheel::engine::GuidBits* idBits);
  // Whether the implied entries are still to be written out (for tests and tools).
  bool described() const { return impliedType_ != nullptr; }
  // A setting as the tween reads it: the value under a known key, the implied ones included (no
  // value for an implied "id" or "target": see deferredId() and targetSetting()).
  const BoxedValue* Setting(KnownKey key) const {
    if (impliedType_) {
      if (key == KnownKey::type) return impliedType_;
      if (key == KnownKey::method && impliedMethod_) return impliedType_ + 1;
    }
    return ValueAtIndex(IndexOfId(static_cast<std::uint32_t>(key)));
  }
  const BoxedValue* Setting(std::string_view key) const {
    const KnownKey known = TableKey::KnownOf(key);
    if (known != KnownKey::count) return Setting(known);
    return ValueAtIndex(IndexOfId(TableKey::IdOf(key)));
  }
  template <class T, class Key>
  const T* SettingAs(Key key) const {
    const BoxedValue* v = Setting(key);
    return v ? std::get_if<T>(v) : nullptr;
  }
  bool HasSetting(KnownKey key) const {
    return (impliedType_ && (key == KnownKey::type || (key == KnownKey::method && impliedMethod_) ||
                             (key == KnownKey::target && links_.target) || (key == KnownKey::id && impliedId_))) ||
           IndexOfId(static_cast<std::uint32_t>(key)) >= 0;
  }
  // The position of the key among the entries written so far, or -1 (positions stay when the
  // implied entries are written out after them).
  int SettingIndex(std::string_view key) const { return IndexOfId(TableKey::IdOf(key)); }
  bool HasSetting(std::string_view key) const {
    const KnownKey known = TableKey::KnownOf(key);
    return known != KnownKey::count ? HasSetting(known) : IndexOfId(TableKey::IdOf(key)) >= 0;
  }
  // The object under "target", implied or written.
  const pagewheel::engine::ObjectHandle* targetSetting() const {
    if (impliedType_ && links_.target) return &links_.target;
    return SettingAs<pagewheel::engine::ObjectHandle>(KnownKey::target);
  }
  // How many entries the table holds or will hold once written out.
  std::size_t settingCount() const {
    return size_ + (impliedType_ ? 1u + (impliedMethod_ ? 1u : 0u) + (impliedId_ ? 1u : 0u) + (links_.target ? 1u : 0u) : 0u);
  }
  // Calls visit(key, value) for every entry in table order, the implied ones included, without
  // writing anything out: an "id" whose text is not made yet is visited holding no value.
  template <class Visit>
  void ForEachSetting(Visit&& visit) const {
    for (std::uint32_t i = 0; i < size_; ++i) visit(entries_[i].key, entries_[i].value);
    if (!impliedType_) return;
    visit(TableKey(KnownKey::type), *impliedType_);
    if (impliedMethod_) visit(TableKey(KnownKey::method), impliedType_[1]);
    if (impliedId_) visit(TableKey(KnownKey::id), BoxedValue{});
    if (links_.target) visit(TableKey(KnownKey::target), BoxedValue{links_.target});
  }

 protected:
  // A table whose first entries live in storage its derived type holds (see Make).
  ArgumentTable(Entry* inlineStorage, std::size_t capacity)
      : entries_(inlineStorage), capacity_(static_cast<std::uint32_t>(capacity)), inline_(true) {}
  void DestroyEntries();

 private:
  friend class TweenRegistry;
  friend class ::SliderTween;
  static constexpr std::uint16_t kSharedHash = 0xFFFF;
  static std::uint16_t HashOf(std::uint32_t id) {
    return id < TableKey::kKnownCount ? static_cast<std::uint16_t>(id) : kSharedHash;
  }
  static std::uint16_t HashOf(const TableKey& key) { return HashOf(key.id()); }
  // One bit per known key held, and the top bit for all others: a key whose bit is clear is not
  // in the table, so most lookups of a key that is absent end without a walk.
  static std::uint64_t KeyBit(std::uint32_t id) {
    return std::uint64_t{1} << (id < TableKey::kKnownCount ? id : 63);
  }
  static_assert(TableKey::kKnownCount < 63);
  int IndexOfId(std::uint32_t id) const {
    if (id == TableKey::kAbsent || !(keyMask_ & KeyBit(id))) return -1;
    for (std::uint32_t i = 0; i < size_; ++i)
      if (entries_[i].key.id() == id) return static_cast<int>(i);
    return -1;
  }
  // Writes out the implied entries of a described table (a read: the version stays).
  void Complete() const {
    if (impliedType_) const_cast<ArgumentTable*>(this)->WriteImplied();
  }
  void WriteImplied();
  const BoxedValue* ValueAtIndex(int index) const {
    if (index < 0) return nullptr;
    if (index == deferredIdIndex_) MakeDeferredId();
    return &entries_[static_cast<std::size_t>(index)].value;
  }
  void Store(std::string_view key, BoxedValue&& value);
  void Store(const TableKey& key, BoxedValue&& value);
  void StoreAt(int index, BoxedValue&& value);
  void Append(const TableKey& key, BoxedValue&& value);
  // Room for at least one more entry.
  void Grow();
  // Add and Append with the value boxed straight into its entry: no boxed value to move there and
  // destroy.
  template <class T>
  bool AddBoxed(const TableKey& key, T&& value) {
    Complete();
    if (IndexOfId(key.id()) >= 0) return false;
    Changed();
    AppendBoxed(key, std::forward<T>(value));
    return true;
  }
  template <class T>
  void AppendBoxed(const TableKey& key, T&& value) {
    if (size_ == capacity_) Grow();
    keyMask_ |= KeyBit(key.id());
    if (!key.known()) mayNeedCleaning_ = true;
    const Entry* entry =
        new (entries_ + size_) Entry(key, [&]() -> BoxedValue { return Box(std::forward<T>(value)); }, std::in_place);
    NoteValue(entry->value);
    ++size_;
  }
  void Reserve(std::size_t capacity);
  // Gives a deferred id its text (a read: the version stays).
  void MakeDeferredId() const {
    if (deferredIdIndex_ >= 0) MakeDeferredIdText();
  }
  void MakeDeferredIdText() const;
  // A value written over the deferred id replaces it.
  void Overwritten(std::size_t index) {
    if (static_cast<int>(index) == deferredIdIndex_) deferredIdIndex_ = -1;
  }
  // Notes a value that cleaning would convert (a number other than a float).
  void NoteValue(const BoxedValue& value) {
    if (std::holds_alternative<std::int32_t>(value) || std::holds_alternative<std::int64_t>(value) ||
        std::holds_alternative<double>(value))
      mayNeedCleaning_ = true;
  }

  void Changed() {
    ++version_;
    if (changeContext_) changeHook_(changeContext_, version_);
  }

  // Mutable for the one write a read may make: the text of a deferred id. The first entries may
  // sit in the block of the table itself (inline_); more come from the shared slabs.
  mutable Entry* entries_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint64_t keyMask_ = 0;
  void RebuildKeyMask();
  mutable int deferredIdIndex_ = -1;
  bool inline_ = false;
  // Set by a launch that was handed the table by its only holder: it may be cleaned in place.
  bool handedOver_ = false;
  // Whether cleaning may change anything: set once the table holds a key that is not a known key
  // (its letter case is not known) or a number other than a float. A table the typed launches
  // write (known keys, float numbers) never has it, and its launch skips the cleaning walks.
  bool mayNeedCleaning_ = false;
  // Whether a tween component has claimed the table while the registry holds it (beside the flags
  // above rather than in the registry's links, where it would take a word of its own).
  bool registryClaimed_ = false;
  // A described table's implied "id" (its bits in deferredIdBits_), type and method; its implied
  // "target" is the registry links' target, which a described table keeps out of the registry too.
  bool impliedId_ = false;
  bool impliedMethod_ = false;
  // The implied type's text, and the method's after it when impliedMethod_.
  const BoxedValue* impliedType_ = nullptr;
  pagewheel::engine::GuidBits deferredIdBits_;
  std::uint64_t version_ = 0;
  static inline ChangeHook changeHook_ = nullptr;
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
  } links_;
};

// The settings of one tween as the engine itself reads them: its table's entries, those a
// described table implies included, read without writing those out (see ArgumentTable::Describe).
// The kinds' generate steps read their settings through it.
class TweenSettings {
 public:
  // NOLINTNEXTLINE(google-explicit-constructor): every table reads as its settings.
  TweenSettings(const ArgumentTable& table) : table_(&table) {}
  const BoxedValue* Find(KnownKey key) const { return table_->Setting(key); }
  const BoxedValue* Find(std::string_view key) const { return table_->Setting(key); }
  template <class T>
  const T* Get(KnownKey key) const {
    return table_->SettingAs<T>(key);
  }
  template <class T>
  const T* Get(std::string_view key) const {
    return table_->SettingAs<T>(key);
  }
  bool Contains(KnownKey key) const { return table_->HasSetting(key); }
  bool Contains(std::string_view key) const { return table_->HasSetting(key); }
  const ArgumentTable& table() const { return *table_; }

 private:
  const ArgumentTable* table_;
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
  // The newest table of each target object. Objects are numbered densely in their world and their
  // serials are unique across worlds, so the slot of an object's number serves it directly: a
  // launch touches one slot next to its neighbours' instead of a random line of a hash table. An
  // object whose number's slot serves another object (of another world) goes to the overflow map.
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
      std::uint64_t serial = 0;  // 0 marks a free slot
      ArgumentTable* newest = nullptr;
    };
    std::vector<Slot> byNumber_;
    std::unordered_map<std::uint64_t, ArgumentTable*> overflow_;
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
