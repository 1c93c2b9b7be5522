/*
 * Gives battle tests one call that clears the message dispatcher and then destroys the table
 * managers, the data holders, the game manager and the particle factory.
 */
#pragma once
// Empties every singleton the battle touches, so that each battle test starts from nothing.

#include "battle/skills/ParticleFactory.h"
#include "battle/tables/EnemyTemplateMgr.h"
#include "battle/tables/ParticleTemplateMgr.h"
#include "battle/tables/SkillTemplateMgr.h"
#include "battle/tables/StateTemplateMgr.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/tables/TemplateMgr.h"
#include "game/GameMgr.h"

namespace battletest {

// Pointers taken from these managers earlier, such as table rows, must be fetched again after this
// call. A new singleton used by battle code needs its own line here, or its state carries over
// into the next test.
inline void ResetBattleSingletons() {
  candrel::MsgDispatcher::ClearAll();
  candrel::SkillTemplateMgr::DestroyInstance();
  candrel::EnemyTemplateMgr::DestroyInstance();
  candrel::StateTemplateMgr::DestroyInstance();
  candrel::ParticleTemplateMgr::DestroyInstance();
  candrel::TemplateMgr::DestroyInstance();
  candrel::DataManager::DestroyInstance();
  candrel::UserNetData::DestroyInstance();
  candrel::GameMgr::DestroyInstance();
  candrel::ParticleFactory::DestroyInstance();
}

}  // namespace battletest
