#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/TypeRegistry.hpp"

#include <string>
#include <vector>

namespace engine {

// What a signal of a timeline does on one object: the methods bound to it in scene data.
struct SignalReaction {
  static void Describe(TypeInfo<SignalReaction>& t) {
    t.Field("signal", &SignalReaction::signal).Field("reaction", &SignalReaction::reaction);
  }
  std::string signal;
  Event reaction;
};

// Turns the signals of a timeline's signal track bound to this object into method calls.
class SignalReceiver : public Behaviour {
public:
  static void Describe(TypeInfo<SignalReceiver>& t) {
    t.Field("reactions", &SignalReceiver::reactions_);
  }

  // Runs every reaction to `signal`, while the receiver is enabled and its object active.
  void Receive(const std::string& signal) const;
  // The reaction to `signal`, made empty when there is none (for listeners added at run time).
  Event& Reaction(const std::string& signal);

private:
  std::vector<SignalReaction> reactions_;
};

} // namespace engine
