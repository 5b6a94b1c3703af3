// The world: owner of every scene object and component, the frame loop, and the engine services
// (clock, input, log, preferences, random numbers). One world is current at a time; the static
// facades (Time, Input, Debug, Prefs, Random, Screen) speak to it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/guid.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"

namespace pagewheel::engine {

enum class LogType { Info, Warning, Error };

struct LogEntry {
  LogType type;
  std::string message;
  // The object the line is about, if any.
  std::string contextName;
  int contextId = 0;
};

// Error, warning and info lines. Tests read them; by default they are echoed to standard error,
// where a line that comes again and again within one frame is said once, then with its count.
class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  void Write(LogType type, std::string message, const Object* context = nullptr);
  // The end of a frame for the echo (World::Step calls it): the count of a repeated line is said.
  void EndFrame();
  const std::vector<LogEntry>& entries() const { return entries_; }
  // How many lines of the type contain the text.
  int Count(LogType type, std::string_view containing = {}) const;
  bool Contains(std::string_view containing) const;
  void Clear() { entries_.clear(); }
  void SetEcho(bool echo) { echo_ = echo; }

 private:
  void SayRepeats();
  std::vector<LogEntry> entries_;
  bool echo_ = true;
  // The last line echoed in this frame, and how many times it came again since.
  std::string lastEcho_;
  int repeats_ = 0;
};

// Persistent integer preferences, saved to a file on every change. Saving replaces the file
// atomically and durably (files.h), so neither a crash nor a power cut leaves a half-written or
// empty file. A missing file is empty preferences; an unreadable or corrupt one is reported on the
// log once and treated as empty, and is never overwritten: saves to it are off. So are saves to
// anything a save may not replace (a link, a pipe, a device; files.h).
class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);
  bool HasKey(const std::string& key);
  int GetInt(const std::string& key, int defaultValue = 0);
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  const std::filesystem::path& file() const { return file_; }
  // The default location: $PAGEWHEEL_PREFS_DIR, else $XDG_CONFIG_HOME/pagewheel, else
  // ~/.config/pagewheel; the file is prefs.txt there.
  static std::filesystem::path DefaultFile();

 private:
  void LoadOnce();
  void Save();
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  bool loaded_ = false;
  bool savesOff_ = false;
};

// The buttons of a game controller, by place on the pad (South is the lowest face button).
enum class PadButton { Left, Right, Up, Down, LeftShoulder, RightShoulder, South, East, West, North, Start, Back };
inline constexpr int kPadButtonCount = 12;

// Input of the current frame: typed characters, the primary pointer button and pointer position,
// and the game pad. Fed by tests, scripted scenes or a window before World::Step; the per-frame
// parts (typed, went down, went up) clear after it.
struct InputState {
  std::string typed;
  bool pointerDown = false;
  bool pointerHeld = false;
  bool pointerUp = false;
  Vector2 pointerPosition;
  // All connected controllers act as one pad: whoever feeds the input merges them. Bit i stands for
  // PadButton i: went down this frame, is held, went up this frame.
  std::uint32_t padDown = 0;
  std::uint32_t padHeld = 0;
  std::uint32_t padUp = 0;
  int padsConnected = 0;
  // Whether the window has the keyboard focus; whoever feeds the input says when it changes.
  bool windowFocused = true;

  void Type(std::string_view characters) { typed += characters; }
  void PressPointer(Vector2 at) { pointerPosition = at; pointerDown = true; pointerHeld = true; }
  void MovePointer(Vector2 to) { pointerPosition = to; }
  void ReleasePointer(Vector2 at) { pointerPosition = at; pointerUp = true; pointerHeld = false; }
  void PressPadButton(PadButton button) { padDown |= PadBit(button); padHeld |= PadBit(button); }
  void ReleasePadButton(PadButton button) { padUp |= PadBit(button); padHeld &= ~PadBit(button); }
  void ConnectPad() { ++padsConnected; }
  // When the last pad goes away it lets go of what it held, so no button stays stuck down.
  void DisconnectPad() {
    if (padsConnected > 0) --padsConnected;
    if (padsConnected == 0) { padUp |= padHeld; padHeld = 0; }
  }
  static std::uint32_t PadBit(PadButton button) { return 1u << static_cast<int>(button); }
};

struct Clock {
  // Scaled seconds of this frame (the fixed step during physics steps).
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  // The frame time the game is made for, in seconds. Settings given per frame (a slider's page
  // speed) turn into per-second values by it, whatever length real frames have.
  float nominalDeltaTime = 1.0f / 60.0f;
  // The most scaled time one frame's physics steps cover; a longer frame (a huge time scale, a
  // stalled window) skips the rest instead of owing it, so a frame always ends.
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1;
  // Scaled game time since start, at the beginning of this frame (or physics step).
  double time = 0;
  double realtimeSinceStartup = 0;
  int frameCount = 0;
  bool inFixedStep = false;
  double physicsAccumulator = 0;
  double fixedTime = 0;
};

