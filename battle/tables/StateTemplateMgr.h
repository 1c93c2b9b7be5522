#pragma once

#include <string_view>

#include "battle/tables/StateTemplate.h"
#include "framework/tables/BagBase4Template.h"

namespace candrel {

class StateTemplateMgr : public BagBase4Template<StateTemplate, StateTemplateMgr> {
 public:
  /// The first row (file order) whose StateName is exactly `name`, or null.
  StateTemplate* FindStateByName(std::string_view name);
};

}  // namespace candrel
