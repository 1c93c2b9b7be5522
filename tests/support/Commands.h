#pragma once
// Programs of the host the window tests drive (Xvfb, xdotool, xwd), installed by scripts/setup.

#include <cstdlib>
#include <string>

namespace testsupport {

/// Whether `tool` is on the PATH.
inline bool HaveCommand(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0;
}

}  // namespace testsupport
