/*
 * Turns the JSON keys file into a ServerKeys value. The text is read whole, parsed into the
 * private document structs, then copied entry by entry into a local ServerKeys, where a repeated
 * id shows up as a refused map insert. That local value must also pass ServerKeys::Problem before
 * it replaces the caller's, so a failure at any stage returns with the caller's keys as they were.
 */
#include "devserver/ServerKeysFile.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace candrel::devserver {
namespace {

struct AppKeyEntry {
  int app_id = 0;
  std::string key;
};
ENGINE_JSON_RECORD(AppKeyEntry, app_id, key)

struct WeChatAppEntry {
  std::string appid;
  std::string secret;
};
ENGINE_JSON_RECORD(WeChatAppEntry, appid, secret)

struct ServerKeysDocument {
  std::string iv;
  std::vector<AppKeyEntry> apps;
  std::vector<WeChatAppEntry> wechat;
};
ENGINE_JSON_RECORD(ServerKeysDocument, iv, apps, wechat)

}  // namespace

bool LoadServerKeys(const std::filesystem::path& file, ServerKeys& keys, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the keys file '" + file.string() + "' cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ServerKeysDocument document;
  std::string problem;
  if (!engine::FromJsonText(text.str(), document, problem)) {
    // The reader's message quotes at most a mistyped value, never a well-formed key.
    error = "the keys file '" + file.string() + "' is not a keys document";
    return false;
  }
  ServerKeys read;
  read.iv = document.iv;
  for (const AppKeyEntry& entry : document.apps) {
    if (!read.appKeys.emplace(entry.app_id, entry.key).second) {
      error = "the keys file '" + file.string() + "' names application " + std::to_string(entry.app_id) +
              " twice";
      return false;
    }
  }
  for (const WeChatAppEntry& entry : document.wechat) {
    // The tests run left to right, so an entry with an empty id or secret is refused before the
    // insert is tried.
    if (entry.appid.empty() || entry.secret.empty() ||
        !read.wechatApps.emplace(entry.appid, entry.secret).second) {
      error = "the keys file '" + file.string() +
              "' names a WeChat application without an id or a secret, or twice";
      return false;
    }
  }
  // Runs after both lists are copied, so Problem sees the complete set.
  if (std::string unusable = read.Problem(); !unusable.empty()) {
    error = "the keys file '" + file.string() + "': " + unusable;
    return false;
  }
  keys = std::move(read);
  return true;
}

}  // namespace candrel::devserver
