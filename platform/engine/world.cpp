// The world: object and component ownership, handles, the frame loop, destruction at the end of the
// frame, and routine scheduling.
#include "platform/engine/world.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace pagewheel::engine {

namespace {
// Keeps a scene alive and moves it forward one frame at a time. Objects and components sit in slot
// arrays, and a handle pairs a slot index with a serial that must still match, so code that may
// outlive its target holds handles and resolves them again on use. Step sets the clock and then
// runs starts, pointer input, physics, frame hooks and routines in a fixed order. Destroy calls
// only queue handles, which FlushDestroyed works off before the frame begins and after the late
// hooks. Handles and the free functions resolve against the shared g_current, so the right world
// has to be current when they are used.
World* g_current = nullptr;
// Serials are unique across all worlds, so a handle from another world never resolves.
std::uint64_t g_nextSerial = 1;
// Every live world, oldest first.
std::vector<World*>& LiveWorlds() {
  // Built on first use, which is inside the first World constructor at the latest. The list
  // therefore outlives even a World with static storage, whose destructor still erases itself from
  // it.
  static std::vector<World*> worlds;
  return worlds;
}
}  // namespace

// ---- World lifetime ----

World::World() : previous_(g_current), objectStorage_(sizeof(GameObject), 256, true) {
  g_current = this;
  LiveWorlds().push_back(this);
}

World::~World() {
  {
    // The systems end what they keep running while everything is still there.
    const Scope current(*this);
    // Indexed with the size read afresh each time, because a WorldEnding call may create another
    // system through GetSystem and move the array.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->WorldEnding();
  }
  // Tear down without hooks: other objects may already be gone.
  for (auto& state : routines_) {
    // Destroying the coroutine frame runs the destructors of its locals. Waiting routines are not
    // resumed here, as Finish would do.
    if (state->coroutine) state->coroutine.destroy();
    state->coroutine = {};
    state->status = RoutineState::Status::Stopped;
  }
  routines_.clear();
  // The slots are emptied before any component is deleted, so a handle used inside a component's
  // destructor resolves to null instead of to memory already freed.
  for (ComponentSlot& slot : componentSlots_) slot = {};
  for (HookList& list : hookLists_) list.items.clear();
  pendingStarts_.clear();
  roots_.clear();
  for (ObjectSlot& slot : objectSlots_) {
    GameObject* object = slot.object;
    slot = {};
    FreeObject(object);
  }
  objectSlots_.clear();
  // Systems last: the components destroyed above may still speak to them.
  systems_.clear();
  std::erase(LiveWorlds(), this);
  g_current = previous_;
}

