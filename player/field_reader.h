// Internal to the scene loader: fills a component's fields from a JSON object by the names its
// VisitFields declares, converting by each member's C++ type. Not part of the player's surface.
#pragma once

#include <any>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "nlohmann/json.hpp"
#include "platform/engine/engine.h"
#include "player/limits.h"
#include "player/quoting.h"

namespace player::detail {

using nlohmann::json;

// What the loader knows while it reads one file: where objects are, named sprites, loaded pictures,
// and the first error.
class SceneContext {
 public:
  // The world is kept as a reference and the other two by value, so the world has to outlive this
  // context while the name and directory may be temporaries.
  SceneContext(pagewheel::engine::World& world, std::string fileName, std::filesystem::path baseDirectory)
      : world_(world), fileName_(std::move(fileName)), baseDirectory_(std::move(baseDirectory)) {}

  pagewheel::engine::World& world() { return world_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Keeps the first error only: later ones are usually consequences of it.
  void Fail(const std::string& where, const std::string& what) {
    // With the file "a.json", the place "Door" and the text "bad" this stores "a.json: Door: bad";
    // with an empty place the middle part drops out. The colon is part of every message, so error_
    // can't stay empty after a call, which is what failed() relies on.
    if (error_.empty()) error_ = fileName_ + ": " + (where.empty() ? "" : where + ": ") + what;
  }

  // Keyed by path text. The transparent comparator std::less<> lets FindObject search with a
  // string_view without building a string first.
  std::map<std::string, pagewheel::engine::ObjectHandle, std::less<>> objects;
  std::map<std::string, std::shared_ptr<pagewheel::engine::Sprite>, std::less<>> sprites;

  pagewheel::engine::GameObject* FindObject(std::string_view path) const {
    const auto it = objects.find(path);
    // Null means either that the path is unknown or that its handle no longer gives an object; a
    // caller can't tell the two apart.
    return it == objects.end() ? nullptr : it->second.get();
  }
  // Adds a text's length to the scene's total; false once the total passes kMaxSceneTextBytes.
  bool CountText(std::size_t bytes) {
    // The bytes are added even when they pass the limit, so after one refusal later calls are
    // refused too. A total exactly at the limit is still accepted.
    textBytes_ += bytes;
    return textBytes_ <= kMaxSceneTextBytes;
  }
  // Loads a PNG picture from the scene's picture folder, once per path; null with an error when
  // unusable. A path that leads out of the folder is refused without a look at what it names.
  std::shared_ptr<pagewheel::engine::Texture2D> LoadTexture(const std::string& path, const std::string& where);

 private:
  pagewheel::engine::World& world_;
  std::string fileName_;
  std::filesystem::path baseDirectory_;
  std::map<std::string, std::shared_ptr<pagewheel::engine::Texture2D>> textures_;
  std::string error_;
  std::size_t textBytes_ = 0;
};

std::string JsonKind(const json& value);
// A sprite from a colour ("#rrggbb", [r, g, b, a]), a PNG path, a name in the file's "sprites"
// table, or {"color": ..., "image": ...}.
bool ReadSprite(SceneContext& scene, const json& value, std::shared_ptr<pagewheel::engine::Sprite>& out, const std::string& where);
bool ReadColor(SceneContext& scene, const json& value, pagewheel::engine::Color& out, const std::string& where);
// A boxed argument for a method called by name: bool, int, float or text.
bool ReadArgument(SceneContext& scene, const json& value, std::any& out, const std::string& where);
// Checks that some component of the object offers the method.
bool OffersMethod(const pagewheel::engine::GameObject& object, std::string_view method);

// These traits let FieldReader::Read pick a branch for a whole family of types, whatever the type
// inside. They match the exact template only: a class derived from std::vector, or a const one,
// falls to the false default.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<pagewheel::engine::Ref<T>> : std::true_type {};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<pagewheel::engine::Event<A...>> : std::true_type {};

// T{} only selects the EnumEntries overload for that enumeration; its value plays no part. An
// enumeration without such a function isn't a NamedEnum, and a field of that type stops the build
// at the end of Read.
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires { EnumEntries(T{}); };

// Declared ahead because the FieldRecord concept names the reader before its definition.
class FieldReader;
template <class T>
concept FieldRecord = requires(T& record, FieldReader& reader) { record.VisitFields(reader); };

// One JSON object's worth of fields. The visit operator is what VisitFields calls.
class FieldReader {
 public:
  // The JSON object is held by reference and must live as long as the reader.
  FieldReader(SceneContext& scene, const json& fields, std::string where)
      : scene_(scene), fields_(fields), where_(std::move(where)) {}

