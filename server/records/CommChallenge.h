#pragma once
// Records of a challenge mode. No shipped document carries them and no flow reads them; they are kept
// so that a document that does carry them maps.

#include <string>
#include <vector>

#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"

namespace candrel {

struct CommChallengeMsg {
  int msg_delta = 0;
  std::vector<std::string> msgs;
  std::vector<int> x_value;
};
ENGINE_JSON_RECORD(CommChallengeMsg, msg_delta, msgs, x_value)

struct CommChallengeAward {
  int id = 0;
  std::vector<engine::Decimal> base_value;
  std::vector<engine::Decimal> rollup_velocity;
  std::vector<engine::Decimal> real_award;
};
ENGINE_JSON_RECORD(CommChallengeAward, id, base_value, rollup_velocity, real_award)

struct CommChallenge {
  int award_time = 0;
  int minimum_level = 0;
  std::vector<CommChallengeMsg> pop_msg;
  std::vector<std::string> play_rules;
  std::vector<CommChallengeAward> awards;
};
ENGINE_JSON_RECORD(CommChallenge, award_time, minimum_level, pop_msg, play_rules, awards)

}  // namespace candrel
