#pragma once

namespace sdk {

// Every simulated SDK back to its start state, with nothing left for the main thread to run.
// The data folder stays as set. Tests call it before each case.
void ResetAll();

} // namespace sdk