World& World::Current() {
  if (!g_current) {
    // A process that never made a world gets one that lives until exit.
    static World* fallback = new World();
    (void)fallback;
  }
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// Looks in the current world first and then in the others, oldest first. Serials are never shared
// between worlds, so at most one world can match and the order does not change the answer.
GameObject* World::ObjectInAnyWorld(ObjectHandle handle) {
  if (!handle.serial) return nullptr;
  if (g_current)
    if (GameObject* object = g_current->object(handle)) return object;
  for (World* world : LiveWorlds())
    if (world != g_current)
      if (GameObject* object = world->object(handle)) return object;
  return nullptr;
}

World::Scope::Scope(World& world) : saved_(g_current) { g_current = &world; }

World::Scope::~Scope() { g_current = saved_; }

// Resolves only in the current world. A handle into another live world gives null here unless a
// World::Scope makes that world current.
GameObject* ObjectHandle::get() const {
  World* world = World::CurrentOrNull();
  return world && serial ? world->object(*this) : nullptr;
}

Component* ComponentHandle::get() const {
  World* world = World::CurrentOrNull();
  return world && serial ? world->component(*this) : nullptr;
}

// ---- Objects and components ----

GameObject& World::CreateGameObject(std::string name, int instanceId) {
  GameObject* object = new (objectStorage_.Allocate()) GameObject(*this);
  object->name_ = std::move(name);
  // An id of 0 means none was given. Generated ids count down from -2 (-2, -3, and so on) and are
  // shared with the components, which draw from the same counter in Register.
  object->instanceId_ = instanceId != 0 ? instanceId : NextInstanceId();
  std::uint32_t index;
  if (!freeObjectSlots_.empty()) {
    index = freeObjectSlots_.back();
    freeObjectSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(objectSlots_.size());
    objectSlots_.push_back({});
    componentsVersions_.push_back(0);
  }
  // A reused slot gets a new serial, which is what retires old handles. If the object with serial
  // 7 in slot 3 is destroyed and the next one takes slot 3 with serial 12, the handle {3, 7} no
  // longer matches and gives null. Serials start at 1, so 0 marks an empty slot or a null handle.
  const std::uint64_t serial = g_nextSerial++;
  object->handle_ = {index, serial};
  GameObject& ref = *object;
  objectSlots_[index] = {object, serial};
  roots_.push_back(&ref);
  return ref;
}

// Called by AttachComponent before Awake, so the component already has its handle and id there. A
// behaviour enters its hook lists at once, but RunHook passes over it until RunStarts has marked
// it started.
void World::Register(Component& component) {
  std::uint32_t index;
  if (!freeComponentSlots_.empty()) {
    index = freeComponentSlots_.back();
    freeComponentSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(componentSlots_.size());
    componentSlots_.push_back({});
  }
  const std::uint64_t serial = g_nextSerial++;
  componentSlots_[index] = {&component, serial};
  component.handle_ = {index, serial};
  component.instanceId_ = NextInstanceId();
  if (component.isBehaviour_) {
    auto& behaviour = static_cast<Behaviour&>(component);
    behaviour.registered_ = true;
    for (int list = 0; list < 3; ++list)
      if (behaviour.hooks_ & (1u << list)) AddToHook(behaviour, list);
    pendingStarts_.push_back(component.handle_);
  }
}

std::vector<GameObject*> World::rootObjects() const { return roots_; }

void World::RemoveRoot(GameObject& object) { EraseFromBack(roots_, &object); }

// Matches the first name against the roots and leaves the rest to Transform::Find. For
// "Canvas/Slider/Page 1" the root must be "Canvas" and "Slider/Page 1" is searched below it. When
// several roots share a name, a root without the rest of the path does not end the search.
GameObject* World::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* object : roots_) {
    if (object->name() != first) continue;
    if (slash == std::string_view::npos) return object;
    if (Transform* t = object->transform_.Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void World::Destroy(GameObject& object) {
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  // Queued by handle, not by pointer: if a parent's destruction takes this object first, the
  // handle stops resolving and the flush skips it. The flag above keeps a second request out of
  // the queue.
  destroyObjects_.push_back(object.handle_);
}

void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  destroyComponents_.push_back(component.handle_);
}

// The mark goes on the root, because UnloadScene looks at roots only. Calling this on a child
// therefore keeps the whole tree.
void World::DontDestroyOnLoad(GameObject& object) { object.transform_.root().gameObject().persistent_ = true; }

void World::UnloadScene() {
  // rootObjects() returns a copy, which the loop needs because DestroyNow takes each root out of
  // roots_.
  for (GameObject* root : rootObjects())
    if (!root->persistent_) DestroyNow(*root, true);
}

void World::LoadScene(const std::function<void(World&)>& populate) {
  UnloadScene();
  if (populate) populate(*this);
}

void World::DestroyComponentNow(Component& component, bool runHooks) {
  if (component.isBehaviour_) {
    auto& behaviour = static_cast<Behaviour&>(component);
    // OnDisable runs only for a behaviour that is enabled on an active object, the same state in
    // which OnEnable is called.
    if (runHooks && behaviour.enabled_ && behaviour.owner_->activeInHierarchy_) behaviour.OnDisable();
    StopAllRoutines(behaviour);
    for (int list = 0; list < 3; ++list)
      if (behaviour.hooks_ & (1u << list)) RemoveFromHook(behaviour, list);
    // Cleared before OnDestroy runs, so a SetHooks call made there only stores its bits and cannot
    // put a dying behaviour back into a hook list.
    behaviour.registered_ = false;
    behaviour.RefreshRunnable();
    // A waiting start is dropped by RunStarts: the handle no longer resolves.
  }
  // The component is still on its owner and its handle still resolves during this hook. The slot
  // is emptied only afterwards, and before the delete.
  if (runHooks) component.OnDestroy();
  GameObject& owner = *component.owner_;
  std::erase(owner.components_, &component);
  ++componentsVersions_[owner.handle_.index];
  componentSlots_[component.handle_.index] = {};
  freeComponentSlots_.push_back(component.handle_.index);
  // Last: frees the component.
  delete &component;
}

// Both loops end because each nested call takes its own entry out of the list being drained: a
// child leaves its parent's children_, a component leaves its owner's components_.
void World::DestroyNow(GameObject& object, bool runHooks) {
  // Children first, so nothing refers to a freed parent.
  while (!object.transform_.children_.empty()) DestroyNow(object.transform_.children_.back()->gameObject(), runHooks);
  while (!object.components_.empty()) DestroyComponentNow(*object.components_.back(), runHooks);
  if (Transform* parent = object.transform_.parent_) EraseFromBack(parent->children_, &object.transform_);
  else RemoveRoot(object);
  const std::uint32_t index = object.handle_.index;
  freeObjectSlots_.push_back(index);
  objectSlots_[index] = {};
  FreeObject(&object);
}

void World::FreeObject(GameObject* object) {
  if (!object) return;
  object->~GameObject();
  objectStorage_.Free(object);
}

void World::FlushDestroyed() {
  // Requests made by OnDestroy hooks are handled in the same flush.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    // The list is moved out so that requests made by hooks land in an empty one and are picked up
    // by the next turn of the outer loop. The clear is needed because a moved-from vector has no
    // promised contents.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (ComponentHandle h : components)
      if (Component* c = component(h)) DestroyComponentNow(*c, true);
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (ObjectHandle h : objects)
      if (GameObject* o = object(h)) DestroyNow(*o, true);
  }
  CompactBehaviours();
}

