#pragma once
#include <string>

// An X display for the window tests: a private Xvfb started once for the test program (and
// ended with it), else the display the tests were started on. Also picks Mesa's software GL and
// SDL's silent audio driver, so that the results are the same on every machine.
// Empty when there is a display; else why there is none.
std::string EnsureXDisplay();
