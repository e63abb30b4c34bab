/*
 * Turns JSON descriptions into game objects and copies existing hierarchies, both in passes,
 * because a reference may point to an object that comes later. A build first makes the objects and
 * components while noting their ids and field blocks, then reads the fields, which queues
 * references, then resolves that queue and logs the errors gathered on the way. A clone makes the
 * whole tree first and fills a map from source to copy, then copies the fields through that map.
 * Both hold an Engine::BuildScope for the full run, so activating or enabling an object runs no
 * hooks midway.
 */
#include "engine/core/SceneBuilder.hpp"

#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Quat.hpp"

#include <fmt/format.h>
#include <map>

namespace engine {

// Gives an empty list for null and for a target that is not a GameObject, as the cast yields null
// in both cases.
std::vector<Object*> ComponentsOf(Object* target) {
  std::vector<Object*> out;
  if (auto* object = dynamic_cast<GameObject*>(target))
    for (auto& c : object->components())
      out.push_back(c.get());
  return out;
}

namespace {

// Reads references by the file's local ids once every object of the file exists.
class BuildContext : public ReadContext {
public:
  void DeferReference(const Json& reference, std::function<void(Object*)> assign) override {
    // The path is stored now because it will have moved on by the time the reference is resolved,
    // and an error then must still name this field.
    deferred.push_back({&reference, std::move(assign), Path()});
  }

  struct Deferred {
    const Json* reference; // in the data being built, which outlives the build
    std::function<void(Object*)> assign;
    std::string where;
  };
  std::vector<Deferred> deferred;
  // Game objects and components share this one id space, so an id may lead to either.
  std::map<long long, Object*> ids;
};

struct PendingFields {
  Component* component;
  const TypeDescriptor* type;
  const Json* fields;
};

// Serves one Run: the ids, queued references and errors in ctx_ belong to a single file and are
// not reset between runs.
class Builder {
public:
  Builder(Scene* scene, AssetDatabase* assets, std::string source)
      : scene_(scene), assets_(assets), source_(std::move(source)) {}

  // Returns the roots only; children are reached through them. The order of the passes matters:
  // fields can be read only once their components exist, and references resolved only once the ids
  // of the whole file are known.
  std::vector<GameObject*> Run(const Json& objects) {
    std::vector<GameObject*> roots;
    if (!objects.is_array()) {
      Log::Error(fmt::format("{}: \"objects\" must be an array", source_));
      return roots;
    }
    for (auto& description : objects)
      if (auto* root = MakeObject(description, nullptr)) roots.push_back(root);
    ReadFields();
    ResolveReferences();
    Report();
    return roots;
  }

private:
  // Creates the object before its components and children, which attach to it. The name stays on
  // the path until the children are done, so an error deep in the tree carries the names of its
  // ancestors. Null means the description was refused, and its children are then skipped too.
  GameObject* MakeObject(const Json& d, GameObject* parent) {
    if (!d.is_object()) {
      ctx_.Error("an object description must be a JSON object");
      return nullptr;
    }
    std::string name = Text(d, "name", "GameObject");
    GameObject* object = NewObject(name, parent);
    ctx_.path.push_back(name);
    if (d.contains("id")) Remember(d["id"], object);
    ReadObjectAttributes(d, *object);
    if (auto it = d.find("components"); it != d.end() && it->is_array())
      for (auto& c : *it)
        MakeComponent(c, *object);
    if (auto it = d.find("children"); it != d.end() && it->is_array())
      for (auto& child : *it)
        MakeObject(child, object);
    ctx_.path.pop_back();
    return object;
  }

  // A text member, or `fallback` when it is absent or (with a logged error) not text.
  std::string Text(const Json& d, const char* key, const char* fallback) {
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    ctx_.Error(fmt::format("\"{}\" must be text", key));
    return fallback;
  }

