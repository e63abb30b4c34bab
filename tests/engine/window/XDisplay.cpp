#include "tests/engine/window/XDisplay.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t server = -1;

void StopServer() {
  if (server <= 0) return;
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  server = -1;
}

// Xvfb writes the number of the display it took once it accepts connections (-displayfd).
std::string StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe for Xvfb";
  pid_t child = fork();
  if (child < 0) return "cannot fork Xvfb";
  if (child == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  char c = 0;
  // A server that has not answered in 20 s is not going to.
  while (poll(&wait, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (number.empty()) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return "Xvfb did not start (is the xvfb package installed?)";
  }
  server = child;
  std::atexit(StopServer);
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return "";
}

} // namespace

std::string EnsureXDisplay() {
  static const std::string reason = [] {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why = StartXvfb();
    if (why.empty() || std::getenv("DISPLAY")) return std::string();
    return why;
  }();
  return reason;
}

// SDL's session-bus connection keeps a buffer that libdbus never frees (lsan.supp says the same
// for the player the tests start).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