void World::AddToHook(Behaviour& b, int list) {
  HookList& hooks = hookLists_[list];
  b.hookIndex_[list] = hooks.items.size();
  hooks.items.push_back(&b);
}

void World::RemoveFromHook(Behaviour& b, int list) {
  HookList& hooks = hookLists_[list];
  // The place is set to null, not erased, so the hookIndex_ of every later behaviour in the list
  // stays right.
  hooks.items[b.hookIndex_[list]] = nullptr;
  ++hooks.dead;
}

void World::CompactBehaviours() {
  // Tombstones keep removal cheap (and safe during a pass); compact between frames once they are
  // a large share of a list.
  for (int list = 0; list < 3; ++list) {
    HookList& hooks = hookLists_[list];
    // Both limits must be passed. With 65 dead places a list of 259 is compacted (260 > 259),
    // while a list of 260 waits for one more.
    if (hooks.dead > 64 && hooks.dead * 4 > hooks.items.size()) {
      std::erase(hooks.items, nullptr);
      // Erasing shifted the survivors, so their stored positions are rewritten; RemoveFromHook
      // would otherwise clear another behaviour's place.
      for (std::size_t i = 0; i < hooks.items.size(); ++i) hooks.items[i]->hookIndex_[list] = i;
      hooks.dead = 0;
    }
  }
}

template <void (Behaviour::*Hook)()>
void World::RunHook(int list) {
  // Behaviours added during the pass wait for the next one.
  const auto& items = hookLists_[list].items;
  const std::size_t count = items.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read through the vector by index each time, since a hook that adds behaviours can reallocate
    // it. Testing null and runnable_ here means that a behaviour disabled by an earlier hook of
    // this pass is already skipped.
    Behaviour* b = items[i];
    if (b && b->runnable_) (b->*Hook)();
  }
}

// ---- The frame loop ----

void World::RunSystems(void (System::*pass)()) {
  // Systems made during the pass join at the next one.
  const std::size_t count = systems_.size();
  for (std::size_t i = 0; i < count; ++i) (systems_[i].system.get()->*pass)();
}

void World::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void World::Step(float dt) {
  World* saved = g_current;
  // Made current for the whole frame so that handles and free functions used by hooks resolve
  // here. At the end the earlier world is put back, or this one stays current if there was none.
  g_current = this;
  inFrame_ = true;
  // Anything destroyed between frames goes before the frame begins.
  FlushDestroyed();

  clock_.frameCount += 1;
  clock_.unscaledDeltaTime = dt;
  clock_.realtimeSinceStartup += dt;
  // Only deltaTime and time are scaled. With dt 0.02 and timeScale 0.5 the frame advances time by
  // 0.01 and realtimeSinceStartup by 0.02; with timeScale 0 game time stands still while real time
  // goes on.
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.time += clock_.deltaTime;

  RunStarts();
  DispatchPointer();
  RunPhysics();

  RunHook<&Behaviour::Update>(0);
  RunSystems(&System::Update);
  StepRoutines();
  RunHook<&Behaviour::LateUpdate>(2);
  RunSystems(&System::LateUpdate);
  FlushDestroyed();
  RunSystems(&System::EndFrame);

  // Only what happened during this frame is cleared. pointerHeld and padHeld last until a release
  // is fed.
  input_.typed.clear();
  input_.pointerDown = false;
  input_.pointerUp = false;
  input_.padDown = 0;
  input_.padUp = 0;
  log_.EndFrame();
  inFrame_ = false;
  g_current = saved ? saved : this;
}

