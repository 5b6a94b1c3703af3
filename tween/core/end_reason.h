// Why a tween ended, as a value and as text, and the listeners the tween registry tells of every
// tween's end. Every tween that took an argument table ends exactly once, for exactly one reason:
// the first thing that ended it.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"

namespace pagewheel::tween {

enum class EndReason : std::int32_t {
  // The run reached its end and the tween does not loop.
  completed = 0,
  // Stop(target) or Stop(target, includechildren), or Halt() (the slider stopping its own move).
  stoppedByObject = 1,
  // Stop(target, type ...) or Stop(type).
  stoppedByKind = 2,
  // StopByName(...).
  stoppedByName = 3,
  // Stop(): every tween.
  stoppedAll = 4,
  // The conflict check ended it: a newer tween of its type and method on the same object replaced
  // it, or it was itself the newer one and identical to one already running.
  replaced = 5,
  // Its object was destroyed, or the tween component itself was (by other code, or after a
  // callback that was not text).
  destroyed = 6,
  // Kept for the value and its name: a tween whose table other code takes out of the registry
  // (TweenRegistry::Remove or clear) now runs on without an entry and ends for another reason.
  tableTakenAway = 7,
  // Its request could not be carried out (an unknown type and method, a look tween without a
  // look target, a path it cannot follow); an error line says why.
  unusable = 8,
};

// The reason as text: "completed", "stopped by object", "stopped by kind", "stopped by name",
// "stopped all", "replaced", "destroyed", "table taken away", "unusable"; "unknown" for a value
// out of range.
std::string_view EndReasonName(EndReason reason);

// What an "onend" method receives when the table also holds "onendparams": the reason together
// with the boxed parameters (as every other callback would receive them). Without "onendparams"
// the method receives the EndReason alone.
struct EndParams {
  EndReason reason = EndReason::completed;
  std::any params;
};

// Told of every tween's end: the tween's object (which may be on its way out), its id, the reason.
using EndListener = std::function<void(pagewheel::engine::ObjectHandle object, const std::string& id, EndReason reason)>;

class EndListeners;

// Keeps a listener subscribed while it lives; destroying (or resetting) it removes the listener.
class EndSubscription {
 public:
  EndSubscription() = default;
  EndSubscription(EndSubscription&& other) noexcept = default;
  EndSubscription& operator=(EndSubscription&& other) noexcept;
  EndSubscription(const EndSubscription&) = delete;
  EndSubscription& operator=(const EndSubscription&) = delete;
  ~EndSubscription() { reset(); }

  void reset();
  bool active() const { return !entry_.expired(); }

 private:
  friend class EndListeners;
  struct Entry;
  EndSubscription(EndListeners* owner, std::weak_ptr<Entry> entry) : owner_(owner), entry_(std::move(entry)) {}
  EndListeners* owner_ = nullptr;
  std::weak_ptr<Entry> entry_;
};

// The listeners of one registry, called in the order they subscribed. A listener may subscribe or
// unsubscribe listeners, and start or stop tweens, while it is being called.
class EndListeners {
 public:
  EndListeners() = default;
  EndListeners(const EndListeners&) = delete;
  EndListeners& operator=(const EndListeners&) = delete;

  [[nodiscard]] EndSubscription Add(EndListener listener);
  void Notify(pagewheel::engine::ObjectHandle object, const std::string& id, EndReason reason) const;
  std::size_t size() const { return entries_.size(); }

 private:
  friend class EndSubscription;
  void Remove(const EndSubscription::Entry* entry);
  std::vector<std::shared_ptr<EndSubscription::Entry>> entries_;
};

struct EndSubscription::Entry {
  EndListener listener;
};

}  // namespace pagewheel::tween
