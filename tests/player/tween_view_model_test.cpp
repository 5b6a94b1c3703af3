// The inspector's snapshot, headless: a small scene with an automatic slider, a couple of tweens
// and a sequence, stepped frame by frame, and what the snapshot (and its JSON) says of them.
#include "player/tween_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "nlohmann/json.hpp"
#include "player/session.h"

namespace {

namespace engine = pagewheel::engine;
using player::InspectedTween;
using player::Inspector;
using player::InspectorSnapshot;

// Sixty steps make one second, so the times below convert to frames: a tween of 2 seconds is half
// done after Step(60), and one of 0.1 seconds spans six frames.
constexpr float kFrame = 1.0f / 60.0f;

// Three pages that change by themselves every half second, and two boxes for tweens of our own.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Pages", "children": [{"name": "One"}, {"name": "Two"}, {"name": "Three"}]},
    {"name": "Slider", "components": [{"type": "SliderManager", "sliderParent": "Pages", "speed": 60,
      "sliderMoveRange": [10, 0, 0], "controlType": "Automatically", "automaticType": "Increase",
      "automaticTimeToChangeSlide": [0.5, 0.5]}]},
    {"name": "Box"},
    {"name": "Card"}
  ]
})";

// Each test gets a fresh session with the scene loaded and an inspector watching its world. A test
// starts tweens between calls of Step, then reads copies of the state through Snapshot. Tests call
// Step(1) before adding their own tweens, so frame 0 is already spent and the next step is frame
// 1.
class InspectorModel : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test looks up objects in
    // a scene that did not load.
    ASSERT_TRUE(session.LoadText(kScene, "inspected.json", ".", {}, error)) << error;
  }
  // The path must name an object of the loaded scene, because the result of Find is dereferenced
  // without a check.
  engine::GameObject& Object(const char* path) { return *session.world().Find(path); }
  // The session's counter has already moved on when its Step returns, so the frame just played is
  // frame() - 1. Observing after each single frame, not once after the loop, is what lets an end
  // carry the frame it was seen in.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      session.Step(kFrame);
      inspector.Observe(session.frame() - 1);
    }
  }
  // Returns the first match, or null if there is none. The pointer leads into the snapshot passed
  // in, so that snapshot must outlive it; with a temporary one it may be followed only within the
  // same full expression.
  const InspectedTween* Tween(const InspectorSnapshot& snapshot, const std::string& object, const std::string& kind) {
    for (const InspectedTween& tween : snapshot.tweens)
      if (tween.object == object && tween.kind == kind) return &tween;
    return nullptr;
  }

  // The order of these two matters: the inspector is built from the session's world, so the
  // session must be constructed first and destroyed last.
  player::Session session;
  Inspector inspector{session.world()};
};

