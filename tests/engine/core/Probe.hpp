/*
 * Records lifecycle hooks as text so that tests can compare their exact order. All probes append
 * to one shared trace, and a test reads it through TakeTrace, which also empties it, so lines left
 * by setup must be taken before the step under test.
 */
#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <string>
#include <vector>

// A behaviour that writes every hook it receives into a shared trace, as "name.Hook".
class Probe : public engine::Behaviour {
public:
  // The function-local static lives as long as the process, so lines carry over from one test to
  // the next until they are taken.
  static std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
  }
  static void Describe(engine::TypeInfo<Probe>& t) {
    t.Field("label", &Probe::label).Field("target", &Probe::target).Method("Hit", &Probe::Hit);
  }
  static void Register() { engine::RegisterType<Probe>("Probe"); }

  std::string label = "probe";
  engine::Ref<engine::GameObject> target;
  int hits = 0;
  bool throwInUpdate = false;
  void Hit() {
    ++hits;
    Log("Hit");
  }

protected:
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override {
    Log("Update");
    // Thrown after logging, so the trace still shows the Update that failed.
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnGUI() override { Log("OnGUI"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

private:
  void Log(const char* hook) { Trace().push_back(label + "." + hook); }
};

// A probe that runs before the default order.
class EarlyProbe : public Probe {
public:
  static void Describe(engine::TypeInfo<EarlyProbe>& t) { t.Base<Probe>().Order(-100); }
  static void Register() { engine::RegisterType<EarlyProbe>("EarlyProbe"); }
};

inline std::vector<std::string> TakeTrace() {
  auto trace = std::move(Probe::Trace());
  // A moved-from vector has an unspecified content, so it is cleared explicitly.
  Probe::Trace().clear();
  return trace;
}
