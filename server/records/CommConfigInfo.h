#pragma once
// The answer to a configuration fetch: the document travels as JSON text inside the record.

#include <string>

#include "engine/data/JsonRecord.h"

namespace candrel {

struct CommConfigInfo {
  std::string value;            // the configuration document, JSON text
  std::string withdraw_config;  // not read
};
ENGINE_JSON_RECORD(CommConfigInfo, value, withdraw_config)

}  // namespace candrel