TEST_F(InspectorModel, LiveTweensShowTheirObjectKindClockProgressAndTimeLeft) {
  Step(1);
  SliderTween::MoveTo(Object("Box"), SliderTween::Set("position", engine::Vector3(4, 0, 0), "time", 2.0f,
                                                      "easetype", SliderTween::EaseType::linear));
  SliderTween::ScaleTo(Object("Box"), SliderTween::Set("scale", engine::Vector3(2, 2, 2), "time", 1.0f, "delay", 1.0f,
                                                       "name", "grow"));
  // Frames 1 to 60 pass, one second: half of the 2 second move, while the scale tween is still
  // within its delay. The tolerances of 0.02 in progress and 0.04 seconds are the same slack for a
  // 2 second tween, a little over two frames.
  Step(60);
  const InspectorSnapshot snapshot = inspector.Snapshot();
  EXPECT_EQ(snapshot.frame, 60);
  const InspectedTween* move = Tween(snapshot, "Box", "moveto");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->clock, "world");
  EXPECT_EQ(move->loop, "none");
  EXPECT_FALSE(move->waiting);
  EXPECT_NEAR(move->progress, 0.5f, 0.02f);
  EXPECT_NEAR(move->timeLeft, 1.0f, 0.04f);
  const InspectedTween* scale = Tween(snapshot, "Box", "scaleto");
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->name, "grow");
  EXPECT_TRUE(scale->waiting) << "its delay of a second has not passed";
  // The delay is not counted in the time left: a waiting tween shows its full run of one second.
  EXPECT_FLOAT_EQ(scale->timeLeft, 1.0f);
  EXPECT_EQ(scale->progress, 0.0f);

  // Paused from the panel: the snapshot says so and its progress holds.
  Inspector::TogglePause(move->handle, false);
  // Half a second would add 0.25 to the progress of a 2 second move if the pause did not hold, far
  // beyond the tolerance below.
  Step(30);
  const InspectorSnapshot later = inspector.Snapshot();
  const InspectedTween* held = Tween(later, "Box", "moveto");
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->paused);
  EXPECT_NEAR(held->progress, move->progress, 1e-6f);
  // Passing true resumes the tween, just as passing false paused it above.
  Inspector::TogglePause(held->handle, true);
  Step(1);
  EXPECT_FALSE(Tween(inspector.Snapshot(), "Box", "moveto")->paused);

  // A tween on a clock of its own shows the clock's scale, or that it is paused.
  SliderTween::Clock game = SliderTween::Clock::Make(session.world());
  SliderTween::Move(Object("Card")).To({0, 3, 0}).Time(2).OnClock(game).Start();
  game.SetTimeScale(0.5f);
  Step(1);
  ASSERT_NE(Tween(inspector.Snapshot(), "Card", "moveto"), nullptr);
  EXPECT_EQ(Tween(inspector.Snapshot(), "Card", "moveto")->clock, "clock x0.50");
  // No step follows the pause: the snapshot reads the clock's state when it is taken, not when a
  // frame was last observed.
  game.Pause();
  EXPECT_EQ(Tween(inspector.Snapshot(), "Card", "moveto")->clock, "clock paused");
}

TEST_F(InspectorModel, EndReasonsArriveNewestFirstWithTheirFrame) {
  Step(1);
  SliderTween::MoveTo(Object("Box"), SliderTween::Set("position", engine::Vector3(1, 0, 0), "time", 0.1f));
  SliderTween::RotateTo(Object("Card"), SliderTween::Set("rotation", engine::Vector3(0, 0, 90), "time", 5.0f));
  Step(10);
  // The stop falls between frames 10 and 11, so its end is reported with frame 11, the next one
  // observed. The 0.1 second move ended by itself in frame 7, and newest first puts Card ahead of
  // Box.
  SliderTween::Stop(Object("Card"));
  Step(1);
  const InspectorSnapshot snapshot = inspector.Snapshot();
  std::vector<std::string> ours;
  // Ends of the slider's own tweens may be in the list too, so only those of the two boxes are
  // compared.
  for (const player::InspectedEnd& end : snapshot.ends)
    if (end.object == "Box" || end.object == "Card")
      ours.push_back(end.object + " " + end.kind + " " + end.reason + " @" + std::to_string(end.frame));
  EXPECT_EQ(ours, (std::vector<std::string>{"Card rotateto stopped by object @11", "Box moveto completed @7"}));
  EXPECT_EQ(Tween(snapshot, "Card", "rotateto"), nullptr) << "an ended tween is no longer listed";
}

TEST_F(InspectorModel, OnlyTheLatestEndsAreKept) {
  Step(1);
  // Each round yields one end: the first step runs the tween, which is far too long to complete in
  // a frame, and the second lets the inspector observe the stop. Three rounds more than the limit
  // make the list overflow.
  for (std::size_t i = 0; i < Inspector::kEndsKept + 3; ++i) {
    SliderTween::MoveTo(Object("Box"), SliderTween::Set("position", engine::Vector3(static_cast<float>(i), 0, 0),
                                                        "time", 1.0f));
    Step(1);
    SliderTween::Stop(Object("Box"));
    Step(1);
  }
  EXPECT_EQ(inspector.Snapshot().ends.size(), Inspector::kEndsKept);
}

