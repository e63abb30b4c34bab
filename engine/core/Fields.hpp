#pragma once
#include "engine/core/Ref.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

template <class T> class TypeInfo;

// What a field reader reports: type mismatches as errors, absent members as missing, with the
// path of the member ("m_Modes[1].Levels").
class ReadContext {
public:
  virtual ~ReadContext() = default;
  // Scene and template loading resolve object references after every object exists. `reference`
  // lies in the data being read, which lives until then; while `assign` runs, Path() names the
  // member the reference was read for.
  virtual void DeferReference(const Json& reference, std::function<void(Object*)> assign);
  void Error(const std::string& message);
  void Missing(const std::string& member);
  std::string Path() const;

  std::vector<std::string> errors;
  std::vector<std::string> missing;
  std::vector<std::string> path;
};

// Maps the objects of a copied hierarchy to their copies, so references inside a copy point to
// the copy.
class CopyContext {
public:
  Object* Remap(Object* source) const {
    auto it = map.find(source);
    return it == map.end() ? source : it->second;
  }
  std::unordered_map<const Object*, Object*> map;
};

// How references are written: scene dumps name local ids; plain records hold none.
class WriteContext {
public:
  virtual ~WriteContext() = default;
  virtual Json Reference(const Object* target) const;
};

template <class V, class Enable = void> struct Codec;

template <class T>
concept Described = requires(TypeInfo<T>& info) {
  T::Describe(info);
};

struct DescribedCodec {
  template <class V> static void Read(const Json& json, V& value, ReadContext& ctx);
  template <class V> static void Write(const V& value, Json& json, const WriteContext& ctx);
  template <class V> static void Copy(V& dst, const V& src, CopyContext& ctx);
};

template <> struct Codec<bool> {
  static void Read(const Json& json, bool& value, ReadContext& ctx) {
    if (json.is_boolean())
      value = json.get<bool>();
    else if (json.is_number_integer())
      value = json.get<long long>() != 0;
    else
      ctx.Error("expected a boolean");
  }
  static void Write(const bool& value, Json& json, const WriteContext&) { json = value; }
  static void Copy(bool& dst, const bool& src, CopyContext&) { dst = src; }
};

template <class V>
struct Codec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static void Read(const Json& json, V& value, ReadContext& ctx) {
    // Unsigned first: read as signed, a number near 2^64 would wrap to a small negative one.
    if (json.is_number_unsigned()) {
      Store(json.get<unsigned long long>(), value, ctx);
    } else if (json.is_number_integer()) {
      Store(json.get<long long>(), value, ctx);
    } else if (json.is_number_float() && std::floor(json.get<double>()) == json.get<double>()) {
      // A whole number written as a float; out of range it would not convert.
      double v = json.get<double>();
      if (v < static_cast<double>(std::numeric_limits<V>::min()) ||
          v > static_cast<double>(std::numeric_limits<V>::max()))
        return ctx.Error("integer out of range");
      value = static_cast<V>(v);
    } else {
      ctx.Error("expected an integer");
    }
  }
  static void Write(const V& value, Json& json, const WriteContext&) { json = value; }
  static void Copy(V& dst, const V& src, CopyContext&) { dst = src; }

private:
  template <class N> static void Store(N number, V& value, ReadContext& ctx) {
    if (!std::in_range<V>(number)) return ctx.Error("integer out of range");
    value = static_cast<V>(number);
  }
};

// Floats are written by their shortest decimal form (0.1f as 0.1), as a player's JSON writer does.
double ShortestDouble(float value);

template <class V> struct Codec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static void Read(const Json& json, V& value, ReadContext& ctx) {
    if (json.is_number())
      value = static_cast<V>(json.get<double>());
    else
      ctx.Error("expected a number");
  }
  static void Write(const V& value, Json& json, const WriteContext&) {
    if constexpr (std::is_same_v<V, float>)
      json = ShortestDouble(value);
    else
      json = value;
  }
  static void Copy(V& dst, const V& src, CopyContext&) { dst = src; }
};

template <class V> struct Codec<V, std::enable_if_t<std::is_enum_v<V>>> {
  using U = std::underlying_type_t<V>;
  static void Read(const Json& json, V& value, ReadContext& ctx) {
    U raw = static_cast<U>(value);
    Codec<U>::Read(json, raw, ctx);
    value = static_cast<V>(raw);
  }
  static void Write(const V& value, Json& json, const WriteContext&) {
    json = static_cast<U>(value);
  }
  static void Copy(V& dst, const V& src, CopyContext&) { dst = src; }
};

