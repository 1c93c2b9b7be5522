/*
 * Reads the first sheet of an .xlsx file into rows of text by following a chain of zip parts: the
 * package relationships name the workbook, its first sheet gives a relationship id, and the
 * workbook's relationships turn that id into the sheet part and name the shared strings.
 * ReadFirstSheet opens the ZipArchive and hands it to a WorkbookReader. Shared strings must be
 * loaded before the cells, because a cell of type "s" holds only an index into them. A failing
 * step puts its reason in the error text and ends the read, and ReadFirstSheet adds the path in
 * front.
 */
#include "framework/tables/XlsxReader.h"
#include "engine/text/StringUtil.h"

#include <zip.h>

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string_view>

namespace candrel {
namespace {

// Limits that keep a hostile file from exhausting memory; Excel's own sheet limits.
constexpr zip_uint64_t kMaxPartBytes = 64u << 20;
constexpr size_t kMaxRows = 1'048'576;
constexpr size_t kMaxColumns = 16'384;
// Rows are stored as long as their last cell, so one far cell per row costs a whole row of empty
// texts: a file of a few kilobytes could otherwise ask for gigabytes. Far beyond any real table.
constexpr size_t kMaxCells = 1u << 21;

// Owns the libzip handle. Open must have succeeded before Has or Read, which pass the handle on
// unchecked.
class ZipArchive {
 public:
  bool Open(const std::filesystem::path& path, std::string& error) {
    int code = 0;
    zip_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (zip_ == nullptr) {
      // A failed zip_open returns no archive to ask for a message, so the text is built from the
      // bare error code.
      zip_error_t ze;
      zip_error_init_with_code(&ze, code);
      error = std::string("not a zip archive (") + zip_error_strerror(&ze) + ")";
      zip_error_fini(&ze);
      return false;
    }
    return true;
  }
  ~ZipArchive() {
    // The archive is only read, so it is discarded rather than closed with a write-back.
    if (zip_ != nullptr) zip_discard(zip_);
  }

  bool Has(const std::string& name) const { return zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE) >= 0; }

  /// The bytes of the entry `name`; false with `error` set when it is missing or unreadable.
  bool Read(const std::string& name, std::string& out, std::string& error) const {
    const zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) {
      error = "missing part " + name;
      return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip marks which fields it filled in; without ZIP_STAT_SIZE the size would be meaningless,
    // and it decides the allocation below.
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
      error = "cannot read the size of " + name;
      return false;
    }
    // Checked before the buffer is allocated, so a declared size above 64 MiB costs no memory.
    if (st.size > kMaxPartBytes) {
      error = name + " is too large (" + std::to_string(st.size) + " bytes)";
      return false;
    }
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0), zip_fclose);
    if (!file) {
      error = "cannot open " + name + " (" + zip_strerror(zip_) + ")";
      return false;
    }
    out.assign(static_cast<size_t>(st.size), '\0');
    zip_uint64_t done = 0;
    // zip_fread may deliver fewer bytes than asked, so reading goes on until the declared size is
    // reached. An early end or an error leaves `done` short, which the check after the loop
    // reports.
    while (done < st.size) {
      const zip_int64_t n = zip_fread(file.get(), out.data() + done, st.size - done);
      if (n <= 0) break;
      done += static_cast<zip_uint64_t>(n);
    }
    if (done != st.size) {
      error = "cannot decompress " + name;
      return false;
    }
    return true;
  }

 private:
  zip_t* zip_ = nullptr;
};

// The name without its namespace prefix: "x:row" gives "row". Writers choose prefixes freely, so
// elements and attributes are compared this way. The view points into `name`.
std::string_view LocalName(const char* name) {
  std::string_view s(name);
  const size_t colon = s.rfind(':');
  return colon == std::string_view::npos ? s : s.substr(colon + 1);
}

// The first child element with this local name, or a null node. Null nodes in pugixml answer with
// no children and empty attributes, so calls can be nested without a check at each level.
pugi::xml_node Child(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c.name()) == local) return c;
  return {};
}

/// An attribute by local name ("r:id" and "id" both answer "id").
pugi::xml_attribute Attribute(pugi::xml_node node, std::string_view local) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (LocalName(a.name()) == local) return a;
  return {};
}

bool ParseXml(const ZipArchive& zip, const std::string& part, pugi::xml_document& doc, std::string& error) {
  std::string bytes;
  if (!zip.Read(part, bytes, error)) return false;
  // parse_ws_pcdata_single keeps text made of blanks alone when it is the element's sole content,
  // so a cell holding one space is not lost. load_buffer makes its own copy, so `bytes` may go
  // when this returns.
  const pugi::xml_parse_result result =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!result) {
    error = part + ": bad XML at byte " + std::to_string(result.offset) + " (" + result.description() + ")";
    return false;
  }
  return true;
}

