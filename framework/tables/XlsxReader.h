#pragma once
// Reads the cell texts of an Office Open XML workbook (.xlsx: a zip of XML parts). Shared strings,
// inline strings and rich text (the runs' texts joined) all read as plain text; a cell's reference
// ("C7") decides its place, so missing cells and rows read as empty. Numbers keep the text the file
// stores, booleans read "TRUE" / "FALSE". Excel's "_xHHHH_" escapes are decoded.
//
// Anything unreadable (not a zip, a part missing, bad XML, a bad reference, an oversized part, more
// cells than a sheet may hold) gives an error text and no sheet.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace candrel {

struct XlsxSheet {
  std::string name;
  /// rows[r][c] is the cell of row r + 1, column c (A = 0); rows are as long as their last cell.
  std::vector<std::vector<std::string>> rows;

  size_t RowCount() const { return rows.size(); }
  /// The cell text, "" for a missing cell.
  const std::string& Cell(size_t row, size_t column) const {
    static const std::string kEmpty;
    return row < rows.size() && column < rows[row].size() ? rows[row][column] : kEmpty;
  }
};

class XlsxReader {
 public:
  /// The first sheet (in the workbook's order) of the workbook file at `path`; nullopt with `error`
  /// set when it cannot be read.
  static std::optional<XlsxSheet> ReadFirstSheet(const std::filesystem::path& path, std::string& error);
};

}  // namespace candrel
