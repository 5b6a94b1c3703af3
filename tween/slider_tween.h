// SliderTween: the tween engine's public header. The class is both the tween component (one per
// running tween, attached to the animated object: a handle onto the tween's state in the world's
// tween system, with the public fields as proxies onto it) and the holder of every static tween
// operation.
//
// Sections: types and defaults; tables and launching; control and queries; value tweens; one
// section per tween kind (each implemented in its own file); the component's fields and lifecycle.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/scene.h"
#include "tween/tables/argument_table.h"
#include "tween/core/clock.h"
#include "tween/kinds/cr_spline.h"
#include "tween/easing.h"
#include "tween/core/end_reason.h"
#include "tween/front/handle.h"
#include "tween/tables/tween_fields.h"
#include "tween/core/tween_handle.h"
#include "tween/tables/world_tweens.h"

struct SliderTweenTestPeer;

namespace pagewheel::tween {
namespace typed {
class Axes;
enum class CallbackKey;
class MoveStart;
class ScaleStart;
class RotateStart;
class LookStart;
class ShakeStart;
class PunchStart;
class ValueStart;
class SpringStart;
class DecayStart;
}  // namespace typed
class TweenSystem;
struct FieldAccess;
struct TweenState;
struct TweenRecord;
struct CallbackCache;
struct SequenceParts;
class Sequence;
}  // namespace pagewheel::tween

class SliderTween : public pagewheel::engine::Behaviour, public pagewheel::tween::SliderTweenFields {
 public:
  // ---- Types and defaults (slider_tween.cpp) ----
  using EaseType = pagewheel::tween::EaseType;
  using LoopType = pagewheel::tween::LoopType;
  using Space = pagewheel::engine::Space;
  using BoxedValue = pagewheel::tween::BoxedValue;
  using ArgumentTable = pagewheel::tween::ArgumentTable;
  using TransformHandle = pagewheel::tween::TransformHandle;
  // A tween's argument table, shared by the registry and the tween component; null is "no table".
  using Table = std::shared_ptr<ArgumentTable>;
  using EasingFunction = pagewheel::tween::EasingFunction;
  // A kind's apply operation, over the tween's state and record.
  using ApplyTween = void (pagewheel::tween::TweenState::*)(pagewheel::tween::TweenRecord&);
  using CRSpline = pagewheel::tween::CRSpline;
  // Why a tween ended, and what an "onend" method receives along with "onendparams" (end_reason.h).
  using EndReason = pagewheel::tween::EndReason;
  using EndParams = pagewheel::tween::EndParams;
  // What every launch returns: stands for the tween, safe to keep after it ended (handle.h).
  using Handle = pagewheel::tween::Handle;
  // Whether a seek makes the calls of what it crosses (Handle::Seek).
  using Crossing = pagewheel::tween::Crossing;
  // A time of its own for a group of tweens in a world (clock.h): SliderTween::Clock::Make(world).
  using Clock = pagewheel::tween::Clock;

  // Default settings; changes affect tweens created afterwards. Each world has its own: these
  // read and write those of the world being stepped (else the newest one alive). Set while no
  // world is alive, they are what every world made afterwards starts with.
  struct Defaults {
    template <class T, T pagewheel::tween::TweenDefaults::*Member>
    using Setting = pagewheel::tween::DefaultSetting<T, Member>;
    using Of = pagewheel::tween::TweenDefaults;
    static inline Setting<float, &Of::time> time;
    static inline Setting<float, &Of::delay> delay;
    static inline Setting<LoopType, &Of::loopType> loopType;
    static inline Setting<EaseType, &Of::easeType> easeType;
    static inline Setting<float, &Of::lookSpeed> lookSpeed;
    static inline Setting<bool, &Of::isLocal> isLocal;
    static inline Setting<Space, &Of::space> space;
    static inline Setting<bool, &Of::orientToPath> orientToPath;
    static inline Setting<float, &Of::updateTimePercentage> updateTimePercentage;
    static inline Setting<float, &Of::updateTime> updateTime;
    static inline Setting<float, &Of::lookAhead> lookAhead;
    static inline Setting<bool, &Of::useRealTime> useRealTime;
    static inline Setting<pagewheel::engine::Vector3, &Of::up> up;
    // When true, a launch logs one warning for each key of its table that no tween reads (a
    // misspelt "positon" or "tiem"), naming the object and the key. Off: logs stay as they are.
    static inline Setting<bool, &Of::strictTables> strictTables;
  };