/// `target` of a relationship of the part `source`, as a zip entry name.
std::string ResolveTarget(const std::string& source, std::string_view target) {
  // Stays empty for a target starting with '/', which counts from the package root. Otherwise the
  // target is relative to the folder of `source`: from "xl/workbook.xml", "worksheets/sheet1.xml"
  // becomes "xl/worksheets/sheet1.xml" and "../a.xml" becomes "a.xml".
  std::string base;
  if (target.starts_with('/')) {
    target.remove_prefix(1);
  } else if (const size_t slash = source.rfind('/'); slash != std::string::npos) {
    base = source.substr(0, slash);
  }
  std::vector<std::string> parts;
  auto push = [&](std::string_view path) {
    for (size_t start = 0; start <= path.size();) {
      size_t end = path.find('/', start);
      if (end == std::string_view::npos) end = path.size();
      const std::string_view piece = path.substr(start, end - start);
      if (piece == "..") {
        // A ".." above the root is dropped, so the result cannot climb out of the package.
        if (!parts.empty()) parts.pop_back();
      } else if (!piece.empty() && piece != ".") {
        parts.emplace_back(piece);
      }
      start = end + 1;
    }
  };
  push(base);
  push(target);
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

/// The relationships part of `source` ("xl/workbook.xml" → "xl/_rels/workbook.xml.rels").
std::string RelsOf(const std::string& source) {
  const size_t slash = source.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : source.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? source : source.substr(slash + 1);
  return dir + "_rels/" + file + ".rels";
}

/// The UTF-16 unit of an escape "_xHHHH_" at `at`, or -1.
int EscapeAt(std::string_view s, size_t at) {
  // An escape is seven characters long. The length test comes first, which makes the indexing
  // valid and lets DecodeEscapes ask about a position past the end.
  if (at + 7 > s.size() || s[at] != '_' || s[at + 1] != 'x' || s[at + 6] != '_') return -1;
  int unit = 0;
  for (size_t i = at + 2; i < at + 6; ++i) {
    const char c = s[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

/// Excel stores characters XML cannot carry (and CR) as "_xHHHH_"; "_x005F_" escapes the underscore.
std::string DecodeEscapes(std::string_view s) {
  if (s.find("_x") == std::string_view::npos) return std::string(s);
  std::string out;
  // Decoded output is not scanned again: "_x005F_x0041_" gives "_" for the first seven characters
  // and then copies "x0041_" as it stands, so the result is the literal "_x0041_".
  for (size_t i = 0; i < s.size();) {
    const int unit = EscapeAt(s, i);
    if (unit < 0) {
      out += s[i++];
      continue;
    }
    // Characters above U+FFFF take two escapes in a row. For "_xD83D__xDE00_" the sum is 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, and both escapes, 14 characters, are consumed.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const int low = EscapeAt(s, i + 7);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        engine::AppendUtf8(out, 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                                    (static_cast<std::uint32_t>(low) - 0xDC00));
        i += 14;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {  // a lone surrogate stays as written
      out.append(s.substr(i, 7));
    } else {
      engine::AppendUtf8(out, static_cast<std::uint32_t>(unit));
    }
    i += 7;
  }
  return out;
}

/// The text of a string item (<si> or <is>): its <t>, or its runs' <t> joined; phonetic runs are not text.
std::string StringItemText(pugi::xml_node item) {
  std::string text;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    const std::string_view name = LocalName(c.name());
    if (name == "t") {
      text += c.text().get();
    } else if (name == "r") {
      if (pugi::xml_node t = Child(c, "t")) text += t.text().get();
    }
  }
  // Decoding follows the joining, so an escape split over two runs is still recognised.
  return DecodeEscapes(text);
}

/// "C7" → column 2, row 6. Row-less references ("C") keep `row`.
bool ParseReference(std::string_view ref, size_t& column, size_t& row, bool& hasRow) {
  // Letters count in base 26 with A = 1 and no zero digit: "AA" is 1 * 26 + 1 = 27, so column 26,
  // and "XFD" reaches exactly 16384. Checking the limit after each letter or digit also keeps long
  // input from overflowing. `column` and `row` are written only on success.
  size_t i = 0, col = 0;
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    const char upper = ref[i] >= 'a' ? static_cast<char>(ref[i] - 'a' + 'A') : ref[i];
    col = col * 26 + static_cast<size_t>(upper - 'A' + 1);
    if (col > kMaxColumns) return false;
    ++i;
  }
  if (i == 0) return false;
  size_t r = 0;
  const size_t digits = i;
  while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9') {
    r = r * 10 + static_cast<size_t>(ref[i] - '0');
    if (r > kMaxRows) return false;
    ++i;
  }
  if (i != ref.size()) return false;
  hasRow = i > digits;
  if (hasRow && r == 0) return false;
  column = col - 1;
  if (hasRow) row = r - 1;
  return true;
}

// Parses plain decimal digits into a value below `limit`, which is itself excluded. Signs, blanks
// and empty text fail. `out` may have been changed even when the result is false.
bool ParseIndex(const char* text, size_t limit, size_t& out) {
  std::string_view s(text);
  if (s.empty() || s.size() > 10) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<size_t>(c - '0');
  }
  return out < limit;
}

