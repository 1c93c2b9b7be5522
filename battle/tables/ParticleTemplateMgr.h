/*
 * Gives particle rows their own table manager, with lookup by id inherited.
 */
#pragma once

#include "battle/tables/ParticleTemplate.h"
#include "framework/tables/BagBase4Template.h"

namespace candrel {

class ParticleTemplateMgr : public BagBase4Template<ParticleTemplate, ParticleTemplateMgr> {};

}  // namespace candrel