 public:
  // The tables of live tweens, newest first: those of the world being stepped (else the newest
  // one alive); each world has its own. A tween whose table other code takes out (Remove, clear)
  // runs on without a registry entry. Its end listeners hear of every tween's end in that world:
  //   auto subscription = SliderTween::tweens.AddEndListener(
  //       [](pagewheel::engine::ObjectHandle object, const std::string& id, SliderTween::EndReason reason) { ... });
  static inline pagewheel::tween::WorldTweens tweens;

  // ---- Argument tables and launching (slider_tween.cpp) ----

  // Builds a table from alternating keys and values: Set("position", p, "time", 2). A callable is
  // taken where a callback takes a method name: Set("oncomplete", [&] { ... }).
  // Logs an error and gives no table for an odd number of items, a key that is not text, or a key
  // given twice.
  static Table Set(std::span<const BoxedValue> items);
  template <class... Items>
    requires(sizeof...(Items) != 1 ||
             !(std::is_convertible_v<Items, std::span<const BoxedValue>> && ...))
  static Table Set(Items&&... items) {
    if constexpr (sizeof...(Items) % 2 != 0) {
      ReportOddList();
      return nullptr;
    } else {
      auto table = ArgumentTable::Make(sizeof...(Items) / 2 + kLaunchRoom);
      return AddPairs(*table, 0, std::forward<Items>(items)...) ? table : nullptr;
    }
  }
  // A cleaned copy: lower-case keys, numbers as floats. Converts the numbers of the caller's own
  // table in place (its keys stay). No table (and an error line) when two keys clash.
  // Every launch below that takes a table also takes one handed over (Set(...) written in the
  // call, or a table moved in): when nothing else holds it, it is cleaned and kept instead of
  // copied. A table the caller keeps is always copied, so editing it later never reaches the tween.
  static Table CleansetValues(const Table& setValues);
  // Registers a cleaned, typed table (adding "id" and "target" when absent) and attaches a tween
  // component to target, which reads its settings before this returns.
  static Handle Launch(pagewheel::engine::GameObject& target, const Table& setValues);
  static std::string GenerateID();
  // A move-by of nothing in no time: prepares the target for tweening.
  static Handle Init(pagewheel::engine::GameObject& target);

  // ---- The typed launches (typed_launch.h) ----
  // The same tweens as the table forms, with settings checked at compile time:
  //   SliderTween::Handle h = SliderTween::Move(box).To({5, 0, 0}).Time(2).Ease(EaseType::easeInOutSine).Start();
  // One component or more of a goal or amount: Move(box).Add(Axes().Y(2)).
  using Axes = pagewheel::tween::typed::Axes;
  // The callback a method given by name answers: Move(box).To(p).Call(CallbackKey::oncomplete, "Arrived", receiver).
  using CallbackKey = pagewheel::tween::typed::CallbackKey;
  static pagewheel::tween::typed::MoveStart Move(pagewheel::engine::GameObject& target);
  static pagewheel::tween::typed::ScaleStart Scale(pagewheel::engine::GameObject& target);
  static pagewheel::tween::typed::RotateStart Rotate(pagewheel::engine::GameObject& target);
  static pagewheel::tween::typed::LookStart Look(pagewheel::engine::GameObject& target);
  static pagewheel::tween::typed::ShakeStart Shake(pagewheel::engine::GameObject& target);
  static pagewheel::tween::typed::PunchStart Punch(pagewheel::engine::GameObject& target);
  static pagewheel::tween::typed::ValueStart Value(pagewheel::engine::GameObject& target);
  // Springs and friction glides (spring_launch.h): a spring's path is solved, not eased, and ends
  // when it comes to rest on its goal:
  //   SliderTween::Spring(card).Position({4, 0, 0}).Duration(0.4f).Bounce(0.2f).Start();
  //   SliderTween::Decay(card).Velocity({12, 0, 0}).Friction(3).Start();
  static pagewheel::tween::typed::SpringStart Spring(pagewheel::engine::GameObject& target);
  static pagewheel::tween::typed::DecayStart Decay(pagewheel::engine::GameObject& target);
  // Tweens on a timeline, run as one tween on the owner (sequence.h):
  //   SliderTween::Sequence(card).Append(SliderTween::Move(card).To({4, 0, 0}).Time(0.5f)).Start();
  using Sequence = pagewheel::tween::Sequence;

