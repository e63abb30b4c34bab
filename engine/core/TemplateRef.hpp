#pragma once
#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>
#include <string>

namespace engine {

// A reference that data gives as a template ({"template": "Levels/Career/Level1"}) and that loads
// the template when it is first used, not when the scene is read: a table of every level or
// vehicle a scene can play then costs only the ones it plays. Any other reference ({"ref": id})
// is resolved with the scene, as a Ref is.
template <class T> class TemplateRef {
public:
  TemplateRef() = default;
  TemplateRef(Ref<T> target) : target_(std::move(target)) {}

  // The target; a template is loaded on the first call. Empty when the template cannot be loaded
  // or holds no T (said once in the log).
  Ref<T> Get() const {
    if (!path_.empty() && !tried_) {
      tried_ = true;
      target_ = Load(path_);
    }
    return target_;
  }
  // The template this names, or empty for a reference given some other way.
  const std::string& templatePath() const { return path_; }

private:
  friend struct Codec<TemplateRef<T>>;

  static Ref<T> Load(const std::string& path) {
    Ref<GameObject> root = Engine::Current().assets().LoadTemplate(path);
    if (!root) return {};
    Ref<T> target(CastReference<T>(root.Get()));
    if (!target)
      Log::Error(fmt::format("The template '{}' has the wrong type for its reference", path));
    return target;
  }

  std::string path_;
  mutable Ref<T> target_;
  mutable bool tried_ = false;
};

template <class T> struct Codec<TemplateRef<T>> {
  static void Read(const Json& json, TemplateRef<T>& value, ReadContext& ctx) {
    value = TemplateRef<T>();
    auto path = json.is_object() ? json.find("template") : json.end();
    if (path == json.end()) return Codec<Ref<T>>::Read(json, value.target_, ctx);
    if (!path->is_string()) return ctx.Error("a template reference needs its path as text");
    value.path_ = path->template get<std::string>();
  }
  static void Write(const TemplateRef<T>& value, Json& json, const WriteContext& ctx) {
    if (value.path_.empty()) return Codec<Ref<T>>::Write(value.target_, json, ctx);
    json = Json{{"template", value.path_}};
  }
  static void Copy(TemplateRef<T>& dst, const TemplateRef<T>& src, CopyContext& ctx) {
    dst.path_ = src.path_;
    dst.tried_ = src.tried_;
    Codec<Ref<T>>::Copy(dst.target_, src.target_, ctx);
  }
};

} // namespace engine
