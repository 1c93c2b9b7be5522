// The file is one JSON document {"ints":{...},"floats":{...},"strings":{...}}. Saving writes
// "<file>.tmp", fsyncs it, renames it over the file and fsyncs the folder, so after a crash the file
// is either the old document or the new one, never a mix; a leftover .tmp (a crash before the
// rename) is never read: the file, or its absence, wins, and loading removes the leftover. Keys and
// strings must be valid UTF-8: JSON text cannot hold anything else, and rewriting bytes could make
// two keys one, so a set with invalid UTF-8 is refused (logged) and changes nothing. Refusing keeps
// the file format exactly as it was; an escape scheme would need its own escaping and would be misread
// by builds that do not know it. Floats that JSON cannot hold (NaN, infinities) are written as the
// strings "nan", "inf" and "-inf". A document that fails to parse or has the wrong shape is
// reported, renamed to "<file>.corrupt-<N>" (the first unused N, so earlier ones are kept) and the
// preferences start empty. A failed save keeps the changes pending, so the next flush retries.

#include "engine/data/PlayerPrefs.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/UserFiles.h"
#include "engine/text/StringUtil.h"

namespace engine {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

json FloatToJson(float v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return static_cast<double>(v);
}

bool FloatFromJson(const json& j, float& out) {
  if (j.is_number()) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan")
      out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "inf")
      out = std::numeric_limits<float>::infinity();
    else if (s == "-inf")
      out = -std::numeric_limits<float>::infinity();
    else
      return false;
    return true;
  }
  return false;
}

using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

// Fills `out` from a parsed document; false with `error` naming the first bad entry.
bool ReadDocument(const json& doc, Values& out, std::string& error) {
  if (!doc.is_object()) {
    error = "the document is not an object";
    return false;
  }
  // Unknown sections are skipped, so a file written by a newer build still loads.
  for (const auto& [section, entries] : doc.items()) {
    if (section != "ints" && section != "floats" && section != "strings") continue;
    if (!entries.is_object()) {
      error = "section \"" + section + "\" is not an object";
      return false;
    }
    for (const auto& [key, value] : entries.items()) {
      if (section == "ints") {
        const bool fits =
            value.is_number_unsigned()
                ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                : value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                      value.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) {
          error = "ints." + key + " is not an int";
          return false;
        }
        out[key] = static_cast<int>(value.get<int64_t>());
      } else if (section == "floats") {
        float f = 0;
        if (!FloatFromJson(value, f)) {
          error = "floats." + key + " is not a float";
          return false;
        }
        out[key] = f;
      } else {
        if (!value.is_string()) {
          error = "strings." + key + " is not a string";
          return false;
        }
        out[key] = value.get<std::string>();
      }
    }
  }
  return true;
}

// A set is refused when its key or string value could not be saved as it is.
bool CheckText(const char* setter, std::string_view key, std::string_view value) {
  const bool keyOk = IsValidUtf8(key);
  if (keyOk && IsValidUtf8(value)) return true;
  LogError(std::string("PlayerPrefs: ") + setter + " refused: the " + (keyOk ? "value" : "key") +
           " is not valid UTF-8");
  return false;
}

// Renames a bad file to the first free "<file>.corrupt-<N>"; returns the new name, empty on failure.
fs::path MoveAside(const fs::path& file) {
  std::error_code ec;
  for (int n = 1; n < 100000; ++n) {
    fs::path target = file;
    target += ".corrupt-" + std::to_string(n);
    if (fs::exists(target, ec) || ec) continue;
    fs::rename(file, target, ec);
    return ec ? fs::path() : target;
  }
  return {};
}

}  // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

PlayerPrefs::~PlayerPrefs() {
  try {
    FlushIfDirty();
  } catch (...) {
    // A destructor must not throw; Save already logs its own failures.
  }
}

void PlayerPrefs::Load() {
  std::error_code ec;
  fs::path tmp = file_;
  tmp += ".tmp";
  if (fs::symlink_status(tmp, ec).type() != fs::file_type::not_found && !ec) {
    if (!fs::remove(tmp, ec) || ec)
      LogWarning("PlayerPrefs: cannot remove the leftover " + Quoted(tmp) + ": " + ec.message());
  }
  ec.clear();
  const fs::file_status status = fs::status(file_, ec);
  if (status.type() == fs::file_type::not_found) return;
  if (ec) {
    LogError("PlayerPrefs: cannot read " + Quoted(file_) + ": " + ec.message());
    return;
  }
  if (status.type() != fs::file_type::regular) {
    LogError("PlayerPrefs: " + Quoted(file_) + " is not a regular file; starting empty");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    LogError("PlayerPrefs: cannot read " + Quoted(file_) + "; starting empty");
    return;
  }

  std::string error;
  Values loaded;
  const json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = "not valid JSON (corrupt or truncated)";
  } else {
    ReadDocument(doc, loaded, error);
  }
  if (error.empty()) {
    values_ = std::move(loaded);
    return;
  }
  const fs::path aside = MoveAside(file_);
  LogError("PlayerPrefs: " + Quoted(file_) + " is unreadable (" + error + "); " +
           (aside.empty() ? std::string("it could not be moved aside") : "moved to " + Quoted(aside)) +
           "; starting empty");
}

bool PlayerPrefs::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkChanged();
}

void PlayerPrefs::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  MarkChanged();
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (!CheckText("SetInt", key, {})) return;
  values_.insert_or_assign(std::string(key), Value(value));
  MarkChanged();
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (!CheckText("SetFloat", key, {})) return;
  values_.insert_or_assign(std::string(key), Value(value));
  MarkChanged();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (!CheckText("SetString", key, value)) return;
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  MarkChanged();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v != nullptr ? *v : std::string(defaultValue);
}

bool PlayerPrefs::Save() {
  if (!dirty_) return true;
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  json doc = {{"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      doc["ints"][key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      doc["floats"][key] = FloatToJson(*f);
    } else {
      doc["strings"][key] = std::get<std::string>(value);
    }
  }
  // Every key and string is valid UTF-8 (the setters and the parser see to it); `replace` only keeps
  // a save from throwing should that ever break.
  const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

  std::error_code dirError;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), dirError);
  std::string error;
  if (!WriteFileAtomically(file_, text, error)) {
    LogError("PlayerPrefs: save failed: " + error);
    saveFailed_ = true;
    return false;
  }
  dirty_ = false;
  saveFailed_ = false;
  return true;
}

}  // namespace engine
