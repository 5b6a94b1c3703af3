// The public fields of a tween component, each a small proxy that reads and writes the field where
// it lives, in the tween's state in the world's tween system: `tween.isRunning = false;`,
// `float t = tween.time;`, `tween.type + tween.method` and `tween.preUpdate.y` read and write as
// plain fields would. A component whose tween is gone reads defaults and ignores writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/math.h"
#include "tween/tables/argument_table.h"
#include "tween/easing.h"
#include "tween/tables/text_reading.h"

class SliderTween;

namespace pagewheel::tween {

enum class FieldId { id, type, method, name, easeType, time, delay, loopType, isRunning, isPaused, preUpdate };

struct SliderTweenFields;

// A plain value field.
template <class T, FieldId F>
class Field {
 public:
  Field() = default;
  Field(const Field&) = delete;
  Field& operator=(const Field& other) { return *this = other.get(); }
  Field& operator=(T value) {
    set(value);
    return *this;
  }
  operator T() const { return get(); }
  T get() const;
  friend bool operator==(const Field& field, const T& value) { return field.get() == value; }

 private:
  void set(T value);
};

// A text field: reads as the std::string it holds, with the reading side of std::string.
template <FieldId F>
class TextField : public TextReading<TextField<F>> {
 public:
  TextField() = default;
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField& other) { return *this = std::string(other.str()); }
  TextField& operator=(std::string text);
  const std::string& str() const;
  template <FieldId G>
  friend std::string operator+(const TextField& a, const TextField<G>& b) {
    return a.str() + b.str();
  }
};

// One axis of a Vector3 field, so `tween.preUpdate.y` reads as it would on a Vector3.
template <FieldId F, int Axis>
class AxisField {
 public:
  AxisField() = default;
  AxisField(const AxisField&) = delete;
  AxisField& operator=(const AxisField&) = delete;
  operator float() const;
  AxisField& operator=(float value);
};

template <FieldId F>
class Vector3Field {
 public:
  Vector3Field() = default;
  Vector3Field(const Vector3Field&) = delete;
  Vector3Field& operator=(const Vector3Field& other) { return *this = other.get(); }
  Vector3Field& operator=(pagewheel::engine::Vector3 value);
  operator pagewheel::engine::Vector3() const { return get(); }
  pagewheel::engine::Vector3 get() const;

  [[no_unique_address]] AxisField<F, 0> x;
  [[no_unique_address]] AxisField<F, 1> y;
  [[no_unique_address]] AxisField<F, 2> z;
};

// The fields, together in one standard-layout block so each proxy finds the component it belongs
// to from its own place in the block. The proxies hold nothing and are each of a type of its own,
// so they share one address: the block takes one byte of the component, not a byte per field.
struct SliderTweenFields {
  // Reads as a std::string; a generated id is written out only when first read.
  [[no_unique_address]] TextField<FieldId::id> id;
  [[no_unique_address]] TextField<FieldId::type> type;
  [[no_unique_address]] TextField<FieldId::method> method;
  [[no_unique_address]] Field<EaseType, FieldId::easeType> easeType;
  // The length of one run in seconds.
  [[no_unique_address]] Field<float, FieldId::time> time;
  [[no_unique_address]] Field<float, FieldId::delay> delay;
  [[no_unique_address]] Field<LoopType, FieldId::loopType> loopType;
  // True while a run is in progress; other components may clear it to halt the tween.
  [[no_unique_address]] Field<bool, FieldId::isRunning> isRunning;
  [[no_unique_address]] Field<bool, FieldId::isPaused> isPaused;
  [[no_unique_address]] TextField<FieldId::name> _name;
  // The world position (or angles) before the current step's write.
  [[no_unique_address]] Vector3Field<FieldId::preUpdate> preUpdate;
};

