/*
 * Checks that a workbook is read into a table of texts by key, with the column chosen by the
 * device language. Most tests write a real xlsx file, either with libxlsxwriter or part by part
 * into a zip, then read it and look keys up in the static table of LanguageUtil. A read replaces
 * that table, and a failed read empties it. Further tests cover the copy kept in the writable
 * folder and the filling of widgets with formatted texts.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/standins/FakeDevice.h"
#include "engine/ui/Image.h"
#include "framework/tables/LanguageUtil.h"
#include "framework/tables/XlsxReader.h"
#include "support/FrameworkFixture.h"

namespace {

using candrel::LanguageUtil;
using candrel::XlsxReader;
using candrel::XlsxSheet;

/// A sheet as rows of cell texts; an empty text writes no cell, "||" splits a text into runs that
/// alternate plain and bold (a rich string).
using SheetCells = std::vector<std::vector<std::string>>;

// Cuts at each "||" and always returns at least one run. "Watch ||double|| now" gives "Watch ",
// "double" and " now", so the runs at odd positions are the ones between bars.
std::vector<std::string> SplitRuns(const std::string& text) {
  std::vector<std::string> runs;
  for (size_t start = 0;;) {
    const size_t bar = text.find("||", start);
    runs.push_back(text.substr(start, bar == std::string::npos ? bar : bar - start));
    if (bar == std::string::npos) return runs;
    start = bar + 2;
  }
}

/// Writes a workbook with libxlsxwriter: shared strings, or inline strings when `inlineStrings`.
void WriteWorkbook(const std::filesystem::path& path, const std::vector<SheetCells>& sheets,
                   bool inlineStrings) {
  lxw_workbook_options options{};
  // In constant memory mode libxlsxwriter writes strings inline instead of into the shared table.
  // It also requires cells in row order, which the loops below keep.
  options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  ASSERT_NE(workbook, nullptr);
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  for (const SheetCells& cells : sheets) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    for (size_t r = 0; r < cells.size(); ++r) {
      for (size_t c = 0; c < cells[r].size(); ++c) {
        const std::string& text = cells[r][c];
        // Leaving the cell out keeps the file sparse, so the reader has to place the following
        // cells by their references and not by counting.
        if (text.empty()) continue;
        const auto row = static_cast<lxw_row_t>(r);
        const auto col = static_cast<lxw_col_t>(c);
        std::vector<std::string> runs = SplitRuns(text);
        if (runs.size() == 1) {
          ASSERT_EQ(worksheet_write_string(sheet, row, col, text.c_str(), nullptr), LXW_NO_ERROR);
          continue;
        }
        // Sized once up front, because the list below keeps pointers to its elements and growing
        // it would leave them dangling.
        std::vector<lxw_rich_string_tuple> tuples(runs.size());
        std::vector<lxw_rich_string_tuple*> list;
        for (size_t i = 0; i < runs.size(); ++i) {
          // Odd runs are bold. With no format on the others, neighbouring runs differ and stay
          // separate in the file.
          tuples[i] = {i % 2 == 1 ? bold : nullptr, runs[i].data()};
          list.push_back(&tuples[i]);
        }
        // The library finds the end of the list by this null pointer.
        list.push_back(nullptr);
        ASSERT_EQ(worksheet_write_rich_string(sheet, row, col, list.data(), nullptr), LXW_NO_ERROR);
      }
    }
  }
  // The file is written only here, and the workbook is freed with its sheets and formats, so none
  // of those pointers may be used afterwards.
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}

/// Writes a zip whose entries are `parts` (name → bytes).
void WriteZip(const std::filesystem::path& path, const std::map<std::string, std::string>& parts) {
  int error = 0;
  // Truncating drops the entries of an archive already at this path, so tests can reuse one file
  // name without parts of an earlier case remaining.
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, bytes] : parts) {
    // The last argument of 0 leaves the buffer with the caller. The library reads it only when the
    // archive is closed, so the strings in the map must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    ASSERT_NE(source, nullptr);
    ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps line ends as they are. The temporary stream closes at the end of the
  // statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Goes inside the opening tag of each hand-written part. The "r" prefix it declares is needed for
// the r:id that links a sheet to its relationship.
const char* kNs =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

/// The parts of a small hand-written workbook whose one sheet has `sheetData`.
std::map<std::string, std::string> HandWorkbook(const std::string& sheetData,
                                                const std::string& sharedStrings = "") {
  // The parts form a chain: the package relationships name the workbook, the workbook names a
  // sheet by rId1, and the workbook's relationships turn rId1 into the path of the sheet file.
  std::map<std::string, std::string> parts = {
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", std::string("<workbook ") + kNs +
                              "><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       std::string("<worksheet ") + kNs + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
  };
  // The relationships above name the shared string part even when it is left out here. One of the
  // malformed cases depends on that mismatch.
  if (!sharedStrings.empty())
    parts["xl/sharedStrings.xml"] = std::string("<sst ") + kNs + ">" + sharedStrings + "</sst>";
  return parts;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void Erase(std::string& text, const std::string& what) {
  Replace(text, what, "");
}

class Language : public frameworktest::FrameworkTest {
 protected:
  // The cast is unchecked and relies on the fixture's engine running on a fake device. Tests set
  // the language through it.
  engine::FakeDevice& Device() { return static_cast<engine::FakeDevice&>(engine.device()); }
  std::filesystem::path Temp(const std::string& name) const { return data.path() / name; }
  /// Writes `sheets` to a workbook file and reads it.
  bool Read(const std::vector<SheetCells>& sheets, bool inlineStrings = false) {
    const auto path = Temp("probe.xlsx");
    WriteWorkbook(path, sheets, inlineStrings);
    return LanguageUtil::ReadData(path);
  }
  // Keeps a missing key (nullopt) apart from a key whose text is empty, since both occur in the
  // expected results.
  static std::optional<std::string> Text(const std::string& key) {
    const auto& dic = LanguageUtil::GetLanguageDic();
    auto it = dic.find(key);
    return it == dic.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  static void RunInitData() {
    // Goes through the current engine instead of the fixture's, because one test runs an engine of
    // its own. Callers look at the table right afterwards without a tick, so the routine has to
    // finish within Start.
    engine::Engine::Current()->routines().Start(nullptr, LanguageUtil::InitData());
  }
};

TEST_F(Language, TheShippedWorkbookHoldsEveryTextOfItsSource) {
  const std::filesystem::path source = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
  // InitData looks for the packaged workbook in the data folder, so the shipped file is put there
  // first.
  WriteBytes(data.path() / "language.xlsx", ReadBytes(source / "language.xlsx"));
  RunInitData();

  // Every source line reads back as its Chinese text, markup gone and "#^#" a line break.
  std::ifstream tsv(source / "language.tsv");
  std::string line;
  int texts = 0;
  while (std::getline(tsv, line)) {
    if (line.empty() || line.front() == '#') continue;
    const size_t tab = line.find('\t');
    const std::string key = line.substr(0, tab);
    // Takes what lies between the first and second tab. For "k", tab, "ab", tab, "c" the tabs are
    // at 1 and 4, so 4 - 1 - 1 = 2 characters are taken. Without a second tab the count becomes
    // huge and substr stops at the end of the line.
    std::string zh = tab == std::string::npos ? "" : line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    for (const char* tag : {"[b]", "[/b]", "[/color]"}) Erase(zh, tag);
    // "[color=" has 7 characters, so erasing 14 fits a value of six characters and its closing
    // bracket. A value of another length would leave part of the tag or cut into the text.
    for (size_t at = zh.find("[color="); at != std::string::npos; at = zh.find("[color=")) zh.erase(at, 14);
    Replace(zh, "#^#", "\r\n");
    EXPECT_EQ(Text(key), zh) << key;
    ++texts;
  }
  // Without a lower bound, a source file that failed to open would let the loop above pass with no
  // line checked.
  EXPECT_GE(texts, 30);
  // Every source key was looked up above; comparing the sizes also catches a key that only the
  // workbook has.
  EXPECT_EQ(LanguageUtil::GetLanguageDic().size(), static_cast<size_t>(texts));
  EXPECT_EQ(Text("withdraw_rule"), "每天可提现一次\r\n到账时间以微信为准");
  EXPECT_EQ(Text("rich_double_reward"), "看完视频可得双倍奖励");
  EXPECT_EQ(Text("debug_build_label"), "");  // the deliberately sparse row
  const XlsxSheet& sheet = LanguageUtil::ResultSet();
  EXPECT_EQ(sheet.rows.front(), (std::vector<std::string>{"Key", "ChineseSimplified", "English"}));

  // The column is chosen while reading, so a new language has no effect on the table until the
  // workbook is read again.
  Device().language = "English";
  ASSERT_TRUE(LanguageUtil::ReadData());
  EXPECT_EQ(Text("btn_ok"), "OK");
  EXPECT_EQ(Text("rich_double_reward"), "Watch the video for double rewards");
  EXPECT_EQ(Text("debug_build_label"), "Debug build");
  // An empty cell in the chosen column gives an empty text. The key stands in only when the whole
  // column is missing, as with the next language.
  EXPECT_EQ(Text("wheel_free_spin"), "");

  Device().language = "Klingon";  // no such column: the keys themselves
  ASSERT_TRUE(LanguageUtil::ReadData());
  EXPECT_EQ(Text("btn_ok"), "btn_ok");
}

TEST_F(Language, SmallWorkbooksReadByTheLanguageColumnRule) {
  struct Case {
    const char* what;
    std::vector<SheetCells> sheets;
    std::string language;
    std::map<std::string, std::string> expected;
    // Defaults to empty so that a case lists absent keys only when it has some.
    std::vector<std::string> absent = {};
  };
  const SheetCells simple = {{"Key", "English"}, {"a", "A text"}};
  // The header row enters the table like any other, which is why "Key" maps to "English" in the
  // first case. In the sparse cases, row "a" has no cell in column 1, and its English text must
  // still land in column 2 instead of sliding left.
  const std::vector<Case> cases = {
      {"plain texts", {simple}, "English", {{"a", "A text"}, {"Key", "English"}}},
      {"rich text runs are joined",
       {{{"Key", "English"}, {"r", "Watch ||double|| now"}}},
       "English",
       {{"r", "Watch double now"}}},
      {"cell references place sparse cells",
       {{{"Key", "ChineseSimplified", "English"}, {"a", "", "only english"}, {"b", "只有中文"}}},
       "English",
       {{"a", "only english"}, {"b", ""}}},
      {"the other language of the same sheet",
       {{{"Key", "ChineseSimplified", "English"}, {"a", "", "only english"}, {"b", "只有中文"}}},
       "ChineseSimplified",
       {{"a", ""}, {"b", "只有中文"}}},
      {"rows after a gap", {{{"Key", "English"}, {}, {}, {"c", "C"}}}, "English", {{"c", "C"}}},
      {"the first of duplicate keys wins",
       {{{"Key", "English"}, {"a", "first"}, {"a", "second"}}},
       "English",
       {{"a", "first"}}},
      {"#^# is a line break",
       {{{"Key", "English"}, {"n", "one#^#two#^#three"}}},
       "English",
       {{"n", "one\r\ntwo\r\nthree"}}},
      {"a carriage return survives the file",
       {{{"Key", "English"}, {"cr", "a\rb"}}},
       "English",
       {{"cr", "a\rb"}}},
      {"no column for the language: column 0", {simple}, "Klingon", {{"a", "a"}}},
      {"the first matching column",
       {{{"Key", "English", "English"}, {"a", "left", "right"}}},
       "English",
       {{"a", "left"}}},
      {"the first sheet only",
       {simple, {{"Key", "English"}, {"a", "Z"}, {"z", "Z"}}},
       "English",
       {{"a", "A text"}},
       {"z"}},
  };
  // The same cells are stored in two ways, through the shared string table and inline in the
  // sheet. Both must read back alike.
  for (bool inlineStrings : {false, true}) {
    for (const Case& c : cases) {
      const std::string what =
          std::string(c.what) + (inlineStrings ? " (inline strings)" : " (shared strings)");
      // Must be set before the read, which picks the column by it.
      Device().language = c.language;
      ASSERT_TRUE(Read(c.sheets, inlineStrings)) << what;
      for (const auto& [key, text] : c.expected) EXPECT_EQ(Text(key), text) << what << ": " << key;
      for (const std::string& key : c.absent) EXPECT_EQ(Text(key), std::nullopt) << what << ": " << key;
    }
  }
}

TEST_F(Language, ReaderDecodesEscapesTypesAndFollowsTheWorkbookOrder) {
  // The workbook lists sheet2 first, with an absolute target and prefixed element names.
  auto parts = HandWorkbook("", "<si><t>unused</t></si>");
  // The first sheet is the one listed first here, not the one with the lowest id or file number.
  // The "x" prefix means that elements have to be recognised without relying on bare names.
  parts["xl/workbook.xml"] = std::string(
      "<x:workbook xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
      "main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships\"><x:sheets><x:sheet name=\"Second\" sheetId=\"2\" "
      "r:id=\"rId9\"/><x:sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
      "</x:sheets></x:workbook>");
  // The absolute target starts at the root of the archive, while the others are relative to the xl
  // folder. The shortened types show that the full type address is not required.
  parts["xl/_rels/workbook.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"t/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId9\" Type=\"t/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"t/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  // The first row says it is row 2; the next has no number and so becomes row 3. In row 2 the cell
  // after B2 has no reference and takes the following column, C.
  parts["xl/worksheets/sheet2.xml"] =
      std::string(
          "<x:worksheet "
          "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>") +
      "<x:row r=\"2\"><x:c r=\"B2\" t=\"s\"><x:v>0</x:v></x:c><x:c "
      "t=\"inlineStr\"><x:is><x:t>next</x:t></x:is>"
      "</x:c></x:row>"
      "<x:row><x:c r=\"A3\"><x:v>3.25</x:v></x:c><x:c r=\"B3\" t=\"b\"><x:v>1</x:v></x:c>"
      "<x:c r=\"C3\" t=\"str\"><x:v>a_x000D__x000A_b</x:v></x:c>"
      "<x:c r=\"D3\" t=\"inlineStr\"><x:is><x:t>_x005F_x0041_ _x0041_ "
      "_xD83D__xDE00_</x:t></x:is></x:c></x:row>"
      "</x:sheetData></x:worksheet>";
  const auto path = Temp("hand.xlsx");
  WriteZip(path, parts);
  std::string error;
  std::optional<XlsxSheet> sheet = XlsxReader::ReadFirstSheet(path, error);
  ASSERT_TRUE(sheet.has_value()) << error;
  EXPECT_EQ(sheet->name, "Second");
  ASSERT_EQ(sheet->RowCount(), 3u);
  // Row 1 is not in the file, yet it is kept as an empty row so that indexes match the sheet's row
  // numbers.
  EXPECT_TRUE(sheet->rows[0].empty());
  EXPECT_EQ(sheet->rows[1], (std::vector<std::string>{"", "unused", "next"}));
  // "_x000D__x000A_" decodes to a line break. "_x005F_" is an escaped underscore, so
  // "_x005F_x0041_" yields the literal "_x0041_", while a plain "_x0041_" yields "A". The last two
  // escapes are a surrogate pair and must join into one character of four UTF-8 bytes.
  EXPECT_EQ(sheet->rows[2],
            (std::vector<std::string>{"3.25", "TRUE", "a\r\nb", "_x0041_ A \xF0\x9F\x98\x80"}));
  // A position outside the sheet reads as empty, so callers need no range check of their own.
  EXPECT_EQ(sheet->Cell(9, 9), "");
}

TEST_F(Language, MalformedWorkbooksGiveAClearErrorAndAnEmptyTable) {
  const std::string valid = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Key</t></is></c></row>";
  // Both helpers take the map by value, so each case changes its own copy and the valid workbook
  // stays intact.
  auto without = [&](std::map<std::string, std::string> parts, const std::string& name) {
    parts.erase(name);
    return parts;
  };
  auto with = [&](std::map<std::string, std::string> parts, const std::string& name,
                  const std::string& bytes) {
    parts[name] = bytes;
    return parts;
  };
  const auto good = HandWorkbook(valid);
  // A few hundred bytes once compressed, but every row reaches the last column.
  std::string farCells;
  // XFD is column 16384, the last one allowed. Padding 200 such rows would take 200 * 16384 =
  // 3276800 cells, far more than the file's size suggests, and the reader is expected to refuse.
  for (int r = 0; r < 200; ++r) farCells += "<row><c r=\"XFD\"><v>1</v></c></row>";
  WriteWorkbook(Temp("real.xlsx"), {{{"Key", "English"}, {"a", "A"}}}, false);
  const std::string real = ReadBytes(Temp("real.xlsx"));
  struct Case {
    const char* what;
    std::optional<std::map<std::string, std::string>> parts;  // nullopt: `raw` is the file
    std::string raw;
    std::string reason;
  };
  // Each case breaks one step of the reading and names the message expected for it. Half a
  // workbook is not an archive, since a zip keeps its directory at the end. The limits are tested
  // one step beyond: XFE follows the last column, XFD, and row 1048577 follows the last row,
  // 1048576.
  const std::vector<Case> cases = {
      {"not a zip", std::nullopt, "Key\tEnglish\na\tA\n", "not a zip archive"},
      {"an empty file", std::nullopt, "", "not a zip archive"},
      {"a cut-off workbook", std::nullopt, real.substr(0, real.size() / 2), "not a zip archive"},
      {"no workbook part", std::map<std::string, std::string>{{"readme.txt", "x"}}, "",
       "missing part xl/workbook.xml"},
      {"bad workbook XML", with(good, "xl/workbook.xml", "<workbook><sheets>"), "",
       "xl/workbook.xml: bad XML"},
      {"no sheet", with(good, "xl/workbook.xml", std::string("<workbook ") + kNs + "><sheets/></workbook>"),
       "", "the workbook has no sheet"},
      {"no workbook relationships", without(good, "xl/_rels/workbook.xml.rels"), "",
       "missing part xl/_rels/workbook.xml.rels"},
      {"the sheet part missing", without(good, "xl/worksheets/sheet1.xml"), "",
       "missing part xl/worksheets/sheet1.xml"},
      {"bad sheet XML", with(good, "xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c"), "",
       "xl/worksheets/sheet1.xml: bad XML"},
      {"a shared string beyond the table",
       HandWorkbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>", "<si><t>only</t></si>"), "",
       "cell A1 names shared string \"5\" of 1"},
      {"a shared string without its table",
       HandWorkbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"), "",
       "cell A1 names shared string \"0\" of 0"},
      {"a bad cell reference", HandWorkbook("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"), "",
       "bad cell reference \"1A\""},
      {"a column beyond the sheet", HandWorkbook("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), "",
       "bad cell reference \"XFE1\""},
      {"a cell of another row", HandWorkbook("<row r=\"1\"><c r=\"A2\"><v>1</v></c></row>"), "",
       "bad cell reference \"A2\""},
      {"a bad row number", HandWorkbook("<row r=\"0\"><c><v>1</v></c></row>"), "", "bad row number \"0\""},
      {"a row beyond the sheet", HandWorkbook("<row r=\"1048577\"><c><v>1</v></c></row>"), "",
       "bad row number \"1048577\""},
      {"cells spread too thin to hold", HandWorkbook(farCells), "", "too many cells"},
  };
  const auto path = Temp("bad.xlsx");
  for (const Case& c : cases) {
    ASSERT_TRUE(Read({{{"Key", "English"}, {"a", "A"}}}));  // a filled table first: a failure must empty it
    ASSERT_FALSE(LanguageUtil::GetLanguageDic().empty());
    if (c.parts)
      WriteZip(path, *c.parts);
    else
      WriteBytes(path, c.raw);
    // Cleared after the successful read, so the single error counted below belongs to the failing
    // one.
    logs.Clear();
    EXPECT_FALSE(LanguageUtil::ReadData(path)) << c.what;
    EXPECT_TRUE(LanguageUtil::GetLanguageDic().empty()) << c.what;
    EXPECT_EQ(LanguageUtil::ResultSet().RowCount(), 0u) << c.what;
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1) << c.what;
    EXPECT_TRUE(logs.Contains(path.string())) << c.what;
    EXPECT_TRUE(logs.Contains(c.reason)) << c.what << ": expected \"" << c.reason << "\" in "
                                         << (logs.entries().empty() ? "" : logs.entries().back().text);
  }
  // A good file still reads after all these failures, so none of them leaves lasting state behind.
  EXPECT_TRUE(LanguageUtil::ReadData(Temp("real.xlsx")));
  EXPECT_FALSE(LanguageUtil::ReadData(Temp("absent.xlsx")));
  EXPECT_TRUE(logs.Contains("absent.xlsx: no such file"));
}

TEST_F(Language, InitDataCopiesThePackagedWorkbookIntoTheWritableFolderOnce) {
  // Declared before the engine so that the folder is removed only after the engine using it is
  // gone.
  testsupport::TempDir user;
  engine::EngineSettings settings = frameworktest::SettingsFor(data.path());
  settings.userDataDir = user.path();
  // Becomes the current engine, so RunInitData below works with these two folders and not with the
  // fixture's.
  engine::Engine game(std::move(settings));
  const auto packaged = data.path() / "language.xlsx";
  WriteWorkbook(packaged, {{{"Key", "ChineseSimplified"}, {"k", "一"}}}, false);

  RunInitData();
  EXPECT_EQ(Text("k"), "一");
  EXPECT_EQ(ReadBytes(user.path() / "language.xlsx"), ReadBytes(packaged));

  // The copy in the writable folder is the one read from now on.
  WriteWorkbook(packaged, {{{"Key", "ChineseSimplified"}, {"k", "二"}}}, false);
  // The packaged file now holds another text, but the copy from the first run exists and wins. An
  // updated package therefore does not reach a folder that already has its copy.
  RunInitData();
  EXPECT_EQ(Text("k"), "一");
  // Once the copy is gone, the next run takes the packaged file again and its new text appears.
  std::filesystem::remove(user.path() / "language.xlsx");
  RunInitData();
  EXPECT_EQ(Text("k"), "二");

  std::filesystem::remove(user.path() / "language.xlsx");
  std::filesystem::remove(packaged);
  logs.Clear();
  // With neither file present, the table is emptied as well, so no texts of the last good read
  // remain.
  RunInitData();
  EXPECT_TRUE(LanguageUtil::GetLanguageDic().empty());
  EXPECT_TRUE(logs.Contains("no packaged language workbook"));
}

TEST_F(Language, LoadStrFillsTheWidgetWithTheFormattedText) {
  ASSERT_TRUE(Read({{{"Key", "ChineseSimplified"}, {"level", "第{0}关，余额{1:f2}元"}}}));
  engine::Text* text = engine.CreateNode("Label")->AddComponent<engine::Text>();
  // 12 fills {0}. The decimal is 5 scaled by one digit, 0.5, which "f2" writes as 0.50.
  ASSERT_TRUE(LanguageUtil::LoadStr(*text, "level", {12, engine::Decimal::FromScaled(5, 1)}));
  EXPECT_EQ(text->text, "第12关，余额0.50元");
  logs.Clear();
  // An unknown key returns false, names the key in the log and leaves the text already shown on
  // the widget.
  EXPECT_FALSE(LanguageUtil::LoadStr(*text, "nope"));
  EXPECT_EQ(text->text, "第12关，余额0.50元");
  EXPECT_TRUE(logs.Contains("\"nope\""));

  engine::Image* image = engine.CreateNode("Pic")->AddComponent<engine::Image>();
  LanguageUtil::LoadPic(*image, "btn_start");
  // The path is put together from the current language and the name passed in, so each language
  // needs its own picture under the same name.
  EXPECT_EQ(image->sprite, "Language/ChineseSimplified/btn_start");
}

}  // namespace
