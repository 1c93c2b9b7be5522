// candrel-langgen SOURCE.tsv OUTPUT.xlsx: writes the language workbook from its text source.
//
// The source is tab-separated: the first line names the columns (the key column, then one column
// per language, named as the device reports its language), each further line is one text. Blank
// lines and lines starting with "#" are left out. An empty cell is not written at all, so the
// workbook holds a gap there. A cell may carry run markup, written as a rich string:
// "[b]…[/b]" is bold, "[color=RRGGBB]…[/color]" coloured; everything else is plain text.
// "#^#" is kept as written: the game turns it into a line break.

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Fragment {
  lxw_format* format = nullptr;
  std::string text;
};

std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> cells;
  for (size_t start = 0;;) {
    const size_t tab = line.find('\t', start);
    cells.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}

class RichFormats {
 public:
  explicit RichFormats(lxw_workbook* workbook) : workbook_(workbook) {}

  lxw_format* Bold() {
    if (bold_ == nullptr) {
      bold_ = workbook_add_format(workbook_);
      format_set_bold(bold_);
    }
    return bold_;
  }
  lxw_format* Color(lxw_color_t rgb) {
    lxw_format*& format = colors_[rgb];
    if (format == nullptr) {
      format = workbook_add_format(workbook_);
      format_set_font_color(format, rgb);
    }
    return format;
  }

 private:
  lxw_workbook* workbook_;
  lxw_format* bold_ = nullptr;
  std::map<lxw_color_t, lxw_format*> colors_;
};

/// The cell's runs; a single plain run when it has no markup.
std::vector<Fragment> ParseRuns(std::string_view cell, RichFormats& formats) {
  std::vector<Fragment> runs;
  auto plain = [&](std::string_view text) {
    if (text.empty()) return;
    if (runs.empty() || runs.back().format != nullptr) runs.push_back({});
    runs.back().text += text;
  };
  size_t at = 0;
  while (at < cell.size()) {
    lxw_format* format = nullptr;
    std::string_view close;
    size_t open = 0;
    if (cell.substr(at).starts_with("[b]")) {
      format = formats.Bold();
      close = "[/b]";
      open = 3;
    } else if (cell.substr(at).starts_with("[color=") && at + 14 <= cell.size() && cell[at + 13] == ']') {
      const std::string hex(cell.substr(at + 7, 6));
      char* end = nullptr;
      const unsigned long rgb = std::strtoul(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 6) {
        format = formats.Color(static_cast<lxw_color_t>(rgb));
        close = "[/color]";
        open = 14;
      }
    }
    const size_t closeAt = format ? cell.find(close, at + open) : std::string_view::npos;
    if (format == nullptr || closeAt == std::string_view::npos) {
      plain(cell.substr(at, 1));
      ++at;
      continue;
    }
    const std::string_view text = cell.substr(at + open, closeAt - at - open);
    if (!text.empty()) runs.push_back({format, std::string(text)});
    at = closeAt + close.size();
  }
  return runs;
}

bool WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& cell,
               RichFormats& formats) {
  std::vector<Fragment> runs = ParseRuns(cell, formats);
  if (runs.empty()) return true;
  if (runs.size() == 1)
    return worksheet_write_string(sheet, row, col, runs[0].text.c_str(), runs[0].format) == LXW_NO_ERROR;
  std::vector<lxw_rich_string_tuple> tuples(runs.size());
  std::vector<lxw_rich_string_tuple*> list;
  for (size_t i = 0; i < runs.size(); ++i) {
    tuples[i] = {runs[i].format, runs[i].text.data()};
    list.push_back(&tuples[i]);
  }
  list.push_back(nullptr);
  return worksheet_write_rich_string(sheet, row, col, list.data(), nullptr) == LXW_NO_ERROR;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE.tsv OUTPUT.xlsx\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "candrel-langgen: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  std::vector<std::vector<std::string>> rows;
  std::set<std::string> keys;
  int lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with('#')) continue;
    rows.push_back(SplitTabs(line));
    if (!keys.insert(rows.back().front()).second)
      std::fprintf(stderr, "candrel-langgen: line %d: the key \"%s\" is already used; the first one wins\n",
                   lineNumber, rows.back().front().c_str());
  }
  if (rows.empty()) {
    std::fprintf(stderr, "candrel-langgen: %s has no header line\n", argv[1]);
    return 1;
  }

  lxw_workbook* workbook = workbook_new(argv[2]);
  if (workbook == nullptr) {
    std::fprintf(stderr, "candrel-langgen: cannot create %s\n", argv[2]);
    return 1;
  }
  // A fixed creation time keeps the generated file the same from run to run.
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>("Candrel texts");
  properties.created = 1'766'000'000;
  workbook_set_properties(workbook, &properties);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "language");
  RichFormats formats(workbook);
  bool ok = true;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty() &&
          !WriteCell(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), rows[r][c], formats)) {
        std::fprintf(stderr, "candrel-langgen: cannot write row %zu, column %zu\n", r + 1, c + 1);
        ok = false;
      }
  const lxw_error closed = workbook_close(workbook);
  if (closed != LXW_NO_ERROR) {
    std::fprintf(stderr, "candrel-langgen: cannot write %s: %s\n", argv[2], lxw_strerror(closed));
    return 1;
  }
  if (!ok) return 1;
  std::printf("candrel-langgen: %zu rows written to %s\n", rows.size(), argv[2]);
  return 0;
}
