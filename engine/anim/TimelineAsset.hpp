#pragma once
#include "engine/core/Engine.hpp"
#include "engine/core/Fields.hpp"
#include "engine/math/Types.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;

// What an activation track leaves its object as when the timeline stops.
enum class PostPlaybackState { Active, Inactive, Revert, LeaveAsIs };

// Shows its object during its clips and hides it between them.
struct ActivationTrack {
  struct Clip {
    double start = 0;
    double end = 0;
  };
  std::string name;
  std::vector<Clip> clips;
  PostPlaybackState postPlayback = PostPlaybackState::LeaveAsIs;

  bool ActiveAt(double time) const;
};

// Moves its object through local poses, linearly between keys and held outside them.
struct TransformTrack {
  struct Key {
    double time = 0;
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
  };
  std::string name;
  std::vector<Key> keys; // by time

  void Apply(double time, Transform& target) const;
};

// Named notifications at points in time, delivered to the signal receivers of its object.
struct SignalTrack {
  struct Marker {
    double time = 0;
    std::string signal;
  };
  std::string name;
  std::vector<Marker> markers; // by time
};

// A cut scene: a duration and tracks by name; a timeline player binds each track name to an
// object of the scene. In a file (assets/timelines/<path>.timeline.json):
//   {"duration": 4, "tracks": [
//     {"type": "Activation", "name": "Cam", "clips": [[0, 3.5]], "postPlayback": "Inactive"},
//     {"type": "Transform", "name": "Cam", "keys": [{"time": 0, "position": [0, 2, -5],
//                                                    "rotation": [10, 0, 0]}]},
//     {"type": "Signal", "name": "Level", "markers": [{"time": 2, "signal": "Blast"}]}]}
// Without "duration" a timeline lasts until its last clip end, key or marker. Rotations are
// Euler degrees.
class TimelineAsset {
public:
  // Reads a timeline; on failure nullptr, with what is wrong in `error`.
  static std::shared_ptr<TimelineAsset> FromJson(const std::string& name, const Json& json,
                                                 std::string& error);
  // The timeline of the running engine by path, loaded once; nullptr with a logged error.
  static std::shared_ptr<TimelineAsset> Load(const std::string& path);

  const std::string& name() const { return name_; }
  double duration = 0;
  std::vector<ActivationTrack> activationTracks;
  std::vector<TransformTrack> transformTracks;
  std::vector<SignalTrack> signalTracks;

private:
  std::string name_;
};

// The timelines of one engine by path: texts added in memory first (tests), then the files.
class TimelineLibrary : public EngineSystem {
public:
  static TimelineLibrary& Current() { return Engine::Current().Module<TimelineLibrary>(); }
  void AddText(const std::string& path, const std::string& jsonText);
  std::shared_ptr<TimelineAsset> Load(const std::string& path);

private:
  std::shared_ptr<TimelineAsset> Read(const std::string& path) const;

  std::map<std::string, std::string> texts_;
  std::map<std::string, std::shared_ptr<TimelineAsset>> loaded_;
};

} // namespace engine
