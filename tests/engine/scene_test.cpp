// Scene objects, transforms, components and their hooks, destruction and calls by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <typeinfo>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/slab.h"

using namespace pagewheel::engine;

namespace {
// Builds small scenes in a fresh world for each test, steps frames and checks what is left. Helper
// behaviours write their hooks into a trace owned by the test, or count them, so that one
// comparison shows both which hooks ran and in what order. Transforms are checked against
// positions and angles worked out by hand. Handles show whether an object is still alive, and the
// world's log shows what was reported.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Records its hooks in one shared trace.
class Tracer : public Behaviour {
 public:
  explicit Tracer(std::string tag, std::vector<std::string>* trace) : tag_(std::move(tag)), trace_(trace) {}
  void Ping() { trace_->push_back(tag_ + ".Ping"); }
  // Takes the box itself, so a call without an argument can be told from one with a number and is
  // written as a dash. A box holding something other than an int would make the cast throw.
  void Echo(const std::any& a) { trace_->push_back(tag_ + ".Echo:" + (a.has_value() ? std::to_string(std::any_cast<int>(a)) : "-")); }
  std::span<const MessageMethod> Messages() const override { return kMessages; }

 protected:
  void Awake() override { trace_->push_back(tag_ + ".Awake"); }
  void Start() override { trace_->push_back(tag_ + ".Start"); }
  void Update() override { trace_->push_back(tag_ + ".Update"); }
  void LateUpdate() override { trace_->push_back(tag_ + ".LateUpdate"); }
  void OnEnable() override { trace_->push_back(tag_ + ".OnEnable"); }
  void OnDisable() override { trace_->push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { trace_->push_back(tag_ + ".OnDestroy"); }

 private:
  // The order matters: the test of unboxed calls takes Ping as entry 0 and Echo as entry 1.
  static constexpr MessageMethod kMessages[] = {Message<&Tracer::Ping>("Ping"), Message<&Tracer::Echo>("Echo")};
  std::string tag_;
  // Not owned. Several tracers may share one trace, which keeps the order of hooks between
  // components.
  std::vector<std::string>* trace_;
};

class SceneTest : public ::testing::Test {
 protected:
  // Entries are still recorded with the echo off, and tests below count them.
  SceneTest() { world.log().SetEcho(false); }
  World world;
  std::vector<std::string> trace;
};
}  // namespace

TEST_F(SceneTest, WorldAndLocalValuesUnderATurnedScaledParent) {
  GameObject& parent = world.CreateGameObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = world.CreateGameObject("child");
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({0, 0, 1});
  // Local +Z of a parent turned 90 about Y is world +X, doubled by the scale.
  ExpectNear(child.transform().position(), {12, 0, 0});
  // The world offset from the parent is (0, 4, 0). The parent's turn about Y leaves up alone and
  // its scale halves the length, which gives a local (0, 2, 0).
  child.transform().SetPosition({10, 4, 0});
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  // To face world yaw 0 under a parent at 90, the child needs a local yaw of -90, which reads back
  // as 270.
  child.transform().SetEulerAngles({0, 0, 0});
  ExpectNear(child.transform().localEulerAngles(), {0, 270, 0});
}

TEST_F(SceneTest, SetParentKeepsWorldPositionOrLocal) {
  GameObject& parent = world.CreateGameObject("parent");
  parent.transform().SetPosition({5, 5, 5});
  parent.transform().SetEulerAngles({0, 0, 90});
  GameObject& a = world.CreateGameObject("a");
  a.transform().SetPosition({1, 2, 3});
  // With true, the world position stays and the local values are worked out anew.
  a.transform().SetParent(&parent.transform(), true);
  ExpectNear(a.transform().position(), {1, 2, 3});
  GameObject& b = world.CreateGameObject("b");
  b.transform().SetPosition({1, 0, 0});
  // With false, the local (1, 0, 0) stays and takes on the parent's frame: turned 90 about Z it
  // becomes (0, 1, 0), and adding (5, 5, 5) gives (5, 6, 5).
  b.transform().SetParent(&parent.transform(), false);
  ExpectNear(b.transform().localPosition(), {1, 0, 0});
  ExpectNear(b.transform().position(), {5, 6, 5});
  EXPECT_EQ(parent.transform().childCount(), 2);
  // Children are kept in the order they were attached, so b comes second.
  EXPECT_EQ(parent.transform().GetChild(1), &b.transform());
  EXPECT_EQ(world.Find("parent/b"), &b);
}

TEST_F(SceneTest, TranslateAndRotateInOwnOrWorldAxes) {
  GameObject& o = world.CreateGameObject();
  o.transform().SetEulerAngles({0, 90, 0});
  // After the turn about Y the object's own forward is world +X, so the same vector moves it
  // differently in the two spaces.
  o.transform().Translate({0, 0, 1}, Space::Self);
  ExpectNear(o.transform().position(), {1, 0, 0});
  o.transform().Translate({0, 0, 1}, Space::World);
  ExpectNear(o.transform().position(), {1, 0, 1});
  // About its own X axis the object pitches down, whatever its yaw.
  o.transform().Rotate({90, 0, 0}, Space::Self);
  ExpectNear(o.transform().forward(), {0, -1, 0});
  GameObject& p = world.CreateGameObject();
  p.transform().SetEulerAngles({0, 90, 0});
  // The same angles about world X leave forward alone, because it already lies along that axis; up
  // swings round to +Z instead.
  p.transform().Rotate({90, 0, 0}, Space::World);
  ExpectNear(p.transform().forward(), {1, 0, 0});
  ExpectNear(p.transform().up(), {0, 0, 1});
  p.transform().LookAt({0, 0, 10});
  ExpectNear(p.transform().forward(), {0, 0, 1});
}

TEST_F(SceneTest, HooksRunInFrameOrderAndStartComesFirst) {
  GameObject& o = world.CreateGameObject();
  o.AddComponent<Tracer>("t", &trace);
  // Awake and OnEnable have already run when AddComponent returns; Start waits for the first
  // frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
  trace.clear();
  world.Step(1.0f / 60);
  world.Step(1.0f / 60);
  // Start comes once, ahead of the first Update, and isn't repeated in the second frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"t.Start", "t.Update", "t.LateUpdate", "t.Update", "t.LateUpdate"}));
}

TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrame) {
  GameObject& o = world.CreateGameObject("doomed");
  GameObject& child = world.CreateGameObject("child");
  child.transform().SetParent(&o.transform());
  auto& tracer = o.AddComponent<Tracer>("t", &trace);
  const ObjectHandle handle = o.handle();
  const ObjectHandle childHandle = child.handle();
  const Ref<Tracer> ref(&tracer);
  // Only the parent is named here, but the child goes with it, as its handle shows below.
  world.Destroy(o);
  // Still answers until the frame ends.
  EXPECT_EQ(handle.get(), &o);
  EXPECT_EQ(o.name(), "doomed");
  EXPECT_TRUE(ref.alive());
  world.Step(1.0f / 60);
  EXPECT_FALSE(handle.alive());
  EXPECT_FALSE(childHandle.alive());
  EXPECT_FALSE(ref.alive());
  // Destroyed before its first frame: it never starts.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "t.Start"), 0);
  EXPECT_EQ(world.Find("doomed"), nullptr);
  // A handle made in another world never resolves here.
  World other;
  EXPECT_EQ(handle.get(), nullptr);
}

