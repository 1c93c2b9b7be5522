/*
 * Loads the two configuration documents into a local ConfigDocuments, checking each against its
 * record while keeping its raw text under its key. The withdraw record is kept parsed as well, and
 * its tiers must pass a further check. The result moves to the caller only at the end, so a
 * failure at any step leaves the caller's copy as it was.
 */
#include "devserver/ConfigDocuments.h"

#include <fstream>
#include <sstream>

#include "engine/data/JsonRecord.h"
#include "server/records/CommConfigBean.h"

namespace candrel::devserver {
namespace {

bool ReadText(const std::filesystem::path& file, std::string& text, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the configuration document '" + file.string() + "' cannot be read";
    return false;
  }
  // Binary mode and a whole-buffer copy keep the file's bytes as they are, line endings included.
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

template <class T>
bool ReadDocument(const std::filesystem::path& folder, const char* key, T& record, ConfigDocuments& docs,
                  std::string& error) {
  const std::filesystem::path file = folder / (std::string(key) + ".json");
  std::string text;
  if (!ReadText(file, text, error)) return false;
  std::string problem;
  if (!engine::FromJsonText(text, record, problem)) {
    error = "the configuration document '" + file.string() + "' is not readable: " + problem;
    return false;
  }
  // Stored only after parsing succeeds, since the move empties `text`.
  docs.texts.insert_or_assign(key, std::move(text));
  return true;
}

}  // namespace

bool LoadConfigDocuments(const std::filesystem::path& folder, ConfigDocuments& out, std::string& error) {
  ConfigDocuments docs;
  // Parsed just to prove the document readable; its text is what stays.
  CommConfigBean common;
  if (!ReadDocument(folder, kCommonConfigKey, common, docs, error)) return false;
  if (!ReadDocument(folder, kWithdrawConfigKey, docs.withdraw, docs, error)) return false;
  for (const WithdrawConfig& tier : docs.withdraw.withdrawlist) {
    // The second test turns away zero and negative amounts by itself. An empty tier list passes.
    if (!ToCoupons(tier.amount) || tier.amount <= engine::Decimal(0)) {
      error = "the configuration document '" + (folder / "newvalue.json").string() + "' has a tier of " +
              tier.amount.ToString() + ", not a positive whole number of coupons";
      return false;
    }
  }
  out = std::move(docs);
  return true;
}

}  // namespace candrel::devserver