// Per-world work that lives in packed arrays instead of in components: each pass runs after the
// behaviours' hooks of the same pass (FixedUpdate in every physics step), and EndFrame after the
// end-of-frame destruction, when nothing is being iterated.
class System {
 public:
  virtual ~System() = default;
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void EndFrame() {}
  // The world is being destroyed: everything in it is still alive, and the world is the current
  // one, for the last time. Systems end what they keep running here (hooks may still run).
  virtual void WorldEnding() {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the static facades and handles speak to: the newest one alive.
  static World& Current();
  static World* CurrentOrNull();
  // The handle's object in whichever live world holds it (the current one first), or null: for
  // what keeps a handle to an object of a world that may not be the current one.
  static GameObject* ObjectInAnyWorld(ObjectHandle handle);
  // Makes a world the current one while it lives, so that calls on that world's objects made while
  // another is current resolve their handles there.
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* saved_;
  };

  // Creates a scene object at the root. instanceId 0 gives a fresh negative id.
  GameObject& CreateGameObject(std::string name = "GameObject", int instanceId = 0);
  // Destruction takes effect at the end of the frame (or at the next Step when between frames);
  // until then the object answers calls. Destroying an object destroys its children.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DontDestroyOnLoad(GameObject& object);
  // Destroys every object not kept alive, at once (between frames), then runs populate.
  void LoadScene(const std::function<void(World&)>& populate);
  void UnloadScene();

  std::vector<GameObject*> rootObjects() const;
  // Finds an object by a path of names from the root, "Canvas/Slider/Page 1".
  GameObject* Find(std::string_view path) const;
  // Gives an object or component a stable id (scene files do this before the first frame).
  void SetInstanceId(Object& object, int id) { object.instanceId_ = id; }
  // Component lookup for handles (inline: passes over many handles call it once per element).
  Component* component(ComponentHandle h) const {
    if (h.index >= componentSlots_.size()) return nullptr;
    const ComponentSlot& slot = componentSlots_[h.index];
    return slot.serial == h.serial ? slot.component : nullptr;
  }
  // Object lookup for handles (inline for the same reason).
  GameObject* object(ObjectHandle h) const {
    if (h.index >= objectSlots_.size()) return nullptr;
    const ObjectSlot& slot = objectSlots_[h.index];
    return slot.serial == h.serial ? slot.object : nullptr;
  }
  // Whether the handle's object is alive with its components as they were at that version of its
  // componentsVersion() (inline for the same reason).
  bool ComponentsAsOf(ObjectHandle h, std::uint32_t version) const {
    if (h.index >= objectSlots_.size()) return false;
    return objectSlots_[h.index].serial == h.serial && componentsVersions_[h.index] == version;
  }
  // Every live component of the kind, in attach order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const;

