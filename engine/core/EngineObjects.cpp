// The engine's object lifetime: creating objects and attaching components, activation, parents,
// destroys (deferred and at once) and the registry entries they leave.
#include "engine/core/Engine.hpp"

#include "engine/core/AssetDatabase.hpp"
#include "engine/core/HookCaller.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneDirector.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <algorithm>

namespace engine {
namespace {

// Clears `entry` at its place, if it is there; true when it was.
template <class T> bool ClearPlace(std::vector<T*>& list, size_t place, const T* entry) {
  if (place >= list.size() || list[place] != entry) return false;
  list[place] = nullptr;
  return true;
}

} // namespace

void Engine::DestroyAll() {
  // As with a scene unload, the scenes count as gone before their objects are destroyed, so
  // modules (physics) can tell a teardown from a destroy in play.
  std::vector<GameObject*> roots;
  for (Scene* scene : scenes_->AllScenes()) {
    scene->loaded_ = false;
    for (auto* root : scene->GetRootGameObjects())
      roots.push_back(root);
  }
  DestroyRootsNow(roots);
}

void Engine::DestroyRootsNow(const std::vector<GameObject*>& roots) {
  // Handles, because an OnDestroy may destroy a later root at once.
  std::vector<std::shared_ptr<ObjectHandle>> handles;
  for (auto* root : roots)
    handles.push_back(root->HandleCell());
  CallDestroyHooks(roots);
  // Last first: each root then comes off the end of its scene's list.
  for (auto it = handles.rbegin(); it != handles.rend(); ++it)
    if ((*it)->object) FreeGameObject(static_cast<GameObject&>(*(*it)->object));
  CompactIfSparse();
}

GameObject& Engine::CreateGameObject(const std::string& name, Scene* scene) {
  if (!scene) scene = &scenes_->ActiveSceneOrCreate();
  auto object = std::unique_ptr<GameObject>(new GameObject(name, scene, false));
  GameObject& ref = *object;
  scene->AddRoot(std::move(object));
  return ref;
}

void Engine::OnComponentAttached(Component& component) {
  component.creationIndex_ = nextCreationIndex_++;
  if (component.gameObject().isAsset()) return;
  component.registryIndex_ = static_cast<uint32_t>(components_.size());
  components_.push_back(&component);
  auto* behaviour = detail::As<Behaviour>(component);
  if (!behaviour) return;
  const TypeDescriptor* type = TypeRegistry::Global().FindFor(component);
  behaviour->executionOrder_ = type ? type->executionOrder : 0;
  behaviour->frameHooks_ = HookCaller::FrameHooksOf(*behaviour);
  // It joins the ordered list at the next loop, in one merge with the others made meanwhile.
  pendingBehaviours_.emplace_back(behaviour, behaviour->HandleCell());
  if (building_ == 0 && component.gameObject().activeInHierarchy()) HookCaller::Wake(*behaviour);
}

void Engine::UpdateActivation(GameObject& object) {
  ++activationChanges_;
  if (object.isAsset() || building_ > 0) return;
  ApplyActivation({&object});
}

void Engine::Wake(const std::vector<GameObject*>& roots) {
  if (building_ > 0) return;
  std::vector<GameObject*> live;
  for (auto* root : roots)
    if (!root->isAsset()) live.push_back(root);
  ApplyActivation(live);
}

// Each behaviour's state is read when its turn comes: an earlier hook may have destroyed,
// deactivated or woken it already.
void Engine::ApplyActivation(const std::vector<GameObject*>& roots) {
  for (auto& [b, alive] : HookCaller::InOrder(roots)) {
    if (!alive->object) continue;
    if (b->gameObject().activeInHierarchy()) {
      HookCaller::Wake(*b);
    } else {
      routines_.StopAll(*b);
      HookCaller::Disable(*b);
    }
  }
}

void Engine::SetBehaviourEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
  if (b.gameObject().isAsset() || building_ > 0) return;
  if (!enabled)
    HookCaller::Disable(b);
  else if (b.awoken_)
    HookCaller::Enable(b);
}

std::unique_ptr<GameObject> Engine::TakeOwnership(GameObject& object) {
  if (Transform* parent = object.transform().parent()) {
    // From the end: unloads and teardowns destroy the last child first.
    auto& list = parent->gameObject().ownedChildren_;
    auto it = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned;
    if (it != list.rend()) {
      owned = std::move(*it);
      list.erase(std::next(it).base());
    }
    object.transform().DetachFromParentList();
    return owned;
  }
  if (object.scene_) return object.scene_->TakeRoot(object);
  return assets_->TakeOwnership(object);
}