  template <class T>
  void operator()(std::string_view name, T& member) {
    // After the first error the remaining visits do nothing, so VisitFields needs no error checks
    // of its own.
    if (scene_.failed()) return;
    const auto it = fields_.find(name);
    // A key that is absent leaves the member as it was, so the defaults set by the component's own
    // code stand.
    if (it == fields_.end()) return;
    // Noted before the value is read: a key counts as known once a visit asked for it, even if its
    // value is then refused.
    used_.insert(std::string(name));
    // The place grows with the nesting, so a bad number inside a list of records reads like: Door:
    // field "steps"[2]: field "speed".
    Read(*it, member, where_ + ": field \"" + std::string(name) + "\"");
  }

  // Reports the first key that no visit asked for (and that is not reserved by the caller).
  void CheckUnknown(std::initializer_list<std::string_view> reserved, std::string_view owner) {
    // Has to run after VisitFields, which fills used_. After an error the visits stop early and
    // used_ is incomplete, so without this test good keys would look unknown.
    if (scene_.failed()) return;
    for (const auto& [key, value] : fields_.items()) {
      bool known = used_.contains(key);
      for (std::string_view r : reserved) known = known || key == r;
      if (!known) {
        scene_.Fail(where_, "unknown field " + QuoteInput(key) + " for " + std::string(owner));
        return;
      }
    }
  }

  template <class T>
  bool Read(const json& value, T& out, const std::string& where);

 private:
  template <class T>
  bool ReadNumber(const json& value, T& out, const std::string& where);
  template <class T>
  bool ReadEnum(const json& value, T& out, const std::string& where);
  template <class T>
  bool ReadRecord(const json& value, T& out, const std::string& where);
  template <class... A>
  bool ReadEvent(const json& value, pagewheel::engine::Event<A...>& out, const std::string& where);
  bool ReadObject(const json& value, pagewheel::engine::ObjectHandle& out, const std::string& where);
  // Always returns false, so a reader can report a mismatch and leave in one return statement.
  bool WrongType(const json& value, std::string_view expected, const std::string& where) {
    scene_.Fail(where, "expected " + std::string(expected) + ", got " + JsonKind(value));
    return false;
  }
  bool ReadFloats(const json& value, float* out, std::size_t count, std::string_view expected,
                  const std::string& where);

  SceneContext& scene_;
  const json& fields_;
  std::string where_;
  std::set<std::string, std::less<>> used_;
};

template <class T>
bool FieldReader::ReadNumber(const json& value, T& out, const std::string& where) {
  // The fraction is tested on the value, not on how it is written: 3.0 is taken as 3, while 2.5 is
  // refused.
  if constexpr (std::is_integral_v<T>) {
    if (!value.is_number()) return WrongType(value, "a whole number", where);
    const double v = value.get<double>();
    if (v != std::floor(v)) return WrongType(value, "a whole number", where);
    // Compared as doubles before the cast, because converting a value that T can't hold is
    // undefined. For an unsigned char, 300 is above 255 and -1 is below 0, so both are refused.
    if (v < static_cast<double>(std::numeric_limits<T>::min()) || v > static_cast<double>(std::numeric_limits<T>::max())) {
      scene_.Fail(where, "number " + value.dump() + " is out of range");
      return false;
    }
    out = static_cast<T>(v);
  } else {
    if (!value.is_number()) return WrongType(value, "a number", where);
    const double v = value.get<double>();
    // Compared before the conversion: a double beyond the float range has no float value.
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max()))) {
      scene_.Fail(where, "number " + value.dump() + " is out of range");
      return false;
    }
    out = static_cast<T>(v);
  }
  return true;
}