// Answers its own start by attaching a successor and leaving, like a listener that answers every
// start with another request: a chain of starts raised by starts that never ends by itself.
class Relay : public Behaviour {
 public:
  explicit Relay(int* starts) : starts_(starts) {}

 protected:
  void Start() override {
    ++*starts_;
    // The successor shares the same counter, so the total covers the whole chain.
    gameObject().AddComponent<Relay>(starts_);
    // Destruction waits for the end of the frame, so this object is still whole while its Start
    // finishes.
    Destroy(*this);
  }

 private:
  int* starts_;
};

TEST_F(SceneTest, StartsRaisedByStartsAreBoundedPerFrameAndTheRestWaitForTheNext) {
  // Kept so that the last part of the test can run with the bound a new world has.
  const int defaultBound = world.maxStartsRaisedByStarts;
  world.maxStartsRaisedByStarts = 50;
  GameObject& o = world.CreateGameObject("relay");
  int starts = 0;
  o.AddComponent<Relay>(&starts);
  world.Step(1.0f / 60);
  EXPECT_EQ(starts, 51) << "the first start and fifty raised by starts";
  EXPECT_EQ(world.log().Count(LogType::Error, "Relay on 'relay'"), 1);
  // Each frame starts the one relay left waiting and then fifty more, 51 in all. With the first
  // frame that makes 21 frames of 51.
  for (int frame = 0; frame < 20; ++frame) world.Step(1.0f / 60);
  EXPECT_EQ(starts, 21 * 51) << "each frame goes on where the last one stopped";
  EXPECT_EQ(world.log().Count(LogType::Error), 1) << "reported once";
  // The relays that started are gone by the end of the frame, and only the successor that hasn't
  // started remains.
  EXPECT_EQ(o.GetComponents<Relay>().size(), 1u) << "nothing piles up";

  // The default bound lets a frame end too.
  world.maxStartsRaisedByStarts = defaultBound;
  world.Step(1.0f / 60);
  // The exact default isn't pinned: it must let more than a hundred starts through, and the step
  // must return.
  EXPECT_GT(starts, 21 * 51 + 100);
}