void World::RunStarts() {
  // Behaviours attached by a Start hook start in the same pass, up to a bound; beyond it they wait
  // for the next frame, in order.
  std::vector<ComponentHandle> waiting;
  // Counts only starts from the second batch on. The first batch, everything pending when the pass
  // began, has no bound.
  int raised = 0;
  bool firstBatch = true;
  while (!pendingStarts_.empty()) {
    std::vector<ComponentHandle> batch;
    batch.swap(pendingStarts_);
    for (std::size_t i = 0; i < batch.size(); ++i) {
      Component* c = component(batch[i]);
      if (!c || c->destroyRequested_) continue;
      auto* b = static_cast<Behaviour*>(c);
      // A behaviour that is disabled or on an inactive object keeps its claim to a Start: it goes
      // back into pendingStarts_ and is tried again next frame.
      if (!b->enabled_ || !b->owner_->activeInHierarchy_) {
        waiting.push_back(batch[i]);
        continue;
      }
      // With the bound at 1000, a thousand raised starts run and the next one stops the pass. What
      // is carried over keeps its order: those passed over, then the rest of this batch from i on,
      // then whatever was attached meanwhile.
      if (!firstBatch && raised++ >= maxStartsRaisedByStarts) {
        ReportDeferredStarts(*b);
        waiting.insert(waiting.end(), batch.begin() + static_cast<std::ptrdiff_t>(i), batch.end());
        waiting.insert(waiting.end(), pendingStarts_.begin(), pendingStarts_.end());
        pendingStarts_ = std::move(waiting);
        return;
      }
      // Marked before Start is called, so a Start that disables its own behaviour has
      // RefreshRunnable work from the final state.
      b->started_ = true;
      b->RefreshRunnable();
      b->Start();
    }
    firstBatch = false;
    // The batch's room takes the next starts, so components added every frame make no new list.
    if (pendingStarts_.empty()) {
      batch.clear();
      pendingStarts_.swap(batch);
    }
  }
  pendingStarts_.insert(pendingStarts_.end(), waiting.begin(), waiting.end());
}

void World::ReportDeferredStarts(const Behaviour& first) {
  std::string kind = TypeName(typeid(first));
  // Once per class: a chain that goes on frame after frame must not fill the log.
  if (!deferredStartsReported_.insert(kind).second) return;
  log_.Write(LogType::Error,
             "Engine Error : starts raised more than " + std::to_string(maxStartsRaisedByStarts) +
                 " further starts in one frame; " + kind + " on '" + first.gameObject().name() +
                 "' and the starts after it wait for the next frame",
             &first);
}

// Pays the frame's scaled time out in fixed steps and carries the remainder over. With frames of
// 1/60 s and a step of 0.02, the first frame runs no step and the next five run one each. During a
// step deltaTime and time hold the fixed values, so the frame's own are saved first and put back
// after the loop.
void World::RunPhysics() {
  const float frameDelta = clock_.deltaTime;
  const double frameTime = clock_.time;
  clock_.physicsAccumulator += frameDelta;
  const double step = clock_.fixedDeltaTime;
  if (step <= 0) return;
  // Time owed beyond the maximum frame time is skipped; subtracting steps from a huge debt would
  // never end (and never catch up). Written so that a debt that is not a number is cut too.
  const double mostOwed = std::max<double>(clock_.maximumDeltaTime, step);
  // A single scaled frame of 1 s with the default limits is cut to about 0.333, which gives 16
  // steps and leaves about 0.013. fixedTime jumps forward with the cut, so that fixedTime plus the
  // accumulator still equals the frame's time.
  if (!(clock_.physicsAccumulator <= mostOwed)) {
    clock_.physicsAccumulator = mostOwed;
    clock_.fixedTime = frameTime - mostOwed;
  }
  // The small tolerance keeps rounding in the accumulator from pushing a step that is due into the
  // next frame.
  while (clock_.physicsAccumulator + 1e-9 >= step) {
    clock_.physicsAccumulator -= step;
    clock_.fixedTime += step;
    clock_.inFixedStep = true;
    clock_.deltaTime = clock_.fixedDeltaTime;
    clock_.time = clock_.fixedTime;
    RunHook<&Behaviour::FixedUpdate>(1);
    RunSystems(&System::FixedUpdate);
  }
  clock_.inFixedStep = false;
  clock_.deltaTime = frameDelta;
  clock_.time = frameTime;
}

