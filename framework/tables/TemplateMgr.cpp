/*
 * Does the part of table loading that does not depend on the record type: deriving the path,
 * splitting the text into rows, pairing header cells with properties, and converting and storing
 * cells. The Load template drives it in a fixed order: BeginLoad, LoadTemplateDatas, MatchColumns,
 * then StoreCell for the cells of each record, with Fail on an error. The steps share mRows, which
 * each load refills, so its rows are valid only until the next load.
 */
#include "framework/tables/TemplateMgr.h"

#include "engine/data/Resources.h"
#include "engine/text/StringUtil.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/singletons/ProcessState.h"

namespace candrel {
namespace {

TemplateMgr::FatalTableErrorHandler& FatalHandler() {
  static TemplateMgr::FatalTableErrorHandler handler;
  return handler;
}

// Changes ASCII letters only, so table paths do not depend on the locale.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string TableLoadError::Message() const {
  std::string text = table + " line " + std::to_string(line);
  // The column is empty when an exception stopped the load, as no single cell is then to blame.
  if (!column.empty()) text += ", column \"" + column + "\", value \"" + value + "\"";
  return text + ": " + reason;
}

TemplateMgr::FatalTableErrorHandler TemplateMgr::SetFatalTableErrorHandler(FatalTableErrorHandler handler) {
  // A handler often captures a test's objects: it goes with the rest of the process state.
  ProcessState::Register([] { FatalHandler() = nullptr; });
  return std::exchange(FatalHandler(), std::move(handler));
}

// "candrel::ErrorCodeTemplate" becomes "candrel.errorcodetemplate", loses the scope, then
// "template", and ends as "Templates/errorcodes".
std::string TemplateMgr::TablePathFor(std::string_view typeName) {
  std::string name;
  name.reserve(typeName.size());
  for (size_t i = 0; i < typeName.size(); ++i) {
    // C++ scopes count as the namespace dots of a full type name.
    if (typeName[i] == ':' && i + 1 < typeName.size() && typeName[i + 1] == ':') {
      name += '.';
      ++i;
    } else {
      name += Lower(typeName[i]);
    }
  }
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
  constexpr std::string_view kTemplate = "template";
  for (size_t at = name.find(kTemplate); at != std::string::npos; at = name.find(kTemplate, at))
    name.erase(at, kTemplate.size());
  return std::string(TablePath) + name + "s";
}

bool TemplateMgr::BeginLoad(const std::string& path) {
  // Load leaves the refused table's status at NotLoaded, so a later request can still load it.
  if (mLoading) {
    DebugUtils::Log("Table " + path + " requested while another table loads; refused", LogType::Error);
    return false;
  }
  mLoading = true;
  return true;
}

bool TemplateMgr::LoadTemplateDatas(const std::string& path) {
  mRows.clear();
  ResourceMgr* resources = ResourceMgr::GetInstance();
  std::shared_ptr<engine::TextAsset> asset =
      resources ? resources->Load<engine::TextAsset>(path, false) : std::shared_ptr<engine::TextAsset>();
  if (!asset) {
    DebugUtils::Log("查无此表：  " + path, LogType::Error);
    return false;
  }
  std::string_view text = asset->text;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // editors' byte order mark
  int line = 0;
  // After the last line, start is size + 1, which ends the loop. The <= also admits the empty
  // piece behind a final newline, which is dropped below for its empty first cell.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(start, end - start);
    start = end + 1;
    // Counted before lines are dropped, so error messages give the line number of the file.
    ++line;
    if (content.ends_with('\r')) content.remove_suffix(1);
    Row row{line, {}};
    // Even a line without tabs yields one cell, so front() and back() below are valid.
    for (size_t cell = 0;;) {
      const size_t tab = content.find('\t', cell);
      row.cells.emplace_back(content.substr(cell, tab == std::string_view::npos ? tab : tab - cell));
      if (tab == std::string_view::npos) break;
      cell = tab + 1;
    }
    if (row.cells.front().empty()) continue;
    // Only one cell goes: "a", "", "" keeps "a", "". The first cell is not empty here, so the row
    // never becomes empty.
    if (row.cells.back().empty()) row.cells.pop_back();
    // The header is exempt, so its first cell may begin with "#".
    if (!mRows.empty() && row.cells.front().starts_with('#')) continue;
    mRows.push_back(std::move(row));
  }
  return true;
}

// The result runs parallel to the properties: the header "id", "Name" with the properties Id,
// Name, Level gives 0, 1, -1.
std::vector<int> TemplateMgr::MatchColumns(const PropertyTable& properties) const {
  std::vector<int> columns;
  for (const PropertyInfo& property : properties.properties()) {
    int found = -1;
    if (!mRows.empty()) {
      const std::vector<std::string>& header = mRows.front().cells;
      for (size_t c = 0; c < header.size() && found < 0; ++c)
        if (engine::EqualsIgnoringCase(header[c], property.name)) found = static_cast<int>(c);
    }
    columns.push_back(found);
  }
  return columns;
}

std::string TemplateMgr::ColumnName(int column, std::string_view fallback) const {
  if (column >= 0 && !mRows.empty() && static_cast<size_t>(column) < mRows.front().cells.size())
    return mRows.front().cells[static_cast<size_t>(column)];
  return std::string(fallback);
}

std::string TemplateMgr::CellText(const Row& row, int column) {
  return column >= 0 && static_cast<size_t>(column) < row.cells.size()
             ? row.cells[static_cast<size_t>(column)]
             : std::string();
}

std::optional<TableLoadError> TemplateMgr::StoreCell(const std::string& path, const Row& row, int column,
                                                     const PropertyInfo& property, void* record) const {
  // An unmatched property or a row shorter than the header leaves the record's default in place.
  if (column < 0 || static_cast<size_t>(column) >= row.cells.size()) return std::nullopt;
  const std::string& cell = row.cells[static_cast<size_t>(column)];
  std::optional<TemplateValue> value = ReadValue(property.type, cell);
  if (!value) return std::nullopt;  // does not convert: the default stays
  const std::string what =
      "property " + std::string(property.name) + " (" + std::string(ValueKindName(property.type.kind)) + ")";
  // Only a cell that converts gets this far, so text of the wrong form under a read-only property
  // is passed over without an error.
  if (property.set == nullptr)
    return TableLoadError{path, row.line, ColumnName(column, property.name), cell, what + " is read-only"};
  if (!property.set(record, *value))
    return TableLoadError{path, row.line, ColumnName(column, property.name), cell,
                          "the value cannot be stored in " + what};
  return std::nullopt;
}

// The Failed status stops Load from trying again. The slot is complete before the handler runs, so
// the handler can already query the error. The load still counts as running at that point, so a
// table first requested from the handler is refused.
void TemplateMgr::Fail(Slot& slot, TableLoadError error) {
  slot.status = TableStatus::Failed;
  slot.table.reset();
  slot.error = std::move(error);
  DebugUtils::Log(slot.error->Message(), LogType::Error);
  // A copy: the handler may replace itself.
  if (FatalTableErrorHandler handler = FatalHandler()) handler(*slot.error);
}

void TemplateMgr::LogMissingId(const std::string& path, std::uint32_t id) {
  DebugUtils::Log(path + ": no row with Id " + std::to_string(id), LogType::Error);
}

}  // namespace candrel
