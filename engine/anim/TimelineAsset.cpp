/*
 * Turns timeline JSON into tracks, samples those tracks at a given time and keeps parsed timelines
 * by path. A load goes through the library's cache to a text or file, then to FromJson, which
 * hands each element of "tracks" to the reader for its type. The readers share one ReadContext:
 * they push and pop its path as they descend and collect errors instead of stopping, and a single
 * error rejects the whole asset. They also sort keys and markers, which LastMoment and
 * TransformTrack::Apply rely on.
 */
#include "engine/anim/TimelineAsset.hpp"

#include "engine/core/AssetDatabase.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

// Same order as PostPlaybackState, because ReadActivation casts the index found here to the enum.
constexpr const char* kPostPlayback[] = {"Active", "Inactive", "Revert", "LeaveAsIs"};

// A missing key is an error here, so callers with an optional key test contains() first. The path
// is pushed before the lookup so that either kind of error is recorded under the key.
template <class V> void Member(const Json& json, const char* key, V& value, ReadContext& ctx) {
  ctx.path.push_back(key);
  if (auto it = json.find(key); it != json.end())
    Codec<V>::Read(*it, value, ctx);
  else
    ctx.Error("missing");
  ctx.path.pop_back();
}

// Runs `read` on each element of the array `json[key]`, with the element's path.
template <class F> void Each(const Json& json, const char* key, ReadContext& ctx, F read) {
  auto it = json.find(key);
  if (it == json.end() || !it->is_array())
    return ctx.Error(fmt::format("needs an array \"{}\"", key));
  for (size_t i = 0; i < it->size(); ++i) {
    ctx.path.push_back(fmt::format("{}[{}]", key, i));
    // Arrays pass as well as objects because a clip is written as [start, end].
    if ((*it)[i].is_object() || (*it)[i].is_array())
      read((*it)[i]);
    else
      ctx.Error("expected an object");
    ctx.path.pop_back();
  }
}

void ReadActivation(const Json& json, ActivationTrack& track, ReadContext& ctx) {
  Each(json, "clips", ctx, [&](const Json& clip) {
    std::vector<double> range;
    Codec<std::vector<double>>::Read(clip, range, ctx);
    // Leaves only the lambda: this clip is dropped, and Each still pops the path and reads the
    // remaining clips.
    if (range.size() != 2) return ctx.Error("a clip is [start, end]");
    track.clips.push_back({range[0], range[1]});
  });
  if (!json.contains("postPlayback")) return;
  std::string state;
  Member(json, "postPlayback", state, ctx);
  auto* found = std::find(std::begin(kPostPlayback), std::end(kPostPlayback), state);
  if (found == std::end(kPostPlayback))
    ctx.Error(fmt::format("no post-playback state '{}'", state));
  else
    track.postPlayback = static_cast<PostPlaybackState>(found - std::begin(kPostPlayback));
}

void ReadTransform(const Json& json, TransformTrack& track, ReadContext& ctx) {
  Each(json, "keys", ctx, [&](const Json& k) {
    TransformTrack::Key key;
    Vector3 euler(0, 0, 0);
    Member(k, "time", key.time, ctx);
    Member(k, "position", key.position, ctx);
    Member(k, "rotation", euler, ctx);
    key.rotation = Quat::Euler(euler);
    track.keys.push_back(key);
  });
  // Stable, so keys with equal times keep their order in the file.
  std::ranges::stable_sort(track.keys, {}, &TransformTrack::Key::time);
}

void ReadSignals(const Json& json, SignalTrack& track, ReadContext& ctx) {
  Each(json, "markers", ctx, [&](const Json& m) {
    SignalTrack::Marker marker;
    Member(m, "time", marker.time, ctx);
    Member(m, "signal", marker.signal, ctx);
    track.markers.push_back(marker);
  });
  std::ranges::stable_sort(track.markers, {}, &SignalTrack::Marker::time);
}

template <class Track> Track& Named(std::vector<Track>& tracks, const std::string& name) {
  // The reference lasts only until the vector next grows, so ReadTrack fills the track at once.
  // Tracks with the same name stay separate entries.
  Track& track = tracks.emplace_back();
  track.name = name;
  return track;
}

