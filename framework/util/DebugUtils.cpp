/*
 * Builds one line of text per call, wrapped in a colour tag pair when the colour has one, and
 * hands it to the engine log at the level that matches the type.
 */
#include "framework/util/DebugUtils.h"

#include <string>

#include "engine/core/Log.h"

namespace candrel {
namespace {

std::string_view ColorTag(LogColor color) {
  switch (color) {
    case LogColor::Green:
      return "<color=#00A000>";
    case LogColor::Blue:
      return "<color=#00FFFF>";
    case LogColor::Yellow:
      return "<color=#FFFF00>";
    case LogColor::Red:
      return "<color=#FF0000>";
    default:
      return {};
  }
}

}  // namespace

void DebugUtils::Log(std::string_view text, LogType type, LogColor color) {
  const std::string_view open = ColorTag(color);
  // One buffer per thread, kept for its capacity: a line logged every move allocates nothing.
  thread_local std::string line;
  line.clear();
  // Default, or a value outside the enum, has no opening tag, so the closing one is left out too;
  // Red turns "x" into "<color=#FF0000>x</color>".
  if (open.empty()) {
    line.append(text);
  } else {
    line.append(open).append(text).append("</color>");
  }
  switch (type) {
    case LogType::Error:
      engine::Log(engine::LogLevel::Error, line);
      break;
    case LogType::Warning:
      engine::Log(engine::LogLevel::Warning, line);
      break;
    default:
      engine::Log(engine::LogLevel::Info, line);
      break;
  }
}

}  // namespace candrel
