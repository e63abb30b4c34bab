/*
 * Drains the services' main-thread queue each time the engine presents.
 */
#include "game/monetization/services/SdkMainThreadPump.hpp"

#include "sdk/MainThreadQueue.hpp"

void SdkMainThreadPump::Present() { sdk::MainThreadQueue::RunPending(); }
