// Internal to the scene-file reference: visits a component's fields as its VisitFields declares
// them, as the scene loader does, and writes down each field's JSON type and current value.
#pragma once

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/compat/charconv.h"
#include "player/field_reader.h"

namespace player::detail {

// Turns a component's fields into the rows of a reference table. VisitFields calls a
// FieldDescriber once for each field; TypeText words the field's static type, ValueText its
// present value, and the pair is appended to `fields`. Enumerations and records met on the way go
// into a SchemaIndex that nested describers share by reference, and the field's type text links to
// their section. Both functions pick their branch at compile time, so the order of the type tests
// matters.
struct FieldDescription {
  std::string name;
  // As a scene file writes it: "true/false", "number", "[x, y, z]", a link to an enumeration...
  std::string type;
  // The value a freshly placed component has, as JSON.
  std::string defaultValue;
};

// Enumerations and nested records met while describing, each described once, in the order met.
struct SchemaIndex {
  struct Enumeration {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
  };
  struct Record {
    std::string name;
    std::vector<FieldDescription> fields;
  };
  std::vector<Enumeration> enumerations;
  std::vector<Record> records;
};

// "[MovementType](#movementtype)": a Markdown link to the section of that name.
inline std::string SectionLink(const std::string& name) {
  std::string anchor;
  // Lowers ASCII capitals, turns spaces into hyphens and drops other punctuation: "object path"
  // gives "#object-path".
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') anchor += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') anchor += c;
    else if (c == ' ') anchor += '-';
  }
  return "[" + name + "](#" + anchor + ")";
}

// Narrowing to float first keeps a float field's text short: 0.1f widened to double would
// otherwise print as 0.10000000149011612.
inline std::string NumberText(double value) {
  char buffer[64];
  const auto result = pagewheel::compat::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
  // to_chars writes no terminating zero, so the end pointer gives the length.
  return std::string(buffer, result.ptr);
}

class FieldDescriber {
 public:
  // Keeps a reference only, so the index must outlive the describer.
  explicit FieldDescriber(SchemaIndex& index) : index_(index) {}

  template <class T>
  void operator()(std::string_view name, T& member) {
    fields.push_back({std::string(name), TypeText<T>(), ValueText(member)});
  }

  std::vector<FieldDescription> fields;

 private:
  template <class T>
  std::string TypeText();
  template <class T>
  std::string ValueText(const T& value);

  SchemaIndex& index_;
};