// Pointer presses and releases over UI controls: a release over the control that was pressed
// clicks a button; pressing or dragging on a scrollbar sets its value.
void World::DispatchPointer() {
  if (!input_.pointerDown && !input_.pointerHeld && !input_.pointerUp) return;
  const Vector2 at = input_.pointerPosition;
  auto hit = [&](Behaviour* b) {
    if (!b || !b->enabled_ || !b->owner_->activeInHierarchy_) return false;
    const auto* rect = b->owner_->GetComponent<RectTransform>();
    return rect && rect->worldRect().Contains(at);
  };
  if (input_.pointerDown) {
    pressedControl_ = {};
    // The last one found is drawn on top.
    for (const ComponentSlot& slot : componentSlots_) {
      auto* b = dynamic_cast<Behaviour*>(slot.component);
      if ((dynamic_cast<Button*>(b) || dynamic_cast<Scrollbar*>(b)) && hit(b)) pressedControl_ = b->handle();
    }
  }
  // The control is kept as a handle between frames, so one destroyed while pressed resolves to
  // null and gets neither a value nor a click.
  Component* pressed = component(pressedControl_);
  // No hit test here: once pressed, a scrollbar follows the pointer even outside its rectangle,
  // until the release.
  if (auto* scrollbar = dynamic_cast<Scrollbar*>(pressed)) {
    if (scrollbar->interactable && (input_.pointerDown || input_.pointerHeld || input_.pointerUp))
      scrollbar->SetValue(scrollbar->ValueAt(at));
  }
  if (input_.pointerUp) {
    if (auto* button = dynamic_cast<Button*>(pressed); button && hit(button)) button->Click();
    pressedControl_ = {};
  }
}

// ---- Routines ----

RoutineHandle World::StartRoutine(Behaviour& owner, std::string name, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->coroutine = routine.Release();
  state->owner = owner.handle();
  state->name = std::move(name);
  if (!state->coroutine) {
    state->status = RoutineState::Status::Finished;
    return RoutineHandle{state};
  }
  // The awaitables write their wait through this pointer, so it must be set before the first
  // Resume.
  state->coroutine.promise().state = state.get();
  routines_.push_back(state);
  // Runs the routine up to its first suspension before the caller gets the handle. The local
  // shared pointer is passed, because a routine started inside can reallocate routines_.
  Resume(state);
  return RoutineHandle{state};
}

void World::Resume(const std::shared_ptr<RoutineState>& state) {
  // Reset before resuming, so the next co_await sets the wait anew. A suspension that sets none
  // leaves None, which StepRoutines treats like NextFrame.
  state->wait = RoutineState::Wait::None;
  state->executing = true;
  state->coroutine.resume();
  state->executing = false;
  // The routine was stopped while it was running. StopRoutine could not destroy a frame in use, so
  // that is done here, now that control is back.
  if (state->status == RoutineState::Status::Stopped) {
    if (state->coroutine) state->coroutine.destroy();
    state->coroutine = {};
    return;
  }
  if (state->coroutine.done()) Finish(state);
}

void World::Finish(const std::shared_ptr<RoutineState>& state) {
  state->coroutine.destroy();
  state->coroutine = {};
  state->status = RoutineState::Status::Finished;
  // The routine waiting for this one continues at once.
  if (auto waiter = state->waiter.lock()) {
    // The waiter is checked again because it may have been stopped, or have lost its owner, since
    // it began to wait. Resuming it can finish it too, so a chain of waiting routines unwinds in
    // nested calls.
    if (waiter->status == RoutineState::Status::Running && waiter->wait == RoutineState::Wait::Routine &&
        !waiter->executing && component(waiter->owner))
      Resume(waiter);
  }
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->status != RoutineState::Status::Running) return;
  state->status = RoutineState::Status::Stopped;
  // A routine waiting for a stopped one never continues.
  if (auto waiter = state->waiter.lock(); waiter && waiter->wait == RoutineState::Wait::Routine)
    waiter->wait = RoutineState::Wait::Never;
  if (!state->executing && state->coroutine) {
    state->coroutine.destroy();
    state->coroutine = {};
  }
}