  GameObject* NewObject(const std::string& name, GameObject* parent) {
    Engine& engine = Engine::Current();
    GameObject* object =
        assets_ ? &assets_->CreateObject(name) : &engine.CreateGameObject(name, scene_);
    if (parent) engine.Reparent(*object, parent);
    return object;
  }

  void ReadObjectAttributes(const Json& d, GameObject& object) {
    if (auto it = d.find("tag"); it != d.end() && it->is_string()) object.SetTag(*it);
    if (auto it = d.find("layer"); it != d.end()) ReadLayer(*it, object);
    if (auto it = d.find("active"); it != d.end() && it->is_boolean())
      object.SetActive(it->get<bool>()); // no hooks while building
    Transform& t = object.transform();
    Vector3 position(0), scale(1);
    Quaternion rotation(1, 0, 0, 0);
    ReadValue(d, "position", position);
    ReadValue(d, "scale", scale);
    // An array of exactly three numbers is taken as Euler angles; other forms go to the quaternion
    // codec. With no rotation member, ReadValue returns early and the identity (1, 0, 0, 0) set
    // above stays.
    if (auto it = d.find("rotation"); it != d.end() && it->is_array() && it->size() == 3) {
      Vector3 euler(0);
      ReadValue(d, "rotation", euler);
      rotation = Quat::Euler(euler);
    } else {
      ReadValue(d, "rotation", rotation);
    }
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
  }

  // Layers are bit positions in masks: a number outside 0..31 or an unknown name is refused.
  void ReadLayer(const Json& layer, GameObject& object) {
    // -1 stands for every refusal. A value such as true or 1.5 matches neither branch and keeps
    // it, and 32 is turned into it below, so one check reports them all and the object keeps the
    // layer it had. The range is tested before the cast to int, which could otherwise cut a large
    // number down to a valid one.
    long long number = -1;
    if (layer.is_number_integer())
      number = layer.get<long long>(); // a number past the signed range reads negative
    else if (layer.is_string())
      number = LayerMask::NameToLayer(layer.get<std::string>());
    if (number >= LayerMask::kLayerCount) number = -1;
    if (number < 0)
      return ctx_.Error(
          fmt::format("layer {} is not a layer (0..31 or a layer name)", layer.dump()));
    object.SetLayer(static_cast<int>(number));
  }

  // An absent member leaves the value as the caller set it. The key is on the path while the codec
  // runs, so its errors name the member.
  template <class V> void ReadValue(const Json& d, const char* key, V& value) {
    auto it = d.find(key);
    if (it == d.end()) return;
    ctx_.path.push_back(key);
    Codec<V>::Read(*it, value, ctx_);
    ctx_.path.pop_back();
  }

  void MakeComponent(const Json& c, GameObject& object) {
    if (!c.is_object()) return ctx_.Error("a component description must be a JSON object");
    // Tested first because value() throws when the member exists with another type, which would
    // end the build of the whole file instead of costing one component. An absent type gives an
    // empty name and is handled by the lookup below.
    if (auto it = c.find("type"); it != c.end() && !it->is_string())
      return ctx_.Error("a component's \"type\" must be text");
    std::string typeName = c.value("type", std::string());
    const TypeDescriptor* type = TypeRegistry::Global().Find(typeName);
    if (!type || !type->create) {
      ctx_.Error(fmt::format("unknown component type '{}'", typeName));
      return;
    }
    Component* component = nullptr;
    // Each object is created with its Transform, so a description of one adds to the existing
    // component instead of making a second.
    if (typeName == "Transform")
      component = &object.transform();
    else
      component = &object.AddComponent(*type);
    if (c.contains("id")) Remember(c["id"], component);
    if (auto it = c.find("enabled"); it != c.end() && it->is_boolean())
      if (auto* b = dynamic_cast<Behaviour*>(component)) b->SetEnabled(it->get<bool>());
    // Only the address of the JSON is kept, so the data must stay alive and unchanged until
    // ReadFields.
    if (auto it = c.find("fields"); it != c.end()) pending_.push_back({component, type, &*it});
  }