TEST_F(InspectorModel, ASequenceIsATimelineOfItsParts) {
  Step(1);
  SliderTween::Sequence(Object("Card"))
      .Append(SliderTween::Move(Object("Box")).To({4, 0, 0}).Time(0.5f))
      .Append(SliderTween::Scale(Object("Card")).To({2, 2, 2}).Time(1.0f))
      .AppendCallback([] {})
      .Start();
  // 45 frames are 0.75 seconds. The move fills 0 to 0.5, the scale 0.5 to 1.5, and the callback
  // sits at 1.5 with no length, which makes the cycle 1.5. The scale is thus (0.75 - 0.5) / 1.0 =
  // 0.25 done.
  Step(45);
  const InspectorSnapshot snapshot = inspector.Snapshot();
  ASSERT_EQ(snapshot.sequences.size(), 1u);
  const player::InspectedSequence& sequence = snapshot.sequences[0];
  EXPECT_EQ(sequence.object, "Card");
  EXPECT_FLOAT_EQ(sequence.cycle, 1.5f);
  EXPECT_NEAR(sequence.position, 0.75f, 0.02f);
  EXPECT_EQ(sequence.runs, 1);
  ASSERT_EQ(sequence.parts.size(), 3u);
  struct Row {
    std::string object, kind;
    float at, length;
    player::InspectedPart::Place place;
  };
  using Place = player::InspectedPart::Place;
  // The place tells where the timeline stands relative to the part: after the move, inside the
  // scale, before the callback. A callback has no object, so its name is empty.
  const Row rows[] = {{"Box", "moveto", 0.0f, 0.5f, Place::after},
                      {"Card", "scaleto", 0.5f, 1.0f, Place::inside},
                      {"", "callback", 1.5f, 0.0f, Place::before}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("part " + std::to_string(i));
    EXPECT_EQ(sequence.parts[i].object, rows[i].object);
    EXPECT_EQ(sequence.parts[i].kind, rows[i].kind);
    EXPECT_FLOAT_EQ(sequence.parts[i].at, rows[i].at);
    EXPECT_FLOAT_EQ(sequence.parts[i].length, rows[i].length);
    EXPECT_EQ(sequence.parts[i].place, rows[i].place);
  }
  EXPECT_NEAR(sequence.parts[1].progress, 0.25f, 0.02f);
  const InspectedTween* part = Tween(snapshot, "Card", "scaleto");
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->inSequence);
  const InspectedTween* done = Tween(snapshot, "Box", "moveto");
  ASSERT_NE(done, nullptr) << "a part the timeline has passed lives as long as its sequence";
  EXPECT_FALSE(done->waiting) << "it waits for no delay of its own";
  EXPECT_FLOAT_EQ(done->progress, 1.0f);
  // The sequence itself is also listed as a tween on its owner. Card therefore has two entries
  // here, told apart by their kind.
  const InspectedTween* whole = Tween(snapshot, "Card", "sequenceparts");
  ASSERT_NE(whole, nullptr);
  EXPECT_FALSE(whole->inSequence);

  // Paused as a whole: its timeline stands still.
  Inspector::TogglePause(sequence.handle, false);
  Step(20);
  const InspectorSnapshot paused = inspector.Snapshot();
  ASSERT_EQ(paused.sequences.size(), 1u);
  EXPECT_TRUE(paused.sequences[0].paused);
  EXPECT_FLOAT_EQ(paused.sequences[0].position, sequence.position);
  // Scrubbed while paused: it stands at the place asked for.
  EXPECT_TRUE(Inspector::Scrub(paused.sequences[0], 0.25f));
  Step(1);
  ASSERT_EQ(inspector.Snapshot().sequences.size(), 1u);
  // The position is in seconds, not a share of the cycle: a quarter of 1.5 would be 0.375. The
  // tolerance is well below one frame, so a timeline that ran on during the step would fail.
  EXPECT_NEAR(inspector.Snapshot().sequences[0].position, 0.25f, 1e-4f);
}