void ReadTrack(const Json& json, TimelineAsset& asset, ReadContext& ctx) {
  std::string type, name;
  Member(json, "type", type, ctx);
  Member(json, "name", name, ctx);
  if (type == "Activation")
    ReadActivation(json, Named(asset.activationTracks, name), ctx);
  else if (type == "Transform")
    ReadTransform(json, Named(asset.transformTracks, name), ctx);
  else if (type == "Signal")
    ReadSignals(json, Named(asset.signalTracks, name), ctx);
  else
    ctx.Error(fmt::format("unknown track type '{}'", type));
}

// Clips are not sorted, so each end is compared; for sorted keys and markers the last one is
// enough. A clip [0, 3.5] and a marker at 2 give 3.5, and no content gives 0.
double LastMoment(const TimelineAsset& asset) {
  double end = 0;
  for (auto& track : asset.activationTracks)
    for (auto& clip : track.clips)
      end = std::max(end, clip.end);
  for (auto& track : asset.transformTracks)
    if (!track.keys.empty()) end = std::max(end, track.keys.back().time);
  for (auto& track : asset.signalTracks)
    if (!track.markers.empty()) end = std::max(end, track.markers.back().time);
  return end;
}

} // namespace

bool ActivationTrack::ActiveAt(double time) const {
  // The end is exclusive: with clips [0, 2] and [2, 4], time 2 belongs to the second alone, and
  // time 4 to neither.
  return std::ranges::any_of(clips,
                             [time](const Clip& c) { return time >= c.start && time < c.end; });
}

void TransformTrack::Apply(double time, Transform& target) const {
  if (keys.empty()) return;
  // Finds the first key strictly later than `time`. Of several keys at exactly `time`, the last
  // one therefore takes effect.
  auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
  if (next == keys.begin() || next == keys.end()) {
    const Key& held = next == keys.begin() ? keys.front() : keys.back();
    target.SetLocalPosition(held.position);
    target.SetLocalRotation(held.rotation);
    return;
  }
  const Key& a = *(next - 1);
  const Key& b = *next;
  // Here a.time <= time < b.time, so the divisor is above zero. Keys at 1 and 3 with time 1.5 give
  // t = 0.25.
  float t = static_cast<float>((time - a.time) / (b.time - a.time));
  target.SetLocalPosition(Vec::Lerp(a.position, b.position, t));
  target.SetLocalRotation(Quat::Slerp(a.rotation, b.rotation, t));
}

std::shared_ptr<TimelineAsset> TimelineAsset::FromJson(const std::string& name, const Json& json,
                                                       std::string& error) {
  if (!json.is_object()) {
    error = "a timeline is a JSON object";
    return nullptr;
  }
  auto asset = std::make_shared<TimelineAsset>();
  asset->name_ = name;
  ReadContext ctx;
  Each(json, "tracks", ctx, [&](const Json& track) { ReadTrack(track, *asset, ctx); });
  // Set first as the default; an explicit "duration" then replaces it, even with a shorter one.
  asset->duration = LastMoment(*asset);
  if (json.contains("duration")) Member(json, "duration", asset->duration, ctx);
  if (ctx.errors.empty()) return asset;
  error = ctx.errors.front();
  return nullptr;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Load(const std::string& path) {
  return TimelineLibrary::Current().Load(path);
}

void TimelineLibrary::AddText(const std::string& path, const std::string& jsonText) {
  texts_[path] = jsonText;
  // Drops the parsed copy so the next Load reads the new text; holders of the old asset keep it.
  loaded_.erase(path);
}

std::shared_ptr<TimelineAsset> TimelineLibrary::Load(const std::string& path) {
  if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
  auto asset = Read(path);
  // Failures are not stored, so a later Load of the same path tries again and logs again.
  if (asset) loaded_[path] = asset;
  return asset;
}

std::shared_ptr<TimelineAsset> TimelineLibrary::Read(const std::string& path) const {
  std::optional<Json> json;
  // An added text takes precedence over the file, which is not tried even when that text fails to
  // parse.
  if (auto it = texts_.find(path); it != texts_.end()) {
    json = ParseJson(it->second);
  } else {
    json = AssetDatabase::ReadJsonFile(Engine::Current().assetsDir() / "timelines" /
                                       (path + ".timeline.json"));
  }
  if (!json) {
    Log::Error(fmt::format("Timeline '{}' not found or not JSON", path));
    return nullptr;
  }
  std::string error;
  auto asset = TimelineAsset::FromJson(path, *json, error);
  if (!asset) Log::Error(fmt::format("Timeline '{}': {}", path, error));
  return asset;
}

} // namespace engine