void World::StopRoutines(const Behaviour& owner, std::string_view name) {
  const ComponentHandle h = owner.handle();
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    // Indexing and a copied pointer are deliberate: destroying a coroutine runs destructors, and
    // those may add to routines_. Stopped entries stay in the list until StepRoutines removes
    // them.
    auto state = routines_[i];
    if (state->owner == h && state->name == name) StopRoutine(state);
  }
}

void World::StopAllRoutines(const Behaviour& owner) {
  const ComponentHandle h = owner.handle();
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    auto state = routines_[i];
    if (state->owner == h) StopRoutine(state);
  }
}

int World::routineCount() const {
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) {
    return s->status == RoutineState::Status::Running;
  }));
}

void World::StepRoutines() {
  // Counted up front, so routines started during the pass are not resumed again in it.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<RoutineState> state = routines_[i];
    if (state->status != RoutineState::Status::Running || state->executing) continue;
    Component* owner = component(state->owner);
    // DestroyComponentNow stops a behaviour's routines before its OnDestroy, so this catches one
    // that OnDestroy itself started.
    if (!owner) {
      StopRoutine(state);
      continue;
    }
    // An inactive object pauses its routines, while a disabled behaviour does not. Game time still
    // passes, so a wait in seconds may already be over when the object becomes active again.
    if (!owner->owner_->activeInHierarchy_) continue;
    switch (state->wait) {
      case RoutineState::Wait::Seconds:
        if (clock_.time >= state->resumeAt) Resume(state);
        break;
      case RoutineState::Wait::NextFrame:
      case RoutineState::Wait::None:
        Resume(state);
        break;
      case RoutineState::Wait::Routine:
      // Neither is resumed from here: Finish wakes a Routine wait, and Never lasts until the
      // routine is stopped or its owner is gone.
      case RoutineState::Wait::Never:
        break;
    }
  }
  std::erase_if(routines_, [](const auto& s) { return s->status != RoutineState::Status::Running; });
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && s->status == RoutineState::Status::Running;
}

bool RoutineHandle::finished() const {
  auto s = state_.lock();
  return s && s->status == RoutineState::Status::Finished;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
  // A null target counts as ready, so await_suspend, which runs only when this returns false, can
  // use awaited unchecked.
  return !awaited || awaited->status == RoutineState::Status::Finished;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle waiter) const noexcept {
  RoutineState* self = waiter.promise().state;
  if (awaited->status == RoutineState::Status::Stopped) {
    self->wait = RoutineState::Wait::Never;
    return;
  }
  self->wait = RoutineState::Wait::Routine;
  awaited->waiter = self->weak_from_this();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineState* self = h.promise().state;
  self->wait = RoutineState::Wait::Seconds;
  // The wait is due a microsecond early, so that rounding in the summed frame times does not cost
  // an extra frame. From time 1.0, a wait of 0.5 is over once time reaches 1.499999.
  self->resumeAt = World::Current().clock().time + static_cast<double>(seconds) - 1e-6;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().state->wait = RoutineState::Wait::NextFrame;
}

// ---- GameObject, Component, Behaviour ----

GameObject::GameObject(World& world) : world_(&world), transform_(*this) {}

std::uint32_t GameObject::componentsVersion() const { return world_->componentsVersions_[handle_.index]; }