void Engine::Reparent(GameObject& object, GameObject* newParent) {
  if (newParent && newParent->isAsset() != object.isAsset()) {
    Log::Error("Cannot parent a template object to a scene object (or the reverse)", &object);
    return;
  }
  bool wasActive = object.activeInHierarchy();
  Scene* scene = object.scene();
  auto owned = TakeOwnership(object);
  if (!owned) return;
  if (newParent) {
    object.scene_ = nullptr;
    object.transform().parent_ = &newParent->transform();
    newParent->transform().children_.push_back(&object.transform());
    newParent->ownedChildren_.push_back(std::move(owned));
  } else if (scene) {
    object.scene_ = scene;
    scene->AddRoot(std::move(owned));
  } else {
    assets_->Adopt(std::move(owned));
  }
  if (object.activeInHierarchy() != wasActive) UpdateActivation(object);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects", &object);
    return;
  }
  Scene& keep = scenes_->DontDestroyScene();
  if (object.scene_ == &keep || object.isAsset()) return;
  auto owned = TakeOwnership(object);
  if (!owned) return;
  object.scene_ = &keep;
  keep.AddRoot(std::move(owned));
}

void Engine::Destroy(Object& object, double delay) {
  destroyQueue_.push_back({object.HandleCell(), time_.gameTime + std::max(0.0, delay)});
}

void Engine::RunDueDestroys() {
  std::vector<std::shared_ptr<ObjectHandle>> due;
  std::erase_if(destroyQueue_, [&](const PendingDestroy& entry) {
    if (!entry.target->object) return true;
    if (entry.due > time_.gameTime + kTimeTolerance) return false;
    due.push_back(entry.target);
    return true;
  });
  for (auto& handle : due)
    if (handle->object) DestroyImmediate(*handle->object);
}

void Engine::DestroyImmediate(Object& object) {
  if (object.IsDead()) return;
  if (auto* go = dynamic_cast<GameObject*>(&object)) return DestroyGameObjectNow(*go);
  if (auto* component = dynamic_cast<Component*>(&object)) return DestroyComponentNow(*component);
}

void Engine::CallDestroyHooks(Behaviour& b) {
  auto alive = b.HandleCell();
  routines_.StopAll(b);
  routines_.CancelInvoke(b);
  HookCaller::Disable(b);
  if (!alive->object || !b.awoken_) return; // OnDisable may have destroyed it
  b.awoken_ = false;
  HookCaller::Call(b, "OnDestroy", [](Behaviour& self) { self.OnDestroy(); });
}

void Engine::CallDestroyHooks(const std::vector<GameObject*>& roots) {
  for (auto& [b, alive] : HookCaller::InOrder(roots))
    if (alive->object) CallDestroyHooks(*b);
}

void Engine::Unregister(Component& component) {
  if (ClearPlace(components_, component.registryIndex_, &component)) ++deadEntries_;
  if (auto* b = detail::As<Behaviour>(component)) {
    ClearPlace(behaviours_, b->loopIndex_, b);
    routines_.StopAll(*b);
    routines_.CancelInvoke(*b);
  }
  needsCompaction_ = true;
}

void Engine::MarkDead(GameObject& object) {
  for (auto& child : object.ownedChildren_)
    MarkDead(*child);
  for (auto& component : object.components_) {
    Unregister(*component);
    component->MarkDead();
  }
  ForEachSystem("destroy report", [&](EngineSystem& s) { s.OnObjectDestroyed(object); });
  object.MarkDead();
}

void Engine::DestroyGameObjectNow(GameObject& object) {
  auto alive = object.HandleCell();
  if (!object.isAsset()) CallDestroyHooks({&object});
  if (!alive->object) return; // a hook destroyed it already
  FreeGameObject(object);
  CompactIfSparse();
}

// After its hooks: nothing of it runs again.
void Engine::FreeGameObject(GameObject& object) {
  MarkDead(object);
  auto owned = TakeOwnership(object);
  owned.reset();
}

void Engine::DestroyComponentNow(Component& component) {
  if (&component == &component.gameObject().transform()) {
    Log::Error("A Transform cannot be destroyed; destroy its game object instead", &component);
    return;
  }
  auto alive = component.HandleCell();
  if (auto* b = detail::As<Behaviour>(component); b && !component.gameObject().isAsset())
    CallDestroyHooks(*b);
  if (!alive->object) return;
  Unregister(component);
  component.MarkDead();
  auto owned = component.gameObject().Detach(component);
  owned.reset();
  CompactIfSparse();
}

} // namespace engine
