#include "framework/util/DebugUtil.h"

#include <atomic>
#include <string>

#include "engine/core/Log.h"

namespace candrel {
namespace {

#ifdef NDEBUG
constexpr bool kOpenByDefault = false;
#else
constexpr bool kOpenByDefault = true;
#endif

// Any thread may log; the switch is read far more often than it is flipped.
std::atomic<bool> gOpen{kOpenByDefault};

}  // namespace

bool DebugUtil::isOpenLog() {
  return gOpen.load(std::memory_order_relaxed);
}

void DebugUtil::SetOpenLog(bool open) {
  gOpen.store(open, std::memory_order_relaxed);
}

void DebugUtil::Log(std::string_view tag, std::string_view msg, std::string_view /*colorName*/) {
  if (!isOpenLog()) return;
  std::string text;
  text.reserve(tag.size() + 1 + msg.size());
  text.append(tag).append(" ").append(msg);
  engine::LogInfo(text);
}

void DebugUtil::Log(std::string_view tag, std::string_view msg, float /*r*/, float /*g*/, float /*b*/,
                    float /*a*/) {
  Log(tag, msg, std::string_view("white"));
}

}  // namespace candrel
