// libFuzzer target for the workbook reader: the language workbook is edited by hand in office programs,
// so its zip and XML can be anything. The bytes become an .xlsx file read by XlsxReader. A failure must
// say why and name the file; a sheet that reads must stay inside the format's limits, with every row
// ending in a cell that holds text.
// fuzz/CMakeLists.txt replays fuzz/corpus/Xlsx through it as a test, or builds it with libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "framework/tables/XlsxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzsupport::ScratchDir scratch("xlsx");
  const std::filesystem::path file = scratch.Write("book.xlsx", data, size);

  std::string error = "stale";
  const std::optional<candrel::XlsxSheet> sheet = candrel::XlsxReader::ReadFirstSheet(file, error);
  if (!sheet) {
    fuzzsupport::Note(error);
    if (!std::string_view(error).starts_with(file.string() + ": ") ||
        error.size() <= file.string().size() + 2)
      std::abort();
    return 0;
  }
  if (!error.empty()) std::abort();
  fuzzsupport::Note("sheet '" + sheet->name + "' of " + std::to_string(sheet->RowCount()) + " rows");
  if (sheet->RowCount() > 1'048'576) std::abort();
  for (size_t r = 0; r < sheet->RowCount(); ++r) {
    const auto& cells = sheet->rows[r];
    if (cells.size() > 16'384) std::abort();
    // Rows grow only to hold a cell with text.
    if (!cells.empty() && cells.back().empty()) std::abort();
    for (size_t c = 0; c < cells.size(); ++c)
      if (&sheet->Cell(r, c) != &cells[c]) std::abort();
  }
  if (!sheet->Cell(sheet->RowCount(), 0).empty()) std::abort();
  return 0;
}