  // One frame of dt real seconds: start hooks; physics steps; frame hooks; routines; after-frame
  // hooks; end-of-frame destruction. Input fed before the call is this frame's input.
  void Step(float dt);
  // Frames of a fixed length, for tests and headless runs.
  void StepFrames(int frames, float dt = 1.0f / 60.0f);

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  // Sets real time since start-up explicitly (tests); Step otherwise adds dt to it.
  void SetRealtimeSinceStartup(double t) { clock_.realtimeSinceStartup = t; }
  InputState& input() { return input_; }
  const InputState& input() const { return input_; }
  Log& log() { return log_; }
  Preferences& prefs();
  void SetPrefsFile(std::filesystem::path file);
  std::mt19937& random() { return random_; }
  // The player asked for less motion (a setting, a scene field or the browser's preference): page
  // moves land at once and decorative motion is left out. Read by whatever animates.
  void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }
  bool reducedMotion() const { return reducedMotion_; }
  int screenWidth = 1280;
  int screenHeight = 720;
  // At most this many components start in one frame because other starts of that frame attached
  // them; the rest start in the next frame, so a start that always raises another cannot hold a
  // frame for ever.
  int maxStartsRaisedByStarts = 1000;

  // The world's system of a kind, made on first use; it lives as long as the world, after every
  // object and component in it.
  template <class T>
  T& GetSystem();

  // Routine scheduling (Behaviour::StartRoutine and the awaitables use these).
  RoutineHandle StartRoutine(Behaviour& owner, std::string name, Routine routine);
  void StopRoutines(const Behaviour& owner, std::string_view name);
  void StopRoutine(const std::shared_ptr<RoutineState>& state);
  void StopAllRoutines(const Behaviour& owner);
  int routineCount() const;

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  friend struct WaitForSeconds;
  friend struct NextFrame;
  friend struct RoutineHandle::Awaiter;
  struct ObjectSlot {
    // Made in objectStorage_; destroyed and given back by the world.
    GameObject* object = nullptr;
    std::uint64_t serial = 0;
  };
  void FreeObject(GameObject* object);
  struct ComponentSlot {
    Component* component = nullptr;
    std::uint64_t serial = 0;
  };

  void Register(Component& component);
  void RunSystems(void (System::*pass)());
  void RunStarts();
  void ReportDeferredStarts(const Behaviour& first);
  void DispatchPointer();
  void RunPhysics();
  void StepRoutines();
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(const std::shared_ptr<RoutineState>& state);
  void FlushDestroyed();
  void DestroyNow(GameObject& object, bool runHooks);
  void DestroyComponentNow(Component& component, bool runHooks);
  void CompactBehaviours();
  void AddRoot(GameObject& object) { roots_.push_back(&object); }
  void RemoveRoot(GameObject& object);
  int NextInstanceId() { return nextInstanceId_--; }

  World* previous_ = nullptr;
  // Scene objects, transforms included, one after another in creation order, in chunks that grow
  // to huge pages (a pass over many transforms walks them).
  Slab objectStorage_;
  std::vector<ObjectSlot> objectSlots_;
  // Each object slot's componentsVersion(), beside the slots: only passes that check receivers read it.
  std::vector<std::uint32_t> componentsVersions_;
  std::vector<std::uint32_t> freeObjectSlots_;
  std::vector<ComponentSlot> componentSlots_;
  std::vector<std::uint32_t> freeComponentSlots_;
  std::vector<GameObject*> roots_;  // objects at the scene root, in order
  // Behaviours per hook (Update, FixedUpdate, LateUpdate) in attach order; null where removed.
  struct HookList {
    std::vector<Behaviour*> items;
    std::size_t dead = 0;
  };
  HookList hookLists_[3];
  template <void (Behaviour::*Hook)()>
  void RunHook(int list);
  void AddToHook(Behaviour& b, int list);
  void RemoveFromHook(Behaviour& b, int list);
  // Behaviours waiting for their Start, by handle so that destroying one costs nothing here.
  std::vector<ComponentHandle> pendingStarts_;
  std::vector<ObjectHandle> destroyObjects_;
  std::vector<ComponentHandle> destroyComponents_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  struct SystemEntry {
    const void* kind;
    std::unique_ptr<System> system;
  };
  std::vector<SystemEntry> systems_;
  Clock clock_;
  InputState input_;
  Log log_;
  std::unique_ptr<Preferences> prefs_;
  std::optional<std::filesystem::path> prefsFile_;
  std::mt19937 random_{5489u};
  int nextInstanceId_ = -2;
  ComponentHandle pressedControl_;
  // Classes whose starts were deferred to a later frame, each reported once.
  std::set<std::string> deferredStartsReported_;
  bool inFrame_ = false;
  bool reducedMotion_ = false;
};

template <class T>
T& World::GetSystem() {
  static_assert(std::is_base_of_v<System, T>, "systems derive from pagewheel::engine::System");
  // One tag per system kind: the address of this variable.
  static const char kind = 0;
  for (SystemEntry& entry : systems_)
    if (entry.kind == &kind) return static_cast<T&>(*entry.system);
  systems_.push_back({&kind, std::make_unique<T>()});
  return static_cast<T&>(*systems_.back().system);
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> found;
  for (const ComponentSlot& slot : componentSlots_) {
    if (!slot.component || slot.component->destroyRequested()) continue;
    if (T* t = dynamic_cast<T*>(slot.component)) found.push_back(t);
  }
  return found;
}

// Free functions in the current world.
GameObject& CreateGameObject(std::string name = "GameObject");
void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
// Scaled game time in seconds.
float time();
float timeScale();
// A finite scale of at least 0; anything else is refused with an error line and changes nothing.
void SetTimeScale(float scale);
float realtimeSinceStartup();
int frameCount();
}  // namespace Time

namespace Input {
// Characters typed during this frame.
const std::string& inputString();
// Button 0 is the primary pointer button.
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
// Pointer position in screen pixels, origin lower left.
Vector3 mousePosition();
// The game pad (every connected controller together): went down this frame, held, went up.
bool GetPadButtonDown(PadButton button);
bool GetPadButton(PadButton button);
bool GetPadButtonUp(PadButton button);
int padCount();
// Whether the window has the focus (true when nothing says otherwise).
bool windowFocused();
}  // namespace Input

namespace Debug {
void Log(std::string message, const Object* context = nullptr);
void LogWarning(std::string message, const Object* context = nullptr);
void LogError(std::string message, const Object* context = nullptr);
}  // namespace Debug

namespace Prefs {
bool HasKey(const std::string& key);
int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
void DeleteKey(const std::string& key);
}  // namespace Prefs

// The shared, seedable generator.
namespace Random {
void InitState(std::uint32_t seed);
// Uniform in [min, max], both ends included.
float Range(float min, float max);
// Uniform in [min, max), the upper end excluded; min when max <= min.
int Range(int min, int max);
// Uniform in [0, 1].
float value();
}  // namespace Random

namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace pagewheel::engine
