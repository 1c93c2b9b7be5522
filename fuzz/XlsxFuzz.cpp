// libFuzzer target for the workbook reader: the language workbook is edited by hand in office programs,
// so its zip and XML can be anything. The bytes become an .xlsx file read by XlsxReader. A failure must
// say why and name the file; a sheet that reads must stay inside the format's limits, with every row
// ending in a cell that holds text.
//
// Mutations inside a zip mostly break its checksums, so the XML is reached another way too: an input
// that starts with "<" is a worksheet part (then, after a NUL byte, the shared strings part), packed
// here into an otherwise valid workbook. A zip never starts with "<".
// fuzz/CMakeLists.txt replays fuzz/corpus/Xlsx through it as a test, or builds it with libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <zip.h>

#include "fuzz/FuzzSupport.h"
#include "framework/tables/XlsxReader.h"

namespace {

constexpr const char* kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

/// Writes to `file` a workbook whose sheet part is `sheet` and whose shared strings part is `shared`
/// (none when null).
void PackWorkbook(const std::filesystem::path& file, std::string_view sheet, const std::string_view* shared) {
  const std::string workbook =
      std::string("<workbook xmlns:r=\"") + kRels +
      "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  const std::string rels = std::string("<Relationships><Relationship Id=\"rId1\" Type=\"") + kRels +
                           "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                           kRels + "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  std::vector<std::pair<const char*, std::string_view>> parts = {{"xl/workbook.xml", workbook},
                                                                 {"xl/_rels/workbook.xml.rels", rels},
                                                                 {"xl/worksheets/sheet1.xml", sheet}};
  if (shared != nullptr) parts.emplace_back("xl/sharedStrings.xml", *shared);
  int code = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (zip == nullptr) fuzzsupport::ScratchDir::Fail("cannot create " + file.string());
  for (const auto& [name, bytes] : parts) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = source ? zip_file_add(zip, name, source, ZIP_FL_OVERWRITE) : -1;
    if (index < 0 || zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)
      fuzzsupport::ScratchDir::Fail(std::string("cannot add ") + name);
  }
  if (zip_close(zip) != 0) fuzzsupport::ScratchDir::Fail("cannot write " + file.string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzsupport::ScratchDir scratch("xlsx");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::filesystem::path file;
  if (input.starts_with('<')) {
    file = scratch.path() / "packed.xlsx";
    const size_t nul = input.find('\0');
    const std::string_view shared = nul == std::string_view::npos ? "" : input.substr(nul + 1);
    PackWorkbook(file, input.substr(0, nul), nul == std::string_view::npos ? nullptr : &shared);
  } else {
    file = scratch.Write("book.xlsx", data, size);
  }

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
