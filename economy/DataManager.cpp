/*
 * Holds three records and the current level in memory. A record's getter fills it with a default
 * if it is still empty, so callers get a reference in either case. Both Load methods go through
 * one template that replaces a record only after its text has parsed, while the setters replace it
 * outright.
 */
#include "economy/DataManager.h"

#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"

#include "engine/core/Log.h"
#include "engine/data/JsonRecord.h"

namespace candrel {

namespace {

// Parses into a fresh record first, so a bad document never disturbs the one held.
template <class Record>
bool LoadDocument(std::string_view documentName, std::string_view jsonText, std::optional<Record>& held,
                  std::string& error) {
  Record parsed;
  if (!engine::FromJsonText(jsonText, parsed, error)) {
    engine::LogError(std::string(documentName) + ": " + error);
    return false;
  }
  // Assigning to a filled optional moves into the object it already holds, which is why references
  // given out earlier stay valid.
  held = std::move(parsed);
  return true;
}

}  // namespace

const CommConfigBean& DataManager::CommConfig() {
  if (!commConfig) commConfig.emplace();
  return *commConfig;
}

void DataManager::SetCommConfig(CommConfigBean config) {
  commConfig = std::move(config);
}

bool DataManager::LoadCommConfig(std::string_view jsonText, std::string& error) {
  return LoadDocument("commonconfig", jsonText, commConfig, error);
}

const CommConfigWithDraw& DataManager::CommWDConfig() {
  if (!commWDConfig) commWDConfig.emplace();
  return *commWDConfig;
}

void DataManager::SetCommWDConfig(CommConfigWithDraw config) {
  commWDConfig = std::move(config);
}

bool DataManager::LoadCommWDConfig(std::string_view jsonText, std::string& error) {
  return LoadDocument("newvalue", jsonText, commWDConfig, error);
}

const CommLoginResponse& DataManager::UserInfo() {
  if (!userInfo) {
    CommLoginResponse fresh;
    fresh.is_black = 1;
    userInfo = std::move(fresh);
  }
  return *userInfo;
}

void DataManager::SetUserInfo(CommLoginResponse info) {
  userInfo = std::move(info);
}

void DataManager::SetCurrentLevel(int level) {
  mCurrentLevel = level;
  // Sent after the level is stored, so a receiver that asks CurrentLevel() gets the new value.
  // Setting the same level again sends it again.
  MsgDispatcher::SendMsg("DataManager", MsgNameDefine::MSG_SET_CURRENT_LEVEL, {level});
}

}  // namespace candrel
