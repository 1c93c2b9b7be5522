#pragma once
// The game's texts by key, from the language workbook "language.xlsx". Its first sheet has the keys
// in column 0 and one column per language; the first row names the columns, and the column whose
// name is the device's system language (IDevice::Language(), "ChineseSimplified", "English") is
// read, column 0 when none is. The first row with a key wins, and "#^#" in a text is a line break
// (CR LF).
//
// The workbook is read from the writable data folder; InitData first copies the packaged one
// (data/language.xlsx) there when it is not there yet. Without a writable folder the packaged copy
// is read in place. An unreadable workbook logs an error and leaves the table empty.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/StringFormat.h"
#include "engine/time/Routine.h"
#include "framework/tables/XlsxReader.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace candrel {

class LanguageUtil {
 public:
  static constexpr std::string_view kWorkbookName = "language.xlsx";

  /// Key → display text in the device's language.
  static const std::unordered_map<std::string, std::string>& GetLanguageDic();
  /// The sheet last read.
  static const XlsxSheet& ResultSet();

  /// Empties the table, puts the workbook into the writable data folder when it is not there, and
  /// reads it. It finishes within its first step: the packaged copy is a local file here.
  static engine::Routine InitData();
  /// Reads the workbook of the writable data folder (the packaged one without such a folder) into
  /// the table, replacing it; false, with an error logged and the table empty, when unreadable.
  static bool ReadData();
  /// The same for the workbook file at `path`.
  static bool ReadData(const std::filesystem::path& path);

  /// The text of `key` with "{0}", "{1}" … filled from `pars`; nullopt, with an error logged, for a
  /// key the table does not hold.
  static std::optional<std::string> GetText(std::string_view key,
                                            std::span<const engine::FormatArg> pars = {});
  /// Sets `text`'s text to GetText(key, pars) (a rich text widget takes the tags in the text as
  /// markup); false, leaving the widget unchanged, for a missing key.
  static bool LoadStr(engine::Text& text, std::string_view key, std::span<const engine::FormatArg> pars = {});
  static bool LoadStr(engine::Text& text, std::string_view key,
                      std::initializer_list<engine::FormatArg> pars) {
    return LoadStr(text, key, std::span<const engine::FormatArg>(pars.begin(), pars.size()));
  }
  /// Sets the image's sprite to "Language/" + GetLanguage() + "/" + name.
  static void LoadPic(engine::Image& image, std::string_view name);
  /// The device's system language; empty without an engine.
  static std::string GetLanguage();

  /// Where ReadData() reads: the writable data folder's copy, or the packaged one without such a
  /// folder; empty when there is neither.
  static std::filesystem::path WorkbookPath();
};

}  // namespace candrel