  // ---- Control and queries (tween_control.cpp) ----
  // A type text selects tweens whose type followed by method ("moveto", "valuefloat", ...) begins
  // with it, letter case ignored; the empty text selects every tween.
  static void Pause(pagewheel::engine::GameObject& target);
  static void Pause(pagewheel::engine::GameObject& target, bool includechildren);
  static void Pause(pagewheel::engine::GameObject& target, std::string_view type);
  static void Pause(pagewheel::engine::GameObject& target, const char* type) { Pause(target, std::string_view(type)); }
  static void Pause(pagewheel::engine::GameObject& target, std::string_view type, bool includechildren);
  static void Pause();
  static void Pause(std::string_view type);
  static void Resume(pagewheel::engine::GameObject& target);
  static void Resume(pagewheel::engine::GameObject& target, bool includechildren);
  static void Resume(pagewheel::engine::GameObject& target, std::string_view type);
  static void Resume(pagewheel::engine::GameObject& target, const char* type) { Resume(target, std::string_view(type)); }
  static void Resume(pagewheel::engine::GameObject& target, std::string_view type, bool includechildren);
  static void Resume();
  static void Resume(std::string_view type);
  static void Stop(pagewheel::engine::GameObject& target);
  static void Stop(pagewheel::engine::GameObject& target, bool includechildren);
  static void Stop(pagewheel::engine::GameObject& target, std::string_view type);
  static void Stop(pagewheel::engine::GameObject& target, const char* type) { Stop(target, std::string_view(type)); }
  static void Stop(pagewheel::engine::GameObject& target, std::string_view type, bool includechildren);
  static void StopByName(pagewheel::engine::GameObject& target, std::string_view name);
  static void StopByName(pagewheel::engine::GameObject& target, std::string_view name, bool includechildren);
  static void Stop();
  static void Stop(std::string_view type);
  static void StopByName(std::string_view name);
  static int Count();
  static int Count(std::string_view type);
  static int Count(pagewheel::engine::GameObject& target);
  static int Count(pagewheel::engine::GameObject& target, std::string_view type);