// Counts its physics steps.
class PhysicsCounter : public Behaviour {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

TEST_F(SceneTest, TimeScaleRefusesNonFiniteAndNegativeValues) {
  // Set first so that a refused value can be seen to leave the last good one in place, not reset
  // it.
  Time::SetTimeScale(2);
  // The tiny -1e-30 shows that the limit is exactly zero, with no tolerance below it.
  for (float scale : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN(), -1.0f, -1e-30f}) {
    world.log().Clear();
    Time::SetTimeScale(scale);
    EXPECT_EQ(Time::timeScale(), 2) << scale;
    EXPECT_EQ(world.log().Count(LogType::Error, "time scale"), 1) << scale;
  }
  world.log().Clear();
  Time::SetTimeScale(-1.5f);
  EXPECT_EQ(world.log().Count(LogType::Error, "Time Error : SetTimeScale was given -1.5; the time scale must be a "
                                              "finite number of at least 0, and stays 2"),
            1);
  world.log().Clear();
  // Zero is allowed and there is no upper limit on finite values, which is why the physics needs a
  // bound of its own.
  for (float scale : {0.0f, 0.5f, 1e17f}) {
    Time::SetTimeScale(scale);
    EXPECT_EQ(Time::timeScale(), scale);
  }
  EXPECT_TRUE(world.log().entries().empty());
}

// However much scaled time a frame brings, its physics covers at most the maximum frame time.
TEST_F(SceneTest, PhysicsStepsOfOneFrameAreBoundedByTheMaximumFrameTime) {
  auto& counter = world.CreateGameObject().AddComponent<PhysicsCounter>();
  // One second of frames at 0.02 s a step owes 50 steps.
  world.StepFrames(60, 1.0f / 60);
  EXPECT_EQ(counter.steps, 50) << "ordinary frames owe all their steps";

  // The bound has to hold for scaled time: the frame itself is short, but the scale makes it
  // enormous.
  Time::SetTimeScale(1e17f);
  counter.steps = 0;
  world.Step(1.0f / 60);
  // 1/3 s divided by 0.02 s is 16.7, and only whole steps run.
  EXPECT_EQ(counter.steps, 16) << "1/3 s of 0.02 s steps";
  Time::SetTimeScale(1);
  counter.steps = 0;
  world.Step(10.0f);
  EXPECT_EQ(counter.steps, 16);

  world.clock().maximumDeltaTime = 0.1f;
  counter.steps = 0;
  world.Step(10.0f);
  // The lowered maximum is used at once: 0.1 s holds five steps of 0.02 s.
  EXPECT_EQ(counter.steps, 5);
  counter.steps = 0;
  // Had the time cut from the long frames been saved up, these frames would run more than 50
  // steps.
  world.StepFrames(60, 1.0f / 60);
  EXPECT_EQ(counter.steps, 50) << "no debt carried over from the long frames";
}

TEST_F(SceneTest, DisabledComponentGetsNoHooksAndEnableRunsOnEnable) {
  GameObject& o = world.CreateGameObject();
  auto& t = o.AddComponent<Tracer>("t", &trace);
  world.Step(1.0f / 60);
  trace.clear();
  t.SetEnabled(false);
  // This frame must add nothing to the trace while the component is disabled.
  world.Step(1.0f / 60);
  // Enabling again runs OnEnable but not a second Start.
  t.SetEnabled(true);
  world.Step(1.0f / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"t.OnDisable", "t.OnEnable", "t.Update", "t.LateUpdate"}));
  trace.clear();
  // Deactivating the object reaches its components as OnDisable, though the component's own
  // enabled flag wasn't touched.
  o.SetActive(false);
  world.Step(1.0f / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"t.OnDisable"}));
}

