/*
 * Drops the message bus's registrations before it destroys the singletons one after another, all
 * through a single inline call with no arguments and no state of its own.
 */
#pragma once
// Empties every singleton the battle touches, so that each battle test starts from nothing.

#include "battle/EnemyTemplateMgr.h"
#include "battle/ParticleFactory.h"
#include "battle/ParticleTemplateMgr.h"
#include "battle/SkillTemplateMgr.h"
#include "battle/StateTemplateMgr.h"
#include "board/GameMgr.h"
#include "economy/DataManager.h"
#include "economy/UserNetData.h"
#include "framework/MsgDispatcher.h"
#include "framework/TemplateMgr.h"

namespace battletest {

inline void ResetBattleSingletons() {
  // The bus goes first, so no handler is left registered while the singletons behind it are being
  // destroyed.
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
