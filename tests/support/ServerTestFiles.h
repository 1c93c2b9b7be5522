#pragma once
// The server tests' own copies of the game server's documents, so a designer's edit of the shipped
// ones (data/server/) does not change what the rule tests expect.

#include <string>
#include <utility>
#include <vector>

#include "server/records/CommConfigBean.h"
#include "support/SourceFile.h"

namespace servertest {

/// The text of tests/fixtures/server/<name>; empty when the file cannot be read.
inline std::string ReadServerDocument(const std::string& name) {
  return testsupport::ReadSourceFile("tests/fixtures/server/" + name);
}

/// The sections (and the nested records the board needs) that a remote configuration lacks.
inline std::vector<std::string> MissingConfigSections(const candrel::CommConfigBean& config) {
  const std::vector<std::pair<const char*, bool>> sections = {
      {"Blast_Section", config.Blast_Section != nullptr},
      {"PK_Section", config.PK_Section != nullptr},
      {"Redpack_Section", config.Redpack_Section != nullptr},
      {"Piggy_Bank_Section", config.Piggy_Bank_Section != nullptr},
      {"Golden_Egg_Section", config.Golden_Egg_Section != nullptr},
      {"Daily_Quest_Section", config.Daily_Quest_Section != nullptr},
      {"Setting_Up_Section", config.Setting_Up_Section != nullptr},
      {"Lottery_Section", config.Lottery_Section != nullptr},
      {"Lucky_Turntable_Section", config.Lucky_Turntable_Section != nullptr},
      {"GameUpdate", config.GameUpdate != nullptr},
      {"Withdraw_New", config.Withdraw_New != nullptr},
      {"special_generate", config.Blast_Section && config.Blast_Section->special_generate},
      {"turntable_weight",
       config.Lucky_Turntable_Section && config.Lucky_Turntable_Section->turntable_weight},
  };
  std::vector<std::string> missing;
  for (const auto& [name, present] : sections)
    if (!present) missing.push_back(name);
  return missing;
}

}  // namespace servertest
