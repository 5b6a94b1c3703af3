// The frame driver: loading a scene with its input, stepping it, and what its sliders did.
#include "player/session.h"

#include <cstdio>
#include <ostream>

#include "player/quoting.h"
#include "slider/slider_manager.h"

namespace engine = pagewheel::engine;

namespace player {

// Loads a scene into its own world, queues the scene's input and then the command line's, and
// steps the two together. Once the input is accepted, listeners are put on each slider found at
// that moment; they append to a shared list with frame -1, and Step fills in the frame after the
// world has stepped. TakeEvents hands that list over and empties it, and the formatting functions
// turn events and final states into text.
std::string FormatSliderEvent(const SliderEvent& event) {
  char line[256];
  // Pages counted from 1, as the page texts and the contact sheet show them.
  std::snprintf(line, sizeof line, "frame %5d  t=%7.3fs  %s  %s  page %d of %d", event.frame, event.time,
                event.slider.c_str(), event.event.c_str(), event.page + 1, event.pages);
  return line;
}

void WriteSliderEvents(const std::vector<SliderEvent>& events, std::ostream& out) {
  // Only neighbours are compared, by their formatted text. Three equal lines and then a different
  // one: same reaches 3, the line is written once with "(3 times in this frame)", and i moves on
  // by 3.
  for (std::size_t i = 0; i < events.size();) {
    const std::string line = FormatSliderEvent(events[i]);
    std::size_t same = 1;
    while (i + same < events.size() && FormatSliderEvent(events[i + same]) == line) ++same;
    out << line;
    if (same > 1) out << "  (" << same << " times in this frame)";
    out << "\n";
    i += same;
  }
}

std::string FormatSliderStatus(const SliderStatus& status) {
  return "end: " + status.slider + " on page " + std::to_string(status.page + 1) + " of " +
         std::to_string(status.pages);
}

Session::Session() : world_(std::make_unique<engine::World>()), events_(std::make_shared<std::vector<SliderEvent>>()) {}

Session::~Session() = default;

void KeepFile(std::vector<engine::KeptFile>& kept, const std::filesystem::path& file, std::string role) {
  if (const std::optional<engine::FileIdentity> identity = engine::IdentifyFile(file))
    kept.push_back({*identity, std::move(role)});
}

void Session::Keep(const std::filesystem::path& file, std::string role) { KeepFile(kept_, file, std::move(role)); }

bool Session::Load(const std::filesystem::path& scene, const std::vector<std::string>& commands, std::string& error) {
  // Kept before loading, so the scene is on the list even when the load fails.
  Keep(scene, "the scene being played");
  return Finish(LoadSceneFile(*world_, scene, pictures_), scene.string(), commands, error);
}

bool Session::LoadText(std::string_view text, std::string_view fileName, const std::filesystem::path& baseDirectory,
                       const std::vector<std::string>& commands, std::string& error) {
  return Finish(LoadSceneText(*world_, text, fileName, baseDirectory), fileName, commands, error);
}

bool Session::Finish(LoadResult result, std::string_view sceneName, const std::vector<std::string>& commands,
                     std::string& error) {
  if (!result.ok) {
    error = result.error;
    return false;
  }
  settings_ = result.settings;
  std::string problem;
  for (const InputEvent& event : settings_.input) {
    if (!script_.Add(event, &problem)) {
      error = std::string(sceneName) + ": input: " + problem;
      return false;
    }
  }
  for (const std::string& command : commands) {
    InputEvent event;
    if (!ParseInputCommand(command, event, problem)) {
      error = "command line: " + problem;
      return false;
    }
    // A click names its target, so it can be checked only now that the scene is loaded. The centre
    // is worked out just to show that there is one; the value is not used.
    if (event.kind == InputEvent::Kind::Click) {
      engine::GameObject* target = world_->Find(event.text);
      engine::Vector2 centre;
      if (!target || !ScreenCentre(*target, centre)) {
        error = "command line: input " + QuoteInput(command) + ": no UI object " + QuoteInput(event.text) + " in the scene";
        return false;
      }
    }
    if (!script_.Add(event, &problem)) {
      error = "command line: " + problem;
      return false;
    }
  }
  WatchSliders();
  return true;
}

void Session::WatchSliders() {
  for (Pagewheel::SliderManager* slider : world_->FindObjectsOfType<Pagewheel::SliderManager>()) {
    const engine::Ref<Pagewheel::SliderManager> ref(slider);
    const std::string path = ObjectPath(slider->gameObject());
    auto watch = [&](engine::Action& action, const char* name) {
      // The lambda shares ownership of the list and copies the path, so it needs nothing from the
      // Session itself. The Ref lets it notice a slider that is gone.
      action.AddListener([events = events_, ref, path, name] {
        const Pagewheel::SliderManager* s = ref.get();
        if (!s) return;
        // The session stamps the frame once the step is over.
        events->push_back({-1, engine::World::Current().clock().time, path, name, s->currentSliderNumber,
                           s->sliderPagesCount});
      });
    };
    watch(slider->OnStartSliding, "OnStartSliding");
    watch(slider->OnEndSliding, "OnEndSliding");
    watch(slider->OnSliderFirstSlide, "OnSliderFirstSlide");
    watch(slider->OnSliderLastSlide, "OnSliderLastSlide");
  }
}

void Session::Step(float frameTime) {
  // Input is applied with the clock as it stands before the step, and the typed text is copied
  // before World::Step runs.
  script_.Apply(*world_, frame_, world_->clock().time);
  typedLastFrame_ = world_->input().typed;
  world_->Step(frameTime);
  // A negative frame means not stamped yet; events left from earlier frames keep their number.
  for (SliderEvent& event : *events_)
    if (event.frame < 0) event.frame = frame_;
  ++frame_;
}

int Session::LoggedErrors() const { return world_->log().Count(engine::LogType::Error); }

std::vector<SliderEvent> Session::TakeEvents() {
  std::vector<SliderEvent> taken;
  // Swapping empties the vector but leaves the same one in place. The listeners hold that vector,
  // so a new one in events_ would no longer receive their events.
  taken.swap(*events_);
  return taken;
}

std::vector<SliderStatus> Session::Sliders() const {
  std::vector<SliderStatus> sliders;
  for (const Pagewheel::SliderManager* slider : world_->FindObjectsOfType<Pagewheel::SliderManager>())
    sliders.push_back({ObjectPath(slider->gameObject()), slider->currentSliderNumber, slider->sliderPagesCount});
  return sliders;
}

bool Session::Open(const std::filesystem::path& scene, const std::vector<std::string>& commands,
                   const std::optional<std::filesystem::path>& prefsFile, std::ostream& err) {
  if (prefsFile) {
    // A preferences file that does not exist yet is still set on the world, but KeepFile leaves it
    // off the list.
    world_->SetPrefsFile(*prefsFile);
    Keep(*prefsFile, "the preferences file");
  }
  std::string error;
  if (Load(scene, commands, error)) return true;
  err << "player: " << error << "\n";
  return false;
}

}  // namespace player