GameObject::~GameObject() {
  // DestroyNow has already emptied this list; the loop does its work when the whole world is torn
  // down.
  for (Component* component : components_) delete component;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  // Room for a second component from the first, so a tween on an object that has one component
  // already does not move the list.
  if (components_.empty()) components_.reserve(2);
  // The list takes the pointer before the unique_ptr lets go, so the component is not leaked if
  // growing the list throws.
  components_.push_back(component.get());
  Component& c = *component.release();
  c.owner_ = this;
  ++world_->componentsVersions_[handle_.index];
  world_->Register(c);
  c.Awake();
  if (c.isBehaviour_) {
    auto& b = static_cast<Behaviour&>(c);
    // Awake may have disabled the behaviour, deactivated the object or asked for destruction, so
    // all three are checked before OnEnable.
    if (b.enabled_ && activeInHierarchy_ && !c.destroyRequested_) b.OnEnable();
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy(true);
}

void GameObject::RefreshActiveInHierarchy(bool notify) {
  const Transform* parent = transform_.parent_;
  const bool now = activeSelf_ && (!parent || parent->owner_->activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // Every behaviour's runnable state is brought up to date before the first hook is called, so
    // hooks see the object fully switched.
    for (Component* c : components_)
      if (c->isBehaviour_) static_cast<Behaviour*>(c)->RefreshRunnable();
    if (notify) {
      // A copy, because hooks may attach components. Its pointers hold during the loop since
      // Destroy only queues.
      for (Component* c : std::vector<Component*>(components_)) {
        if (!c->isBehaviour_ || c->destroyRequested_) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->enabled_) continue;
        if (now) b->OnEnable(); else b->OnDisable();
      }
    }
  }
  for (Transform* child : std::vector<Transform*>(transform_.children_)) child->owner_->RefreshActiveInHierarchy(notify);
}

int GameObject::SendMessage(std::string_view method, const std::any* argument) {
  int called = 0;
  // A snapshot: a receiver may attach or destroy components while it runs.
  const std::vector<ComponentHandle> receivers = [&] {
    std::vector<ComponentHandle> hs;
    hs.reserve(components_.size());
    for (Component* c : components_) hs.push_back(c->handle());
    return hs;
  }();
  for (ComponentHandle h : receivers) {
    // Resolved again for each receiver, so one that an earlier call removed is skipped. Each
    // component answers with its first method of that name, and disabled ones are called too.
    Component* c = world_->component(h);
    if (!c) continue;
    for (const MessageMethod& m : c->Messages()) {
      if (m.name == method) {
        m.invoke(*c, argument);
        ++called;
        break;
      }
    }
  }
  return called;
}

// This flag is what permits the plain static_cast from Component to Behaviour used throughout.
Behaviour::Behaviour() { static_cast<Component*>(this)->isBehaviour_ = true; }

void Behaviour::RefreshRunnable() {
  const bool now = registered_ && started_ && enabled_ && owner_->activeInHierarchy_;
  if (now == runnable_) return;
  runnable_ = now;
  RunnableChanged();
}

void Behaviour::SetHooks(unsigned hooks) {
  hooks &= kAllHooks;
  if (registered_) {
    World& world = *owner_->world_;
    // Only changed bits touch the lists: going from 0b001 to 0b101 adds the behaviour to list 2
    // and keeps its place in list 0. Before registration the bits are just stored, and Register
    // reads them later.
    for (int list = 0; list < 3; ++list) {
      const unsigned bit = 1u << list;
      if ((hooks & bit) && !(hooks_ & bit)) world.AddToHook(*this, list);
      if (!(hooks & bit) && (hooks_ & bit)) world.RemoveFromHook(*this, list);
    }
  }
  hooks_ = hooks;
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner only the flag changes; AttachComponent reads it later to decide on OnEnable.
  if (owner_) RefreshRunnable();
  if (!owner_ || !owner_->activeInHierarchy_ || destroyRequested()) return;
  if (enabled) OnEnable(); else OnDisable();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy_; }

RoutineHandle Behaviour::StartRoutine(std::string name, Routine routine) {
  return owner_->world_->StartRoutine(*this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) { owner_->world_->StopRoutines(*this, name); }

void Behaviour::StopRoutine(const RoutineHandle& routine) {
  auto state = routine.state();
  // A handle to another behaviour's routine is ignored, as is one whose state is gone.
  if (state && state->owner == handle()) owner_->world_->StopRoutine(state);
}

void Behaviour::StopAllRoutines() { owner_->world_->StopAllRoutines(*this); }

// ---- Rigidbody ----

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::MovePosition(Vector3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform().SetRotation(q); }

// ---- Free functions ----

GameObject& CreateGameObject(std::string name) { return World::Current().CreateGameObject(std::move(name)); }
// The request is queued in the current world, so the object has to belong to that world; use
// World::Scope for an object of another one.
void Destroy(GameObject& object) { World::Current().Destroy(object); }
void Destroy(Component& component) { World::Current().Destroy(component); }
void DontDestroyOnLoad(GameObject& object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace pagewheel::engine
