/*
 * Turns the first sheet of a workbook into a process-wide map from key to text and answers lookups
 * from it. InitData makes sure the writable folder holds a copy, then ReadData picks the language
 * column and fills the map; GetText formats what it finds there, and LoadStr hands the result to a
 * widget. The map and the sheet are function-local statics shared by these calls, so lookups find
 * nothing until a read has succeeded.
 */
#include "framework/tables/LanguageUtil.h"

#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "framework/singletons/ProcessState.h"
#include "framework/util/DebugUtils.h"

namespace candrel {
namespace {

std::unordered_map<std::string, std::string>& Dic() {
  static std::unordered_map<std::string, std::string> dic;
  return dic;
}

XlsxSheet& Sheet() {
  static XlsxSheet sheet;
  return sheet;
}

// ReadData registers this with ProcessState, so the map and the sheet are dropped with the rest of
// the process state.
void Forget() {
  Dic().clear();
  Sheet() = {};
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a `to` that contains `from` is not expanded
  // again. `from` must not be empty, since an empty string matches at every position.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

/// Copies `from` to `to` through a temporary file and a rename, so a crash leaves no half file.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    error = "cannot read " + from.string();
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  // The result is not checked here: without the folder, the write below fails and reports it.
  std::filesystem::create_directories(to.parent_path(), ec);
  // The temporary file sits beside the target, so the rename stays within one folder.
  const std::filesystem::path temp = to.string() + ".tmp";
  {
    // The enclosing block closes the stream before the rename, which some platforms refuse for an
    // open file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out write errors still hidden by buffering, before the target is replaced. A
    // failed open ends up here too.
    if (!out.flush()) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::filesystem::rename(temp, to, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    error = "cannot write " + to.string();
    return false;
  }
  return true;
}

}  // namespace

const std::unordered_map<std::string, std::string>& LanguageUtil::GetLanguageDic() {
  return Dic();
}

const XlsxSheet& LanguageUtil::ResultSet() {
  return Sheet();
}

std::string LanguageUtil::GetLanguage() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->device().Language() : std::string();
}

std::filesystem::path LanguageUtil::WorkbookPath() {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return {};
  // The path is returned whether or not the file exists; a missing one surfaces when it is read.
  if (!e->settings().userDataDir.empty()) return e->settings().userDataDir / kWorkbookName;
  return e->resources().Locate("language", {".xlsx"});
}

engine::Routine LanguageUtil::InitData() {
  Dic().clear();
  engine::Engine* e = engine::Engine::Current();
  if (e != nullptr && !e->settings().userDataDir.empty()) {
    const std::filesystem::path copy = e->settings().userDataDir / kWorkbookName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(copy, ec)) {
      // The packaged copy is a local file here, so the request finishes at once.
      const std::filesystem::path packaged = e->resources().Locate("language", {".xlsx"});
      std::string error = packaged.empty() ? "no packaged language workbook" : "";
      if (packaged.empty() || !CopyFile(packaged, copy, error)) {
        DebugUtils::Log("language workbook: " + error, LogType::Error);
        co_return;
      }
    }
  }
  ReadData();
}

bool LanguageUtil::ReadData() {
  const std::filesystem::path path = WorkbookPath();
  if (path.empty()) {
    Dic().clear();
    Sheet() = {};
    DebugUtils::Log("language workbook: not found", LogType::Error);
    return false;
  }
  return ReadData(path);
}

bool LanguageUtil::ReadData(const std::filesystem::path& path) {
  std::string error;
  std::optional<XlsxSheet> sheet = XlsxReader::ReadFirstSheet(path, error);
  // Cleared before the result is checked, so a failed read leaves no texts of an earlier workbook.
  Dic().clear();
  if (!sheet) {
    Sheet() = {};
    DebugUtils::Log("language workbook: " + error, LogType::Error);
    return false;
  }
  Sheet() = std::move(*sheet);
  ProcessState::Register(&Forget);
  const XlsxSheet& s = Sheet();
  const std::string language = GetLanguage();
  // With the header "key", "ChineseSimplified", "English" and the language "English", this becomes
  // 2. If it stays 0, each key is its own text.
  size_t column = 0;
  if (s.RowCount() > 0 && !language.empty()) {
    const std::vector<std::string>& header = s.rows.front();
    for (size_t c = 0; c < header.size(); ++c) {
      if (header[c] == language) {
        column = c;
        break;
      }
    }
  }
  for (size_t r = 0; r < s.RowCount(); ++r) {
    const std::string& key = s.Cell(r, 0);
    if (Dic().count(key) != 0) continue;
    // A copy, because the line break marks are replaced in it while the sheet keeps the cell as
    // read.
    std::string text = s.Cell(r, column);
    ReplaceAll(text, "#^#", "\r\n");
    Dic().emplace(key, std::move(text));
  }
  return true;
}

std::optional<std::string> LanguageUtil::GetText(std::string_view key,
                                                 std::span<const engine::FormatArg> pars) {
  auto it = Dic().find(std::string(key));
  if (it == Dic().end()) {
    DebugUtils::Log("language: no text for the key \"" + std::string(key) + "\"", LogType::Error);
    return std::nullopt;
  }
  return engine::FormatWithArgs(it->second, pars);
}

bool LanguageUtil::LoadStr(engine::Text& text, std::string_view key,
                           std::span<const engine::FormatArg> pars) {
  std::optional<std::string> value = GetText(key, pars);
  if (!value) return false;
  text.text = std::move(*value);
  return true;
}

void LanguageUtil::LoadPic(engine::Image& image, std::string_view name) {
  // For the language "English" and the name "logo" this gives "Language/English/logo".
  image.sprite = "Language/" + GetLanguage() + "/" + std::string(name);
}

}  // namespace candrel
