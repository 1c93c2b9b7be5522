#pragma once
// What the player was shown during a test: the toast line's texts and the rewarded videos.

#include <string>
#include <string_view>

#include "economy/Config.h"
#include "engine/standins/ScriptedAdSdk.h"
#include "framework/views/LogicTips.h"

namespace testsupport {

/// Whether the toast line has shown exactly `text`.
inline bool Toasted(std::string_view text) {
  for (const auto& tip : candrel::LogicTips::Shown())
    if (tip.content == text) return true;
  return false;
}

/// How many rewarded videos (the settings' rewarded placement) the scripted advert service showed.
inline int RewardedVideoShows(const engine::ScriptedAdSdk& sdk) {
  int n = 0;
  const std::string& id = candrel::Config::Instance().Settings().ads.reward_id;
  for (const std::string& s : sdk.shows.entries()) n += s.rfind(id + "@", 0) == 0;
  return n;
}

}  // namespace testsupport