  void Remember(const Json& id, Object* object) {
    if (!id.is_number_integer()) return ctx_.Error("an id must be an integer");
    // emplace keeps the first entry: if id 7 is used twice, references to 7 go to the object met
    // first.
    if (!ctx_.ids.emplace(id.get<long long>(), object).second)
      ctx_.Error(fmt::format("id {} is used twice", id.get<long long>()));
  }

  void ReadFields() {
    for (auto& p : pending_) {
      if (!p.fields->is_object()) {
        ctx_.Error(fmt::format("fields of {} must be an object", p.type->name));
        continue;
      }
      ctx_.path = {p.component->name(), p.type->name};
      // The field readers take an untyped pointer, so it has to come from the same descriptor that
      // supplies the fields.
      void* self = p.type->fromObject(p.component);
      for (auto& [key, value] : p.fields->items()) {
        const FieldInfo* field = p.type->FindField(key);
        ctx_.path.push_back(key);
        // An unknown key costs only itself; the other fields of the component are still read.
        if (!field)
          ctx_.Error("no such field");
        else
          field->read(self, value, ctx_);
        ctx_.path.pop_back();
      }
    }
    ctx_.path.clear();
  }

  // Accepts a template path, a resource path, {"ref": id} or a bare integer id. A failed lookup
  // returns null and fills the error, but an asset load that yields no object returns null with
  // the error left empty.
  Object* Resolve(const Json& reference, std::string& error) {
    if (reference.is_object() && reference.contains("template"))
      return LoadAsset(reference["template"], &AssetDatabase::LoadTemplate, error);
    if (reference.is_object() && reference.contains("resource"))
      return LoadAsset(reference["resource"], &AssetDatabase::LoadResource, error);
    const Json* id =
        reference.is_object() && reference.contains("ref") ? &reference["ref"] : &reference;
    if (!id->is_number_integer()) {
      error = "a reference needs {\"ref\": id}, {\"template\": path} or {\"resource\": path}";
      return nullptr;
    }
    auto it = ctx_.ids.find(id->get<long long>());
    if (it == ctx_.ids.end()) {
      error = fmt::format("no object or component with id {}", id->get<long long>());
      return nullptr;
    }
    Object* target = it->second;
    // Narrows an id that names a game object to one of its components, matched by exact type name.
    // If the id already names a component, the cast fails and this ends in the error below.
    if (reference.is_object() && reference.contains("component")) {
      if (!reference["component"].is_string()) {
        error = "a reference's component type must be text";
        return nullptr;
      }
      std::string wanted = reference["component"].get<std::string>();
      auto* object = dynamic_cast<GameObject*>(target);
      target = nullptr;
      if (object)
        for (auto& c : object->components())
          if (c->TypeName() == wanted) target = c.get();
      if (!target) error = fmt::format("id {} has no component {}", id->get<long long>(), wanted);
    }
    return target;
  }

  Object* LoadAsset(const Json& path, Ref<GameObject> (AssetDatabase::*load)(const std::string&),
                    std::string& error) {
    if (!path.is_string()) {
      error = "a template or resource reference needs its path as text";
      return nullptr;
    }
    return (Engine::Current().assets().*load)(path.get<std::string>()).Get();
  }

  void ResolveReferences() {
    // The assign callbacks must not defer further references, since growing the vector would
    // invalidate this loop.
    for (auto& d : ctx_.deferred) {
      std::string error;
      Object* target = Resolve(*d.reference, error);
      if (!error.empty()) ctx_.errors.push_back(d.where + ": " + error);
      // Puts the field's saved location back as the whole path, so that errors raised during the
      // assignment can name it. The text is moved out only after the error line above has used it.
      ctx_.path.resize(1);
      ctx_.path.front() = std::move(d.where);
      // Called for failed references as well, with null.
      d.assign(target);
    }
    ctx_.path.clear();
  }

