#pragma once
// The configuration documents the server hands out, read once when it starts from a folder of
// "<key>.json" files: "commonconfig" (CommConfigBean) and "newvalue" (CommConfigWithDraw, whose
// payout tiers the server also enforces). Each must be a readable document of its record, so that a
// broken file stops the start with its name rather than reaching players.

#include <filesystem>
#include <string>

#include "devserver/calls/CallContext.h"

namespace candrel::devserver {

/// The keys served, each the stem of its file in the folder.
inline constexpr const char* kCommonConfigKey = "commonconfig";
inline constexpr const char* kWithdrawConfigKey = "newvalue";

/// Reads the documents of `folder` into `out`; false with `error` naming the file and what is wrong
/// (`out` is then untouched).
bool LoadConfigDocuments(const std::filesystem::path& folder, ConfigDocuments& out, std::string& error);

}  // namespace candrel::devserver