TEST_F(InspectorModel, TheSliderShowsItsPageMoveAndTimer) {
  // Start-up places the first page; the automatic wait begins once that is done.
  Step(20);
  InspectorSnapshot snapshot = inspector.Snapshot();
  ASSERT_EQ(snapshot.sliders.size(), 1u);
  EXPECT_EQ(snapshot.sliders[0].object, "Slider");
  EXPECT_EQ(snapshot.sliders[0].page, 0);
  EXPECT_EQ(snapshot.sliders[0].pages, 3);
  EXPECT_EQ(snapshot.sliders[0].control, "Automatically");
  EXPECT_TRUE(snapshot.sliders[0].automatic);
  // The scene gives 0.5 as both ends of the waiting range, so the wait is fixed. The 20 frames
  // played are a third of a second, which leaves the timer short of it.
  EXPECT_FLOAT_EQ(snapshot.sliders[0].waitShortest, 0.5f);
  EXPECT_FALSE(snapshot.sliders[0].sliding);
  EXPECT_GT(snapshot.sliders[0].waited, 0.0f);
  EXPECT_LT(snapshot.sliders[0].waited, 0.5f);
  // The wait runs out and a page move starts: the move is the page move tween on the parent.
  for (int i = 0; i < 60 && !inspector.Snapshot().sliders[0].sliding; ++i) Step(1);
  // The loop stops at the first snapshot that shows sliding, or after a second at the latest;
  // three more frames give the move some progress to measure.
  Step(3);
  snapshot = inspector.Snapshot();
  EXPECT_TRUE(snapshot.sliders[0].sliding);
  EXPECT_EQ(snapshot.sliders[0].page, 1);
  EXPECT_GT(snapshot.sliders[0].moveProgress, 0.0f);
  EXPECT_GT(snapshot.sliders[0].moveTimeLeft, 0.0f);
  EXPECT_FLOAT_EQ(snapshot.sliders[0].waited, 0.0f) << "the wait starts again with the move";
  EXPECT_NE(Tween(snapshot, "Pages", "moveto"), nullptr);
}

TEST_F(InspectorModel, TheJsonCarriesTheSameSnapshot) {
  Step(1);
  SliderTween::MoveTo(Object("Box"), SliderTween::Set("position", engine::Vector3(4, 0, 0), "time", 2.0f));
  SliderTween::Sequence(Object("Card")).Append(SliderTween::Move(Object("Card")).To({1, 0, 0}).Time(0.5f))
      .Loop(SliderTween::LoopType::loop).Start();
  Step(10);
  const nlohmann::json json = nlohmann::json::parse(player::InspectorJson(inspector.Snapshot()));
  EXPECT_EQ(json["frame"], 10);
  // The document is const, so reading a key with [] requires that the key exists; a renamed field
  // has to be changed here as well.
  const auto& tweens = json["tweens"];
  const auto box = std::find_if(tweens.begin(), tweens.end(), [](const auto& t) { return t["object"] == "Box"; });
  ASSERT_NE(box, tweens.end());
  EXPECT_EQ((*box)["kind"], "moveto");
  EXPECT_EQ((*box)["clock"], "world");
  EXPECT_GT((*box)["progress"].get<float>(), 0.0f);
  ASSERT_EQ(json["sequences"].size(), 1u);
  EXPECT_EQ(json["sequences"][0]["runs"], 0) << "a timeline looping for ever";
  EXPECT_EQ(json["sliders"][0]["object"], "Slider");
}

}  // namespace