  void Report() {
    for (auto& error : ctx_.errors)
      Log::Error(fmt::format("{}: {}", source_, error));
  }

  Scene* scene_;
  AssetDatabase* assets_;
  std::string source_;
  BuildContext ctx_;
  std::vector<PendingFields> pending_;
};

// A copied component whose fields are copied once the whole hierarchy exists.
struct CopiedComponent {
  const Component* source;
  Component* copy;
  const TypeDescriptor* type;
};

// Copies one object without its children. Field values wait in the copied list, because they may
// refer to objects of the tree that have no copy yet; the map entries made here are what later
// leads such references to the copies.
void CloneStructure(const GameObject& source, GameObject& copy, CopyContext& ctx,
                    std::vector<CopiedComponent>& copied) {
  ctx.map[&source] = &copy;
  ctx.map[&source.transform()] = &copy.transform();
  copy.SetTag(source.tag());
  copy.SetLayer(source.layer());
  Transform& t = copy.transform();
  t.SetLocalPosition(source.transform().localPosition());
  t.SetLocalRotation(source.transform().localRotation());
  t.SetLocalScale(source.transform().localScale());
  for (auto& c : source.components()) {
    // The copy already has its own Transform, mapped and posed above, so adding another here would
    // duplicate it.
    if (c.get() == &source.transform()) continue;
    const TypeDescriptor* type = TypeRegistry::Global().FindFor(*c);
    if (!type || !type->create) {
      Log::Error(fmt::format("Instantiate: component type of '{}' is not registered; not copied",
                             source.name()));
      continue;
    }
    Component& added = copy.AddComponent(*type);
    if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
      static_cast<Behaviour&>(added).SetEnabled(b->enabled());
    ctx.map[c.get()] = &added;
    copied.push_back({c.get(), &added, type});
  }
}

} // namespace

std::vector<GameObject*> SceneBuilder::Build(const Json& objects, Scene* scene,
                                             AssetDatabase* assets, const std::string& source) {
  // Declared outside the try block, so building mode also covers the error handling and ends on
  // every way out.
  Engine::BuildScope scope(Engine::Current());
  try {
    return Builder(scene, assets, source).Run(objects);
  } catch (const std::exception& e) {
    // Whatever the data holds, a load never leaves the engine half-built.
    Log::Error(fmt::format("{}: could not be read ({})", source, e.what()));
    return {};
  }
}

GameObject& CloneHierarchy(const GameObject& original, Scene* scene) {
  Engine& engine = Engine::Current();
  Engine::BuildScope scope(engine);
  CopyContext ctx;
  std::vector<CopiedComponent> copied;
  // A std::function, because the lambda has to call itself for the children. New copies are hung
  // under the copied parent, so the child list being walked does not change, unless a copy were
  // placed under the source itself.
  std::function<GameObject&(const GameObject&, GameObject*)> clone =
      [&](const GameObject& source, GameObject* parent) -> GameObject& {
    GameObject& copy = engine.CreateGameObject(source.name(), scene);
    copy.SetActive(source.activeSelf()); // no hooks while building
    if (parent) engine.Reparent(copy, parent);
    CloneStructure(source, copy, ctx, copied);
    for (auto* child : source.transform().children())
      clone(child->gameObject(), &copy);
    return copy;
  };
  // Without a parent the copy becomes a root of the scene, even when the original is a child of
  // another object.
  GameObject& root = clone(original, nullptr);
  root.templateFile_ = original.templateFile_;
  // By now the map covers the whole tree, so a field of the first child that refers to the last
  // one finds its copy.
  for (auto& [source, copy, type] : copied) {
    void* dst = type->fromObject(copy);
    // fromObject takes a non-const component; the source is still only read, through a const
    // pointer.
    const void* src = type->fromObject(const_cast<Component*>(source));
    for (auto& field : type->fields)
      field.copy(dst, src, ctx);
  }
  return root;
}

} // namespace engine
