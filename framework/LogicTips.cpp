/*
 * Keeps the latest 64 tips in one list shared by the whole program, oldest first. A tip added
 * while no engine is current gets time 0.
 */
#include "framework/LogicTips.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace candrel {
namespace {

std::vector<LogicTips::Tip>& Tips() {
  static std::vector<LogicTips::Tip> tips;
  return tips;
}

}  // namespace

void LogicTips::AddTips(std::string_view content) {
  const engine::Engine* e = engine::Engine::Current();
  auto& tips = Tips();
  if (tips.size() == 64) tips.erase(tips.begin());
  tips.push_back({std::string(content), e != nullptr ? e->time().time : 0.0});
  engine::LogInfo("tip: " + std::string(content));
}

// Returns the live list: a later AddTips or Clear changes it and may invalidate iterators.
const std::vector<LogicTips::Tip>& LogicTips::Shown() {
  return Tips();
}

void LogicTips::Clear() {
  Tips().clear();
}

}  // namespace candrel