// Steps only in the passes it asks for; on its first Update it makes a sibling and destroys a
// neighbour, to show what a pass does with behaviours that come and go during it.
class PassUser : public Behaviour {
 public:
  PassUser(std::string tag, std::vector<std::string>* trace, unsigned hooks) : tag_(std::move(tag)), trace_(trace) {
    // Chosen during construction, so the behaviour asks for its passes before its first frame.
    SetHooks(hooks);
  }
  std::function<void()> onFirstUpdate;

 protected:
  void Update() override {
    trace_->push_back(tag_ + ".Update");
    // The callback is taken out of the member before it is called, so it runs once only and later
    // Updates find it empty.
    if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)();
  }
  void FixedUpdate() override { trace_->push_back(tag_ + ".FixedUpdate"); }
  void LateUpdate() override { trace_->push_back(tag_ + ".LateUpdate"); }

 private:
  std::string tag_;
  std::vector<std::string>* trace_;
};

TEST_F(SceneTest, EachPassVisitsOnlyTheBehavioursThatAskForIt) {
  // Makes a physics step as long as a frame, so that each frame below owes exactly one.
  world.clock().fixedDeltaTime = 1.0f / 60;
  GameObject& o = world.CreateGameObject();
  auto& first = o.AddComponent<PassUser>("a", &trace, Behaviour::kUpdate);
  o.AddComponent<PassUser>("physics", &trace, Behaviour::kFixedUpdate);
  auto& doomed = o.AddComponent<PassUser>("doomed", &trace, Behaviour::kUpdate | Behaviour::kLateUpdate);
  // Captures the test's locals by reference, which works because it runs inside the Step below,
  // while they still exist.
  first.onFirstUpdate = [&] {
    o.AddComponent<PassUser>("late", &trace, Behaviour::kUpdate);
    Destroy(doomed);
  };
  world.Step(1.0f / 60);
  // The one destroyed during the pass still answers for the rest of the frame; the one made during
  // it waits for the next frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"physics.FixedUpdate", "a.Update", "doomed.Update", "doomed.LateUpdate"}));
  trace.clear();
  world.Step(1.0f / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"physics.FixedUpdate", "a.Update", "late.Update"}));
  // Asking again for a pass joins it; dropping every pass leaves the behaviour alone.
  trace.clear();
  // The new set replaces the old one: the behaviour leaves the Update pass as it joins LateUpdate.
  first.SetHooks(Behaviour::kLateUpdate);
  world.Step(1.0f / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"physics.FixedUpdate", "late.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, SendMessageReachesEveryComponentThatHasTheMethod) {
  GameObject& o = world.CreateGameObject();
  o.AddComponent<Tracer>("a", &trace);
  o.AddComponent<Image>();
  o.AddComponent<Tracer>("b", &trace);
  trace.clear();
  // The result counts the components that had the method. The image between the two tracers has no
  // Ping and is passed over.
  EXPECT_EQ(o.SendMessage("Ping"), 2);
  const std::any five = 5;
  EXPECT_EQ(o.SendMessage("Echo", five), 2);
  // Sent without an argument, Echo gets an empty box and writes the dash.
  EXPECT_EQ(o.SendMessage("Echo"), 2);
  EXPECT_EQ(o.SendMessage("Missing"), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Ping", "b.Ping", "a.Echo:5", "b.Echo:5", "a.Echo:-", "b.Echo:-"}));
  // A name that no component has gives zero and isn't logged as an error.
  EXPECT_EQ(world.log().Count(LogType::Error), 0);
}

// Adds up the numbers it is sent.
struct Counter : Component {
  int total = 0;
  // Takes a plain int, so it can be reached both through a box and through a pointer to the
  // number.
  void Add(int amount) { total += amount; }
  std::span<const MessageMethod> Messages() const override { return kMessages; }
  static constexpr MessageMethod kMessages[] = {Message<&Counter::Add>("Add")};
};

// A method taking a value, or nothing, can also be called with the value unboxed; one taking the
// box cannot.
TEST_F(SceneTest, MethodsThatTakeAValueOrNothingCanBeCalledUnboxed) {
  GameObject& o = world.CreateGameObject();
  auto& counter = o.AddComponent<Counter>();
  auto& tracer = o.AddComponent<Tracer>("a", &trace);
  trace.clear();
  const MessageMethod& add = counter.Messages()[0];
  // Has to stop the test on failure, because the pointer is called below.
  ASSERT_NE(add.invokeWith, nullptr);
  // Tells a caller what the untyped pointer given to invokeWith has to point at.
  EXPECT_EQ(*add.argumentType, typeid(int));
  const int three = 3;
  add.invokeWith(counter, &three);
  const std::any four = 4;
  // The boxed call ends up in the same method: 3 unboxed and 4 boxed make the total of 7.
  add.invoke(counter, &four);
  EXPECT_EQ(counter.total, 7);

  const MessageMethod& ping = tracer.Messages()[0];
  const MessageMethod& echo = tracer.Messages()[1];
  ASSERT_NE(ping.invokeWith, nullptr);
  EXPECT_EQ(*ping.argumentType, typeid(void));
  // A method without parameters ignores the value it is handed, and its argument type reads as
  // void.
  ping.invokeWith(tracer, &three);
  // Echo wants the box itself, so there is no plain value type to name and no unboxed way to call
  // it.
  EXPECT_EQ(echo.argumentType, nullptr);
  EXPECT_EQ(echo.invokeWith, nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Ping"}));
}

TEST_F(SceneTest, ComponentsAreFoundInAttachOrderAndUnloadKeepsPersistentObjects) {
  GameObject& o = world.CreateGameObject("keep");
  auto& first = o.AddComponent<Tracer>("a", &trace);
  o.AddComponent<Tracer>("b", &trace);
  // With two matches, the one attached first is returned.
  EXPECT_EQ(o.GetComponent<Tracer>(), &first);
  EXPECT_EQ(o.GetComponents<Tracer>().size(), 2u);
  EXPECT_EQ(o.GetComponent<Camera>(), nullptr);
  world.DontDestroyOnLoad(o);
  GameObject& gone = world.CreateGameObject("gone");
  const ObjectHandle goneHandle = gone.handle();
  // The handle is dead right after this call, with no frame stepped in between, unlike after
  // Destroy.
  world.UnloadScene();
  EXPECT_FALSE(goneHandle.alive());
  EXPECT_EQ(world.Find("keep"), &o);
  EXPECT_NE(o.GetInstanceID(), 0);
}

// Large chunks for pools: aligned, apart from each other, the same chunk back for the next of its
// size once freed, its bytes counted while given out where chunks are mapped, and a size no
// region holds served all the same.
TEST(ChunkTest, ChunksAreAlignedApartAndAFreedOneServesTheNextOfItsSize) {
  constexpr std::size_t kSize = 48 * 1024;
  const std::size_t mappedBefore = MappedChunkBytes();
  auto* first = static_cast<unsigned char*>(AllocateChunk(kSize));
  auto* second = static_cast<unsigned char*>(AllocateChunk(kSize));
  for (unsigned char* chunk : {first, second}) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chunk) % 64, 0u);
  EXPECT_TRUE(first + kSize <= second || second + kSize <= first);
  // Every byte of both is there to write.
  std::fill_n(first, kSize, static_cast<unsigned char>(1));
  std::fill_n(second, kSize, static_cast<unsigned char>(2));
  EXPECT_EQ(first[kSize - 1], 1);
  EXPECT_EQ(second[0], 2);
  // Where chunks come from the heap instead, no bytes are counted and the heap picks the block.
  const bool mapped = MappedChunkBytes() != mappedBefore;
  if (mapped) {
    EXPECT_EQ(MappedChunkBytes(), mappedBefore + 2 * kSize);
  }
  FreeChunk(first, kSize);
  void* again = AllocateChunk(kSize);
  if (mapped) {
    EXPECT_EQ(again, first);
  }
  auto* large = static_cast<unsigned char*>(AllocateChunk(std::size_t{4} << 20));
  large[(std::size_t{4} << 20) - 1] = 3;
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large) % 64, 0u);
  FreeChunk(large, std::size_t{4} << 20);
  FreeChunk(again, kSize);
  FreeChunk(second, kSize);
  EXPECT_EQ(MappedChunkBytes(), mappedBefore);
}