// Names the type, and as a side effect enters a new enumeration or record in the index. bool is
// tested first because it also counts as an integral type.
template <class T>
std::string FieldDescriber::TypeText() {
  if constexpr (std::is_same_v<T, bool>) {
    return "true/false";
  } else if constexpr (std::is_integral_v<T>) {
    return "whole number";
  } else if constexpr (std::is_floating_point_v<T>) {
    return "number";
  } else if constexpr (NamedEnum<T>) {
    const std::string name = pagewheel::engine::TypeName(typeid(T));
    bool known = false;
    for (const auto& e : index_.enumerations) known = known || e.name == name;
    if (!known) {
      SchemaIndex::Enumeration enumeration{name, {}};
      // The T{} only selects the overload that lists this enumeration's entries.
      for (const auto& entry : EnumEntries(T{}))
        enumeration.values.emplace_back(std::string(entry.name), static_cast<long long>(entry.value));
      index_.enumerations.push_back(std::move(enumeration));
    }
    return SectionLink(name);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "text";
  } else if constexpr (std::is_same_v<T, pagewheel::engine::Vector2>) {
    return "[x, y]";
  } else if constexpr (std::is_same_v<T, pagewheel::engine::Vector3>) {
    return "[x, y, z]";
  } else if constexpr (std::is_same_v<T, pagewheel::engine::Color>) {
    return SectionLink("colour");
  } else if constexpr (std::is_same_v<T, std::shared_ptr<pagewheel::engine::Sprite>>) {
    return SectionLink("sprite");
  } else if constexpr (std::is_same_v<T, std::shared_ptr<pagewheel::engine::Texture2D>>) {
    return "PNG path";
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_cvref_t<decltype(*std::declval<T&>().get())>;
    // Adds the component type the reference points to. `Target` is worked out from get()'s return
    // type without calling it.
    return SectionLink("object path") + " (its " + pagewheel::engine::TypeName(typeid(Target)) + ")";
  } else if constexpr (std::is_same_v<T, pagewheel::engine::ObjectHandle> || std::is_constructible_v<T, pagewheel::engine::ObjectHandle>) {
    // Comes after the IsRef test, so a reference that could also be built from a handle still
    // names its component.
    return SectionLink("object path");
  } else if constexpr (IsEvent<T>::value) {
    return SectionLink("listeners");
  } else if constexpr (IsVector<T>::value) {
    // Describes the element by the same rules, so a list of Vector2 reads "list of [x, y]" and an
    // enumeration used only in lists is still indexed.
    return "list of " + TypeText<typename T::value_type>();
  } else if constexpr (IsOptional<T>::value) {
    return TypeText<typename T::value_type>() + " or null";
  } else if constexpr (FieldRecord<T>) {
    const std::string name = pagewheel::engine::TypeName(typeid(T));
    bool known = false;
    for (const auto& r : index_.records) known = known || r.name == name;
    if (!known) {
      // Entered by name before its fields are visited, so a record that holds a list of its own
      // kind finds itself known and the recursion stops.
      index_.records.push_back({name, {}});
      // A default-made record supplies the default values shown in its section.
      T record{};
      FieldDescriber nested(index_);
      record.VisitFields(nested);
      // Looked up again by name, because describing nested records may have grown the vector and
      // moved its elements, leaving any earlier reference dangling.
      for (auto& r : index_.records)
        if (r.name == name) r.fields = std::move(nested.fields);
    }
    return SectionLink(name);
  } else {
    // The condition depends on T, so the build fails only when a field's type really reaches this
    // branch.
    static_assert(sizeof(T) == 0, "a scene field has a type the reference cannot describe: teach FieldDescriber");
    return {};
  }
}

// Takes the same kinds of type as TypeText. Its last branch can return an empty string quietly,
// since the call operator also uses TypeText, which refuses an unknown type at build time.
template <class T>
std::string FieldDescriber::ValueText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_integral_v<T>) {
    // Small integer types are promoted here, so a std::uint8_t of 5 gives "5" and not a character.
    return std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return NumberText(value);
  } else if constexpr (NamedEnum<T>) {
    for (const auto& entry : EnumEntries(T{}))
      if (entry.value == value) return "\"" + std::string(entry.name) + "\"";
    // A value that matches no named entry is written as its number.
    return std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    // dump() adds the quotes and escapes, so a quote or line break in the text stays valid JSON.
    return json(value).dump();
  } else if constexpr (std::is_same_v<T, pagewheel::engine::Vector2>) {
    return "[" + NumberText(value.x) + ", " + NumberText(value.y) + "]";
  } else if constexpr (std::is_same_v<T, pagewheel::engine::Vector3>) {
    return "[" + NumberText(value.x) + ", " + NumberText(value.y) + ", " + NumberText(value.z) + "]";
  } else if constexpr (std::is_same_v<T, pagewheel::engine::Color>) {
    return "[" + NumberText(value.r) + ", " + NumberText(value.g) + ", " + NumberText(value.b) + ", " +
           NumberText(value.a) + "]";
  } else if constexpr (IsSharedPtr<T>::value || IsOptional<T>::value) {
    // Tells only whether something is there; the contents are not described.
    return value ? "(set)" : "null";
  } else if constexpr (IsEvent<T>::value || IsVector<T>::value) {
    return "[]";
  } else if constexpr (IsRef<T>::value) {
    return value.get() ? "(set)" : "null";
  } else if constexpr (std::is_same_v<T, pagewheel::engine::ObjectHandle>) {
    return value.get() ? "(set)" : "null";
  } else if constexpr (std::is_constructible_v<T, pagewheel::engine::ObjectHandle>) {
    return value.get() ? "(set)" : "null";
  } else if constexpr (FieldRecord<T>) {
    // The defaults of the record's own fields stand in the section its type links to.
    return "{}";
  } else {
    return {};
  }
}

}  // namespace player::detail