// Where each field lives (slider_tween.cpp): the readers and writers the proxies call.
namespace fields {
constexpr std::size_t OffsetOf(FieldId field) {
  switch (field) {
    case FieldId::id: return offsetof(SliderTweenFields, id);
    case FieldId::type: return offsetof(SliderTweenFields, type);
    case FieldId::method: return offsetof(SliderTweenFields, method);
    case FieldId::name: return offsetof(SliderTweenFields, _name);
    case FieldId::easeType: return offsetof(SliderTweenFields, easeType);
    case FieldId::time: return offsetof(SliderTweenFields, time);
    case FieldId::delay: return offsetof(SliderTweenFields, delay);
    case FieldId::loopType: return offsetof(SliderTweenFields, loopType);
    case FieldId::isRunning: return offsetof(SliderTweenFields, isRunning);
    case FieldId::isPaused: return offsetof(SliderTweenFields, isPaused);
    case FieldId::preUpdate: return offsetof(SliderTweenFields, preUpdate);
  }
  return 0;
}
// The block a proxy sits in, from the proxy's own address and its offset in the block.
inline SliderTweenFields& BlockOf(const void* field, std::size_t offset) {
  return *reinterpret_cast<SliderTweenFields*>(const_cast<char*>(static_cast<const char*>(field)) - offset);
}
float Read(const SliderTweenFields& block, FieldId field, float*);
bool Read(const SliderTweenFields& block, FieldId field, bool*);
EaseType Read(const SliderTweenFields& block, FieldId field, EaseType*);
LoopType Read(const SliderTweenFields& block, FieldId field, LoopType*);
const std::string& ReadText(const SliderTweenFields& block, FieldId field);
pagewheel::engine::Vector3 ReadVector(const SliderTweenFields& block, FieldId field);
void Write(SliderTweenFields& block, FieldId field, float value);
void Write(SliderTweenFields& block, FieldId field, bool value);
void Write(SliderTweenFields& block, FieldId field, EaseType value);
void Write(SliderTweenFields& block, FieldId field, LoopType value);
void WriteText(SliderTweenFields& block, FieldId field, std::string text);
void WriteVector(SliderTweenFields& block, FieldId field, pagewheel::engine::Vector3 value);
}  // namespace fields

template <class T, FieldId F>
T Field<T, F>::get() const {
  return fields::Read(fields::BlockOf(this, fields::OffsetOf(F)), F, static_cast<T*>(nullptr));
}
template <class T, FieldId F>
void Field<T, F>::set(T value) {
  fields::Write(fields::BlockOf(this, fields::OffsetOf(F)), F, value);
}
template <FieldId F>
const std::string& TextField<F>::str() const {
  return fields::ReadText(fields::BlockOf(this, fields::OffsetOf(F)), F);
}
template <FieldId F>
TextField<F>& TextField<F>::operator=(std::string text) {
  fields::WriteText(fields::BlockOf(this, fields::OffsetOf(F)), F, std::move(text));
  return *this;
}
template <FieldId F>
pagewheel::engine::Vector3 Vector3Field<F>::get() const {
  return fields::ReadVector(fields::BlockOf(this, fields::OffsetOf(F)), F);
}
template <FieldId F>
Vector3Field<F>& Vector3Field<F>::operator=(pagewheel::engine::Vector3 value) {
  fields::WriteVector(fields::BlockOf(this, fields::OffsetOf(F)), F, value);
  return *this;
}
namespace fields {
template <FieldId F, int Axis>
const Vector3Field<F>& VectorOf(const AxisField<F, Axis>* axis) {
  constexpr std::size_t offset = Axis == 0 ? offsetof(Vector3Field<F>, x)
                                           : (Axis == 1 ? offsetof(Vector3Field<F>, y) : offsetof(Vector3Field<F>, z));
  return *reinterpret_cast<const Vector3Field<F>*>(reinterpret_cast<const char*>(axis) - offset);
}
}  // namespace fields
template <FieldId F, int Axis>
AxisField<F, Axis>::operator float() const {
  return fields::VectorOf(this).get()[Axis];
}
template <FieldId F, int Axis>
AxisField<F, Axis>& AxisField<F, Axis>::operator=(float value) {
  auto& vector = const_cast<Vector3Field<F>&>(fields::VectorOf(this));
  pagewheel::engine::Vector3 now = vector.get();
  now[Axis] = value;
  vector = now;
  return *this;
}

}  // namespace pagewheel::tween
