#pragma once
// The answer to the server time call.

#include "engine/data/JsonRecord.h"

namespace candrel {

struct ServerTimeResponse {
  int servertime = 0;  // Unix seconds, 32-bit on the wire
};
ENGINE_JSON_RECORD(ServerTimeResponse, servertime)

}  // namespace candrel
