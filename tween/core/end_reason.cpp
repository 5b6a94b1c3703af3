// End reasons as text, and the registry's end listeners.
#include "tween/core/end_reason.h"

#include <array>

namespace engine = pagewheel::engine;

namespace pagewheel::tween {

namespace {

constexpr std::array<std::string_view, 9> kEndReasonNames = {
    "completed", "stopped by object", "stopped by kind",  "stopped by name", "stopped all",
    "replaced",  "destroyed",         "table taken away", "unusable",
};

}  // namespace

std::string_view EndReasonName(EndReason reason) {
  const auto index = static_cast<std::size_t>(reason);
  return index < kEndReasonNames.size() ? kEndReasonNames[index] : std::string_view("unknown");
}

EndSubscription& EndSubscription::operator=(EndSubscription&& other) noexcept {
  if (this != &other) {
    reset();
    owner_ = other.owner_;
    entry_ = std::move(other.entry_);
    other.owner_ = nullptr;
  }
  return *this;
}

void EndSubscription::reset() {
  // An expired entry means the listeners are gone (or already removed it): nothing to do.
  if (const std::shared_ptr<Entry> entry = entry_.lock()) owner_->Remove(entry.get());
  entry_.reset();
  owner_ = nullptr;
}

EndSubscription EndListeners::Add(EndListener listener) {
  auto entry = std::make_shared<EndSubscription::Entry>();
  entry->listener = std::move(listener);
  entries_.push_back(entry);
  return EndSubscription(this, entry);
}

void EndListeners::Remove(const EndSubscription::Entry* entry) {
  std::erase_if(entries_, [&](const auto& held) { return held.get() == entry; });
}

void EndListeners::Notify(engine::ObjectHandle object, const std::string& id, EndReason reason) const {
  if (entries_.empty()) return;
  // A snapshot of weak references: listeners may subscribe or unsubscribe while they are called;
  // one removed meanwhile has expired and is skipped, one added meanwhile waits for the next end.
  const std::vector<std::weak_ptr<EndSubscription::Entry>> snapshot(entries_.begin(), entries_.end());
  for (const auto& weak : snapshot) {
    // Held for the call: a listener may unsubscribe itself while it runs.
    if (const std::shared_ptr<EndSubscription::Entry> entry = weak.lock(); entry && entry->listener)
      entry->listener(object, id, reason);
  }
}

}  // namespace pagewheel::tween
