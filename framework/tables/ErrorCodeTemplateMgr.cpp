/*
 * Finds error rows by scanning AllItems in order, skipping null entries.
 */
#include "framework/tables/ErrorCodeTemplateMgr.h"

namespace candrel {

ErrorCodeTemplate* ErrorCodeTemplateMgr::FindErrorByCode(std::int32_t code) {
  for (ErrorCodeTemplate* row : AllItems())
    if (row != nullptr && row->ErrorCode() == code) return row;
  return nullptr;
}

ErrorCodeTemplate* ErrorCodeTemplateMgr::FindErrorByMsg(std::string_view msg) {
  for (ErrorCodeTemplate* row : AllItems()) {
    if (row == nullptr) continue;
    const std::string& key = row->Message();
    // The key "full" matches "bag full" and "full house", but not "a full bag".
    if (msg == key || msg.starts_with(key) || msg.ends_with(key)) return row;
  }
  return nullptr;
}

}  // namespace candrel