// Serves a single Read: shared_ and cellSlots_ build up and are not reset. The archive is held by
// reference and must outlive the reader.
class WorkbookReader {
 public:
  explicit WorkbookReader(const ZipArchive& zip) : zip_(zip) {}

  std::optional<XlsxSheet> Read(std::string& error) {
    std::string workbookPart;
    if (!FindWorkbook(workbookPart, error)) return std::nullopt;
    pugi::xml_document workbook;
    if (!ParseXml(zip_, workbookPart, workbook, error)) return std::nullopt;
    pugi::xml_node sheets = Child(Child(workbook, "workbook"), "sheets");
    pugi::xml_node first = Child(sheets, "sheet");
    if (!first) {
      error = workbookPart + ": the workbook has no sheet";
      return std::nullopt;
    }
    XlsxSheet sheet;
    sheet.name = Attribute(first, "name").value();
    // Matching by local name finds "r:id" but not the separate "sheetId" attribute, which is a
    // different number.
    const std::string relId = Attribute(first, "id").value();

    pugi::xml_document rels;
    const std::string relsPart = RelsOf(workbookPart);
    if (!ParseXml(zip_, relsPart, rels, error)) return std::nullopt;
    std::string sheetPart, sharedPart;
    for (pugi::xml_node rel : Child(rels, "Relationships").children()) {
      if (LocalName(rel.name()) != "Relationship") continue;
      // Types are compared by their ending because the strict and transitional forms of the format
      // use different namespace prefixes for the same relationship.
      const std::string_view type = Attribute(rel, "Type").value();
      if (relId == Attribute(rel, "Id").value())
        sheetPart = ResolveTarget(workbookPart, Attribute(rel, "Target").value());
      if (type.ends_with("/sharedStrings"))
        sharedPart = ResolveTarget(workbookPart, Attribute(rel, "Target").value());
    }
    if (sheetPart.empty()) {
      error = relsPart + ": no part for the first sheet \"" + sheet.name + "\" (" + relId + ")";
      return std::nullopt;
    }
    // A workbook without text cells may name a shared string part it does not hold.
    if (!sharedPart.empty() && zip_.Has(sharedPart) && !ReadSharedStrings(sharedPart, error))
      return std::nullopt;
    if (!ReadCells(sheetPart, sheet, error)) return std::nullopt;
    return sheet;
  }

 private:
  // Falls back to "xl/workbook.xml" when the package has no relationships part or that part names
  // no office document. A relationships part that exists but cannot be parsed is an error.
  bool FindWorkbook(std::string& part, std::string& error) {
    part = "xl/workbook.xml";
    if (!zip_.Has("_rels/.rels")) return true;
    pugi::xml_document rels;
    if (!ParseXml(zip_, "_rels/.rels", rels, error)) return false;
    for (pugi::xml_node rel : Child(rels, "Relationships").children()) {
      if (std::string_view(Attribute(rel, "Type").value()).ends_with("/officeDocument")) {
        part = ResolveTarget("", Attribute(rel, "Target").value());
        break;
      }
    }
    return true;
  }

  bool ReadSharedStrings(const std::string& part, std::string& error) {
    pugi::xml_document doc;
    if (!ParseXml(zip_, part, doc, error)) return false;
    // Cells refer to strings by position, so an <si> without text still has to take its place in
    // shared_.
    for (pugi::xml_node si : Child(doc, "sst").children())
      if (LocalName(si.name()) == "si") shared_.push_back(StringItemText(si));
    return true;
  }