  // ---- Value tweens (value_tween.cpp) ----
  // Animates "from" to "to" (float, Vector2, Vector3 or Rect) and hands each value to "onupdate".
  static Handle ValueTo(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle ValueTo(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::ValueTo>(target, std::move(setValues));
  }

  // ---- Move tweens (move_tween.cpp) ----
  static Handle MoveTo(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 position, float time);
  static Handle MoveTo(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle MoveTo(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::MoveTo>(target, std::move(setValues));
  }
  static Handle MoveFrom(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 position, float time);
  static Handle MoveFrom(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle MoveFrom(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::MoveFrom>(target, std::move(setValues));
  }
  static Handle MoveAdd(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle MoveAdd(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle MoveAdd(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::MoveAdd>(target, std::move(setValues));
  }
  static Handle MoveBy(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle MoveBy(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle MoveBy(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::MoveBy>(target, std::move(setValues));
  }

  // ---- Scale tweens (scale_tween.cpp) ----
  static Handle ScaleTo(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 scale, float time);
  static Handle ScaleTo(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle ScaleTo(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::ScaleTo>(target, std::move(setValues));
  }
  static Handle ScaleFrom(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 scale, float time);
  static Handle ScaleFrom(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle ScaleFrom(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::ScaleFrom>(target, std::move(setValues));
  }
  static Handle ScaleAdd(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle ScaleAdd(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle ScaleAdd(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::ScaleAdd>(target, std::move(setValues));
  }
  static Handle ScaleBy(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle ScaleBy(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle ScaleBy(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::ScaleBy>(target, std::move(setValues));
  }

  // ---- Rotate tweens (rotate_tween.cpp) ----
  static Handle RotateTo(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 rotation, float time);
  static Handle RotateTo(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle RotateTo(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::RotateTo>(target, std::move(setValues));
  }
  static Handle RotateFrom(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 rotation, float time);
  static Handle RotateFrom(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle RotateFrom(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::RotateFrom>(target, std::move(setValues));
  }
  static Handle RotateAdd(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle RotateAdd(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle RotateAdd(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::RotateAdd>(target, std::move(setValues));
  }
  static Handle RotateBy(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle RotateBy(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle RotateBy(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::RotateBy>(target, std::move(setValues));
  }

  // ---- Look tweens (look_tween.cpp) ----
  static Handle LookTo(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 looktarget, float time);
  static Handle LookTo(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle LookTo(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::LookTo>(target, std::move(setValues));
  }
  static Handle LookFrom(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 looktarget, float time);
  static Handle LookFrom(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle LookFrom(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::LookFrom>(target, std::move(setValues));
  }

  // ---- Shake tweens (shake_tween.cpp) ----
  static Handle ShakePosition(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle ShakePosition(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle ShakePosition(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::ShakePosition>(target, std::move(setValues));
  }
  static Handle ShakeScale(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle ShakeScale(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle ShakeScale(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::ShakeScale>(target, std::move(setValues));
  }
  static Handle ShakeRotation(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle ShakeRotation(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle ShakeRotation(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::ShakeRotation>(target, std::move(setValues));
  }

  // ---- Punch tweens (punch_tween.cpp) ----
  static Handle PunchPosition(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle PunchPosition(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle PunchPosition(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::PunchPosition>(target, std::move(setValues));
  }
  static Handle PunchRotation(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle PunchRotation(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle PunchRotation(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::PunchRotation>(target, std::move(setValues));
  }
  static Handle PunchScale(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 amount, float time);
  static Handle PunchScale(pagewheel::engine::GameObject& target, const Table& setValues);
  static Handle PunchScale(pagewheel::engine::GameObject& target, Table&& setValues) {
    return LaunchHandedOver<&SliderTween::PunchScale>(target, std::move(setValues));
  }

  // ---- Spline paths (path_tween.cpp, cr_spline.cpp) ----
  static float PathLength(const std::vector<pagewheel::engine::Transform*>& path);
  static float PathLength(const std::vector<pagewheel::engine::Vector3>& path);
  static void PutOnPath(pagewheel::engine::GameObject& target, const std::vector<pagewheel::engine::Vector3>& path, float percent);
  static void PutOnPath(pagewheel::engine::Transform& target, const std::vector<pagewheel::engine::Vector3>& path, float percent);
  static void PutOnPath(pagewheel::engine::GameObject& target, const std::vector<pagewheel::engine::Transform*>& path, float percent);
  static void PutOnPath(pagewheel::engine::Transform& target, const std::vector<pagewheel::engine::Transform*>& path, float percent);
  static pagewheel::engine::Vector3 PointOnPath(const std::vector<pagewheel::engine::Transform*>& path, float percent);
  static pagewheel::engine::Vector3 PointOnPath(const std::vector<pagewheel::engine::Vector3>& path, float percent);

  // ---- Immediate follow updates (follow_updates.cpp) ----
  static float FloatUpdate(float currentValue, float targetValue, float speed);
  static pagewheel::engine::Vector2 Vector2Update(pagewheel::engine::Vector2 currentValue, pagewheel::engine::Vector2 targetValue, float speed);
  static pagewheel::engine::Vector3 Vector3Update(pagewheel::engine::Vector3 currentValue, pagewheel::engine::Vector3 targetValue, float speed);
  static pagewheel::engine::Rect RectUpdate(pagewheel::engine::Rect currentValue, pagewheel::engine::Rect targetValue, float speed);
  static void RotateUpdate(pagewheel::engine::GameObject& target, const Table& setValues);
  static void RotateUpdate(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 rotation, float time);
  static void ScaleUpdate(pagewheel::engine::GameObject& target, const Table& setValues);
  static void ScaleUpdate(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 scale, float time);
  static void MoveUpdate(pagewheel::engine::GameObject& target, const Table& setValues);
  static void MoveUpdate(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 position, float time);
  static void LookUpdate(pagewheel::engine::GameObject& target, const Table& setValues);
  static void LookUpdate(pagewheel::engine::GameObject& target, pagewheel::engine::Vector3 looktarget, float time);

  // ---- The tween component ----
  // The public fields (id, type, method, easeType, time, delay, loopType, isRunning, isPaused,
  // _name, preUpdate) are those of SliderTweenFields (tween_fields.h): they read and write the
  // tween's state.

  // The angle curve the rotation kinds use.
  static float clerp(float start, float end, float value) { return pagewheel::tween::easing::clerp(start, end, value); }

  // Ends this tween at once without its completion call (the slider stops its own moves so): it
  // takes no further step, its own table leaves the registry, and it is destroyed at the end of
  // the frame, as a stopped tween is; it ends as stopped by object.
  void Halt();

  // The handle that stands for this component's tween, as its launch returned it; the null handle
  // for a component that took no table. For tools that list the live tweens (the inspector).
  Handle tweenHandle() const;

  SliderTween();
  SliderTween(const SliderTween&) = delete;
  SliderTween& operator=(const SliderTween&) = delete;
  ~SliderTween() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void RunnableChanged() override;

 private:
  friend struct ::SliderTweenTestPeer;
  friend class pagewheel::tween::TweenSystem;
  friend struct pagewheel::tween::TweenState;
  friend struct pagewheel::tween::FieldAccess;
  friend class pagewheel::tween::Handle;
  friend struct pagewheel::tween::SequenceParts;
  friend class pagewheel::tween::Clock;

  // ---- Building tables (slider_tween.cpp) ----
  // Room a table is made with beyond its own entries: what every launch adds (id, target, type and
  // method) and the one entry a running tween writes ("onupdateparams" or "looktarget"), so a table
  // handed to a launch never moves its entries while the tween runs.
  static constexpr std::size_t kLaunchRoom = 5;
  // Marks a table as handed over when its holder is the only one, and gives it to the launch.
  static Table HandOver(Table&& table);
  template <Handle (*Launcher)(pagewheel::engine::GameObject&, const Table&)>
  static Handle LaunchHandedOver(pagewheel::engine::GameObject& target, Table&& setValues) {
    const Table handed = HandOver(std::move(setValues));
    return Launcher(target, handed);
  }
  static void ReportOddList();
  static void ReportKeyNotText(std::size_t position);
  static void ReportDuplicateKey(std::string_view key);
  static bool AddPairs(ArgumentTable&, std::size_t) { return true; }
  template <class Key, class Value, class... Rest>
  static bool AddPairs(ArgumentTable& table, std::size_t position, Key&& key, Value&& value, Rest&&... rest) {
    if constexpr (std::is_convertible_v<Key, std::string_view>) {
      const std::string_view text(key);
      if (!table.Add(text, std::forward<Value>(value))) {
        ReportDuplicateKey(text);
        return false;
      }
    } else {
      const BoxedValue boxed = pagewheel::tween::Box(std::forward<Key>(key));
      const auto* text = std::get_if<std::string>(&boxed);
      if (!text) {
        ReportKeyNotText(position);
        return false;
      }
      if (!table.Add(*text, std::forward<Value>(value))) {
        ReportDuplicateKey(*text);
        return false;
      }
    }
    return AddPairs(table, position + 2, std::forward<Rest>(rest)...);
  }

  // ---- The tween's state (slider_tween.cpp) ----
  // The state and record this component is a handle onto; null once the tween is gone (or before
  // the component was attached).
  pagewheel::tween::TweenState* State() const;
  pagewheel::tween::TweenRecord* Record() const;
  pagewheel::tween::TweenHandle handle_;
  // The world's tween system, which lives as long as the world, after every component in it.
  pagewheel::tween::TweenSystem* system_ = nullptr;

  // ---- Lifecycle (slider_tween.cpp) ----
  void RetrievesetValues();
  void GetEasingFunction();
  pagewheel::engine::Routine RunStart();
  pagewheel::engine::Routine TweenDelay();
  // Waits before the next run of a loop (its delay, or what a seek left of it), then starts it.
  pagewheel::engine::Routine TweenRestart(float wait);
  void TweenStart();
  void JumpToEndForReducedMotion();
  // "onupdate" resolved from the table (the step's own call when it no longer holds).
  void CallOnUpdate(pagewheel::tween::TweenState& state, pagewheel::tween::TweenRecord& record);
  void TweenComplete();
  void TweenLoop();
  void CallBack(std::string_view callbackKey);
  // A callback given as a callable (CallBack's part for those).
  void CallFunction(const pagewheel::tween::CallbackCache& cache, int slot, const ArgumentTable& table,
                    const pagewheel::tween::TweenState& state);
  void CallBack(std::string_view callbackKey, int slot, pagewheel::tween::TweenState& state,
                pagewheel::tween::TweenRecord& record);
  void ConflictCheck();
  // Ends the tween for the reason (the first reason given wins): its table leaves the registry, the
  // component is destroyed at the end of the frame, and the end is reported.
  void Dispose(EndReason reason);
  // Its world is being destroyed: it ends as destroyed, with its calls, and its table leaves.
  void EndWithWorld();
  // ---- Steering its time (slider_tween.cpp; Handle's Seek, Reverse and Restart) ----
  // Starts it now if it waits for its start or delay; false when that ended it.
  bool StartedForSteering();
  void SeekTo(float seconds, bool silent);
  void TurnRound();
  void RestartRun();
  void ResumeDelay();
  // A seek that lands in the wait after the run it has set the record in: that run ended
  // (completed only when the seek went forwards), then the rest of the wait.
  void SeekIntoWait(bool forwards, float waitLeft);
  // The time a delay is waited on: its clock's (ClockState::time) for a tween on a clock, else
  // scaled game time; and whether a wait of this length begun at delayStarted is over on it.
  float DelayClockTime() const;
  bool DelayOver(float length) const;
  // The pause of one component (control operations).
  void PauseTween();
  // The after-frame look update of one tween, and whether it takes part in that pass.
  void LookStep();
  void RefreshLookPass();
  // The table's change hook: the step looks at the table again before its next callback.
  static void TableChanged(void* tween, std::uint64_t version);
  // Another tween took the table's change hook and version over (tween_state.h, tableShared).
  void LoseTableHook();

  // ---- Kind helpers the tests reach (punch_tween.cpp, path_tween.cpp) ----
  // The punch curve: a decaying swing that is 0 at value 0 and 1.
  static float punch(float amplitude, float value);
  static std::vector<pagewheel::engine::Vector3> PathControlPointGenerator(const std::vector<pagewheel::engine::Vector3>& path);
  static pagewheel::engine::Vector3 Interp(const std::vector<pagewheel::engine::Vector3>& pts, float t);

  // ---- How the tween ended (slider_tween.cpp) ----
  // Records the reason the first time the tween ends; false when it had ended already, or never
  // had a table (a component that found none was never a tween, and reports nothing).
  bool MarkEnded(EndReason reason);
  // Tells the registry's end listeners, then calls "onend" with the reason.
  void ReportEnd();
};

#include "tween/typed_launch.h"
#include "tween/kinds/spring_launch.h"
#include "tween/front/sequence.h"