template <class T>
bool FieldReader::ReadEnum(const json& value, T& out, const std::string& where) {
  const auto entries = EnumEntries(T{});
  // The names are gathered here only to list the choices in the message; the separator is skipped
  // while the list is empty, giving "A, B" with no leading comma.
  if (!value.is_string()) {
    std::string names;
    for (const auto& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    return WrongType(value, "an enumeration name (one of " + names + ")", where);
  }
  const std::string name = value.get<std::string>();
  for (const auto& e : entries) {
    // The match is exact, including case, and the first matching entry wins. Numbers are not
    // accepted in place of names.
    if (e.name == name) {
      out = e.value;
      return true;
    }
  }
  std::string names;
  for (const auto& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
  scene_.Fail(where, "unknown enumeration name " + QuoteInput(name) + " for " + pagewheel::engine::TypeName(typeid(T)) +
                         " (expected one of " + names + ")");
  return false;
}

template <class T>
bool FieldReader::ReadRecord(const json& value, T& out, const std::string& where) {
  if (!value.is_object()) return WrongType(value, "an object of fields", where);
  // The nested reader has its own used_ set but shares the scene, so a failure inside a record
  // also stops the outer visits.
  FieldReader nested(scene_, value, where);
  // Fields are written straight into `out`, so a record that fails halfway keeps those already
  // read. The list, optional and shared pointer branches of Read avoid this by filling a temporary
  // first.
  out.VisitFields(nested);
  nested.CheckUnknown({}, pagewheel::engine::TypeName(typeid(T)));
  // The visit gives no result that is used here, so the shared error state is what carries a
  // failure back to the caller.
  return !scene_.failed();
}

template <class... A>
bool FieldReader::ReadEvent(const json& value, pagewheel::engine::Event<A...>& out, const std::string& where) {
  if (!value.is_array()) return WrongType(value, "a list of listeners [{\"target\": PATH, \"method\": NAME}]", where);
  // Listeners are added one at a time as their entries pass, on top of those the event already
  // has. If entry 2 fails, entries 0 and 1 stay attached, and the error tells the loader that the
  // scene is unusable.
  for (std::size_t i = 0; i < value.size(); ++i) {
    const json& entry = value[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!entry.is_object()) return WrongType(entry, "a listener {\"target\": PATH, \"method\": NAME}", at);
    // Unknown keys are looked for before missing ones, so a misspelt "metod" is named in the error
    // instead of being reported as an absent "method".
    for (const auto& [key, item] : entry.items()) {
      if (key != "target" && key != "method" && key != "argument") {
        scene_.Fail(at, "unknown listener key " + QuoteInput(key) + " (known: target, method, argument)");
        return false;
      }
    }
    const auto target = entry.find("target");
    const auto method = entry.find("method");
    if (target == entry.end() || !target->is_string()) {
      scene_.Fail(at, "a listener needs \"target\": the path of an object");
      return false;
    }
    if (method == entry.end() || !method->is_string() || method->get<std::string>().empty()) {
      scene_.Fail(at, "a listener needs \"method\": the name of a method");
      return false;
    }
    pagewheel::engine::ObjectHandle handle;
    // The handle is dereferenced just below without a null test, so ReadObject must return true
    // only when the handle gives a live object.
    if (!ReadObject(*target, handle, at + ": target")) return false;
    const std::string name = method->get<std::string>();
    // Looks at the target's components as they are now, so they must be attached before this event
    // is read. A wrong method name is then reported with its place in the file and not left until
    // the event fires.
    if (!OffersMethod(*handle.get(), name)) {
      scene_.Fail(at, "no component of " + QuoteInput(target->get_ref<const std::string&>(), kShownPathCharacters) +
                          " offers a method " + QuoteInput(name));
      return false;
    }
    std::any argument;
    const auto arg = entry.find("argument");
    const bool hasArgument = arg != entry.end();
    if (hasArgument && !ReadArgument(scene_, *arg, argument, at + ": argument")) return false;
    // Everything is captured by value because these locals end with the loop pass, while the
    // listener lives on in the event. The handle is resolved again at each call, and a receiver
    // that is gone is skipped quietly.
    out.AddListener([handle, name, argument, hasArgument](A... values) {
      pagewheel::engine::GameObject* receiver = handle.get();
      if (!receiver) return;
      // An argument from the file takes precedence over the value the event carries. Events with
      // no value, or with several, send the bare method name unless the file gives an argument.
      if (hasArgument) {
        receiver->SendMessage(name, &argument);
      } else if constexpr (sizeof...(A) == 1) {
        // With no argument of its own, the listener passes on the value the event carries.
        const std::any carried{values...};
        // The pointer is to a local, valid only during this call.
        receiver->SendMessage(name, &carried);
      } else {
        receiver->SendMessage(name);
      }
    });
  }
  return true;
}

template <class T>
bool FieldReader::Read(const json& value, T& out, const std::string& where) {
  // The order of the branches matters. bool is an arithmetic type, so it must be taken first, or
  // true would be refused as not being a number.
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return WrongType(value, "true or false", where);
    out = value.get<bool>();
    return true;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return ReadNumber(value, out, where);
  } else if constexpr (NamedEnum<T>) {
    return ReadEnum(value, out, where);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return WrongType(value, "a text", where);
    const std::string& text = value.get_ref<const std::string&>();
    // The single text is checked before the total, so an oversized text is refused without being
    // counted. The length is in bytes, so a character outside ASCII counts as more than one.
    if (text.size() > kMaxTextBytes) {
      scene_.Fail(where, "a text of " + std::to_string(text.size()) + " bytes, more than the limit of " +
                             std::to_string(kMaxTextBytes));
      return false;
    }
    if (!scene_.CountText(text.size())) {
      scene_.Fail(where, "the scene's texts come to more than the limit of " + std::to_string(kMaxSceneTextBytes) +
                             " bytes together");
      return false;
    }
    out = text;
    return true;
  } else if constexpr (std::is_same_v<T, pagewheel::engine::Vector2>) {
    // ReadFloats gets the address of x as the start of an array, so x and y, and z in the branch
    // below, must stay adjacent floats in that order.
    return ReadFloats(value, &out.x, 2, "[x, y]", where);
  } else if constexpr (std::is_same_v<T, pagewheel::engine::Vector3>) {
    return ReadFloats(value, &out.x, 3, "[x, y, z]", where);
  } else if constexpr (std::is_same_v<T, pagewheel::engine::Color>) {
    return ReadColor(scene_, value, out, where);
  } else if constexpr (std::is_same_v<T, std::shared_ptr<pagewheel::engine::Sprite>>) {
    return ReadSprite(scene_, value, out, where);
  } else if constexpr (std::is_same_v<T, std::shared_ptr<pagewheel::engine::Texture2D>>) {
    // null clears the picture and succeeds; a null from LoadTexture is a failure, which it has
    // already reported.
    if (value.is_null()) { out = nullptr; return true; }
    if (!value.is_string()) return WrongType(value, "the path of a PNG picture", where);
    out = scene_.LoadTexture(value.get<std::string>(), where);
    return out != nullptr;
  } else if constexpr (std::is_same_v<T, pagewheel::engine::ObjectHandle>) {
    if (value.is_null()) { out = {}; return true; }
    // Excluding Ref here keeps component references out of this group even if they can be built
    // from an object handle; they need the component check in their own branch.
    return ReadObject(value, out, where);
  } else if constexpr (std::is_constructible_v<T, pagewheel::engine::ObjectHandle> && !IsRef<T>::value) {
    // Handles that wrap an object handle (a transform's, for instance).
    if (value.is_null()) { out = T{}; return true; }
    pagewheel::engine::ObjectHandle handle;
    if (!ReadObject(value, handle, where)) return false;
    out = T(handle);
    return true;
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_cvref_t<decltype(*out.get())>;
    // Target comes from the type of *out.get() inside decltype, which is never evaluated, so an
    // empty reference is not dereferenced.
    if (value.is_null()) { out = {}; return true; }
    pagewheel::engine::ObjectHandle handle;
    if (!ReadObject(value, handle, where)) return false;
    // An object that exists isn't enough: it must already have the component, so components are
    // attached before references to them are read.
    Target* component = handle.get()->template GetComponent<Target>();
    if (!component) {
      // get_ref throws unless the value is a string, so this message depends on ReadObject having
      // accepted nothing else.
      scene_.Fail(where, "dangling reference: " + QuoteInput(value.get_ref<const std::string&>(), kShownPathCharacters) +
                             " has no " +
                             pagewheel::engine::TypeName(typeid(Target)) + " component");
      return false;
    }
    out = T(component);
    return true;
  } else if constexpr (IsEvent<T>::value) {
    return ReadEvent(value, out, where);
  } else if constexpr (IsVector<T>::value) {
    if (!value.is_array()) return WrongType(value, "a list", where);
    // Built aside and moved in at the end: the file's list replaces any default items, an empty
    // list clears them, and a failure leaves `out` as it was.
    T list;
    list.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A fresh item for each entry, so a field missing from entry 1 gets its default and not the
      // value entry 0 had.
      typename T::value_type item{};
      if (!Read(value[i], item, where + "[" + std::to_string(i) + "]")) return false;
      list.push_back(std::move(item));
    }
    out = std::move(list);
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (value.is_null()) { out.reset(); return true; }
    // Read calls itself with the inner type, so an optional float follows the same range rules as
    // a plain one.
    typename T::value_type item{};
    if (!Read(value, item, where)) return false;
    out = std::move(item);
    return true;
  } else if constexpr (IsSharedPtr<T>::value) {
    using Target = typename T::element_type;
    // Sprites and textures are taken by earlier branches, so what arrives here must be a record
    // with VisitFields. Each read makes a new record; two equal JSON objects do not share one.
    static_assert(FieldRecord<Target>, "a scene field points to a type the loader cannot fill");
    if (value.is_null()) { out = nullptr; return true; }
    auto record = std::make_shared<Target>();
    if (!ReadRecord(value, *record, where)) return false;
    out = std::move(record);
    return true;
  } else if constexpr (FieldRecord<T>) {
    return ReadRecord(value, out, where);
  } else {
    // The condition depends on T, so it fails only when Read is instantiated for a type that no
    // branch takes, and not whenever the header is included.
    static_assert(sizeof(T) == 0, "a scene field has a type the loader cannot fill: teach FieldReader::Read");
    return false;
  }
}

}  // namespace player::detail
