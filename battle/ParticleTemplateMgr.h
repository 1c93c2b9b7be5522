/*
 * Gives the shared table base its row type, ParticleTemplate, and adds nothing.
 */
#pragma once

#include "battle/ParticleTemplate.h"
#include "framework/BagBase4Template.h"

namespace candrel {

class ParticleTemplateMgr : public BagBase4Template<ParticleTemplate, ParticleTemplateMgr> {};

}  // namespace candrel
