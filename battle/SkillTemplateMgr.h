/*
 * Gives the shared table base its row type, SkillTemplate, and adds nothing.
 */
#pragma once

#include "battle/SkillTemplate.h"
#include "framework/BagBase4Template.h"

namespace candrel {

class SkillTemplateMgr : public BagBase4Template<SkillTemplate, SkillTemplateMgr> {};

}  // namespace candrel