template <> struct Codec<std::string> {
  static void Read(const Json& json, std::string& value, ReadContext& ctx) {
    if (json.is_string())
      value = json.get<std::string>();
    else if (json.is_null())
      value.clear();
    else
      ctx.Error("expected a string");
  }
  static void Write(const std::string& value, Json& json, const WriteContext&) { json = value; }
  static void Copy(std::string& dst, const std::string& src, CopyContext&) { dst = src; }
};

// Vectors and colours as arrays of numbers; quaternions as [x, y, z, w].
template <int N, glm::qualifier Q> struct Codec<glm::vec<N, float, Q>> {
  using V = glm::vec<N, float, Q>;
  static void Read(const Json& json, V& value, ReadContext& ctx) {
    if (!json.is_array() || json.size() != static_cast<size_t>(N))
      return ctx.Error("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i)
      Codec<float>::Read(json[static_cast<size_t>(i)], value[i], ctx);
  }
  static void Write(const V& value, Json& json, const WriteContext& ctx) {
    json = Json::array();
    for (int i = 0; i < N; ++i) {
      Json element;
      Codec<float>::Write(value[i], element, ctx);
      json.push_back(element);
    }
  }
  static void Copy(V& dst, const V& src, CopyContext&) { dst = src; }
};

template <glm::qualifier Q> struct Codec<glm::qua<float, Q>> {
  using V = glm::qua<float, Q>;
  static void Read(const Json& json, V& value, ReadContext& ctx) {
    glm::vec4 raw(value.x, value.y, value.z, value.w);
    Codec<glm::vec4>::Read(json, raw, ctx);
    value = V(raw.w, raw.x, raw.y, raw.z);
  }
  static void Write(const V& value, Json& json, const WriteContext& ctx) {
    Codec<glm::vec4>::Write(glm::vec4(value.x, value.y, value.z, value.w), json, ctx);
  }
  static void Copy(V& dst, const V& src, CopyContext&) { dst = src; }
};

template <class V> struct Codec<std::vector<V>> {
  static void Read(const Json& json, std::vector<V>& value, ReadContext& ctx) {
    if (!json.is_array()) return ctx.Error("expected an array");
    // An array replaces the default whole: its length comes from the text.
    value.assign(json.size(), V{});
    // One path entry, rewritten for each element: long arrays (a mesh's triangles) would
    // otherwise build and free a string per element.
    ctx.path.emplace_back();
    for (size_t i = 0; i < json.size(); ++i) {
      char index[24] = "[";
      char* end = std::to_chars(index + 1, index + sizeof(index) - 1, i).ptr;
      *end++ = ']';
      ctx.path.back().assign(index, end);
      Codec<V>::Read(json[i], value[i], ctx);
    }
    ctx.path.pop_back();
  }
  static void Write(const std::vector<V>& value, Json& json, const WriteContext& ctx) {
    json = Json::array();
    for (auto& element : value) {
      Json out;
      Codec<V>::Write(element, out, ctx);
      json.push_back(std::move(out));
    }
  }
  static void Copy(std::vector<V>& dst, const std::vector<V>& src, CopyContext& ctx) {
    dst.assign(src.size(), V{});
    for (size_t i = 0; i < src.size(); ++i)
      Codec<V>::Copy(dst[i], src[i], ctx);
  }
};

// The components of a game object (empty for anything else), for references that name an
// object where a component is wanted.
std::vector<Object*> ComponentsOf(Object* target);

// A reference to an object where a component is wanted means that object's first component of
// the wanted type, as scene data links them.
template <class T> T* CastReference(Object* target) {
  if (auto* exact = dynamic_cast<T*>(target)) return exact;
  for (Object* component : ComponentsOf(target))
    if (auto* found = dynamic_cast<T*>(component)) return found;
  return nullptr;
}

template <class T> struct Codec<Ref<T>> {
  static void Read(const Json& json, Ref<T>& value, ReadContext& ctx) {
    value.Reset();
    if (json.is_null()) return;
    ctx.DeferReference(json, [&value, &ctx](Object* target) {
      if (!target) return;
      value = Ref<T>(CastReference<T>(target));
      if (!value) ctx.Error("reference has the wrong type");
    });
  }
  static void Write(const Ref<T>& value, Json& json, const WriteContext& ctx) {
    json = ctx.Reference(value.Get());
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, CopyContext& ctx) {
    dst = Ref<T>(dynamic_cast<T*>(ctx.Remap(src.Get())));
  }
};

template <Described V> struct Codec<V> : DescribedCodec {
  static void Read(const Json& json, V& value, ReadContext& ctx) {
    DescribedCodec::Read(json, value, ctx);
  }
  static void Write(const V& value, Json& json, const WriteContext& ctx) {
    DescribedCodec::Write(value, json, ctx);
  }
  static void Copy(V& dst, const V& src, CopyContext& ctx) { DescribedCodec::Copy(dst, src, ctx); }
};

} // namespace engine
