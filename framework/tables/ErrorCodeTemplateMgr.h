#pragma once
// The server error table. Finders scan in file order, so the first matching row wins: specific
// rows must come before general ones (a row with an empty Message matches every message).

#include <cstdint>
#include <string_view>

#include "framework/tables/BagBase4Template.h"
#include "framework/tables/ErrorCodeTemplate.h"

namespace candrel {

class ErrorCodeTemplateMgr : public BagBase4Template<ErrorCodeTemplate, ErrorCodeTemplateMgr> {
 public:
  /// The first row whose ErrorCode is `code`, or null.
  ErrorCodeTemplate* FindErrorByCode(std::int32_t code);
  /// The first row whose Message equals `msg`, begins it or ends it; or null.
  ErrorCodeTemplate* FindErrorByMsg(std::string_view msg);
};

}  // namespace candrel
