/*
 * Puts the simulated services on game time, then delivers their due work from SampleInput.
 */
#include "game/monetization/services/ServicesOnGameClock.hpp"

#include "sdk/ServiceThread.hpp"

void ServicesOnGameClock::Install(engine::Engine& engine) {
  sdk::ServiceThread::UseGameClock(true);
  // Asking for the module is what installs it, so the result is unused.
  engine.Module<ServicesOnGameClock>();
}

void ServicesOnGameClock::SampleInput() {
  sdk::ServiceThread::DeliverDue(engine::Engine::Current().clock().Now());
}