  bool ReadCells(const std::string& part, XlsxSheet& sheet, std::string& error) {
    pugi::xml_document doc;
    if (!ParseXml(zip_, part, doc, error)) return false;
    pugi::xml_node data = Child(Child(doc, "worksheet"), "sheetData");
    // Row and cell numbers are optional in the file. An element without one takes the place after
    // its predecessor: after row 5, an unnumbered row is row 6.
    size_t nextRow = 0;
    for (pugi::xml_node rowNode : data.children()) {
      if (LocalName(rowNode.name()) != "row") continue;
      size_t row = nextRow;
      if (pugi::xml_attribute r = Attribute(rowNode, "r")) {
        // The file counts rows from 1, so the last valid number is kMaxRows itself and the
        // exclusive limit is one higher.
        if (!ParseIndex(r.value(), kMaxRows + 1, row) || row == 0) {
          error = part + ": bad row number \"" + r.value() + "\"";
          return false;
        }
        --row;
      }
      // Only an unnumbered row following the last possible one gets here; explicit numbers were
      // bounded above.
      if (row >= kMaxRows) {
        error = part + ": too many rows";
        return false;
      }
      nextRow = row + 1;
      size_t nextColumn = 0;
      for (pugi::xml_node c : rowNode.children()) {
        if (LocalName(c.name()) != "c") continue;
        size_t column = nextColumn, cellRow = row;
        bool hasRow = false;
        if (pugi::xml_attribute ref = Attribute(c, "r")) {
          // A reference may leave out its row, but one that names a row must agree with the
          // enclosing element.
          if (!ParseReference(ref.value(), column, cellRow, hasRow) || (hasRow && cellRow != row)) {
            error = part + ": bad cell reference \"" + ref.value() + "\" in row " + std::to_string(row + 1);
            return false;
          }
        }
        if (column >= kMaxColumns) {
          error = part + ": too many columns in row " + std::to_string(row + 1);
          return false;
        }
        // Advanced before the empty test below, so an empty cell still pushes the next unnumbered
        // cell one column on.
        nextColumn = column + 1;
        std::string text;
        if (!CellText(c, text)) {
          error = part + ": cell " + Attribute(c, "r").value() + " names shared string \"" +
                  Child(c, "v").text().get() + "\" of " + std::to_string(shared_.size());
          return false;
        }
        // Empty cells are not stored, so formatted but blank cells at the end lengthen neither a
        // row nor the sheet.
        if (text.empty()) continue;
        if (sheet.rows.size() <= row) sheet.rows.resize(row + 1);
        std::vector<std::string>& cells = sheet.rows[row];
        if (cells.size() <= column) {
          // Counts just the growth: a row holding one cell that gets a text in column D adds 3
          // slots. The limit is tested before the resize, so the memory is never asked for. 128
          // rows reaching the last column use up the 2,097,152 slots exactly.
          cellSlots_ += column + 1 - cells.size();
          if (cellSlots_ > kMaxCells) {
            error = part + ": too many cells (more than " + std::to_string(kMaxCells) + " up to row " +
                    std::to_string(row + 1) + ")";
            return false;
          }
          cells.resize(column + 1);
        }
        cells[column] = std::move(text);
      }
    }
    return true;
  }

  // Expects `text` to be empty on entry and leaves it so when there is no value. Returns false
  // only for a shared string index that is malformed or out of range; other types, numbers among
  // them, pass on their stored text.
  bool CellText(pugi::xml_node c, std::string& text) const {
    const std::string_view type = Attribute(c, "t").value();
    const pugi::xml_node v = Child(c, "v");
    if (type == "s") {
      if (!v) return true;
      size_t index = 0;
      if (!ParseIndex(v.text().get(), shared_.size(), index)) return false;
      text = shared_[index];
    } else if (type == "inlineStr") {
      if (pugi::xml_node is = Child(c, "is")) text = StringItemText(is);
    } else if (type == "b") {
      text = std::string_view(v.text().get()) == "1" ? "TRUE" : "FALSE";
      // A missing <v> reads as "" and would otherwise have become "FALSE".
      if (!v) text.clear();
    } else if (type == "str") {
      text = DecodeEscapes(v.text().get());
    } else {
      text = v.text().get();
    }
    return true;
  }

  const ZipArchive& zip_;
  std::vector<std::string> shared_;
  size_t cellSlots_ = 0;  // cells the rows hold so far, empty ones included
};

}  // namespace

std::optional<XlsxSheet> XlsxReader::ReadFirstSheet(const std::filesystem::path& path, std::string& error) {
  error.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path.string() + ": no such file";
    return std::nullopt;
  }
  ZipArchive zip;
  std::string why;
  std::optional<XlsxSheet> sheet;
  // `why` carries the reason from whichever step failed. `zip` is a local that outlives the
  // temporary reader using it.
  if (zip.Open(path, why)) sheet = WorkbookReader(zip).Read(why);
  if (!sheet) error = path.string() + ": " + why;
  return sheet;
}

}  // namespace candrel
