/*
 * Gives skill rows their own table manager, with lookup by id inherited.
 */
#pragma once

#include "battle/tables/SkillTemplate.h"
#include "framework/tables/BagBase4Template.h"

namespace candrel {

class SkillTemplateMgr : public BagBase4Template<SkillTemplate, SkillTemplateMgr> {};

}  // namespace candrel
