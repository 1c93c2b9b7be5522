#pragma once
// The configuration table loader. Each record type has one table, the text resource
// "Templates/" + its name lower-cased with its namespace and every "template" removed, plus "s"
// (candrel::SkillTemplate → "Templates/skills"). A table is read on its first request and kept for
// the life of the process, a missing or failed one too (as absent).
//
// Table text: lines split at "\n" (one trailing "\r" removed), cells at tabs. A line whose first
// cell is empty is dropped; one trailing empty cell is dropped. The first kept line is the header,
// later lines whose first cell begins with "#" are comments. Each property of the record takes the
// first header cell equal to its name ignoring case; cells that do not convert leave the default.
//
// A duplicate Id, a value the record cannot store, or an exception while building records is
// fatal: the load stops, the table is absent, the error (table, line, column, value) is logged and
// handed to the fatal handler, which the application sets to quit. Loads are not re-entrant: the
// row buffer is shared, and a load started from inside another is refused.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/singletons/Singleton.h"
#include "framework/tables/TemplateBase.h"
#include "framework/tables/TypeNames.h"
#include "framework/util/DebugUtils.h"

namespace candrel {

enum class TableStatus { NotLoaded, Loaded, Missing, Failed };

/// Why a table load stopped.
struct TableLoadError {
  std::string table;   // resource path, "Templates/skills"
  int line = 0;        // 1-based line of the file
  std::string column;  // the header cell as written, or the property's name when no cell names it
  std::string value;   // the cell text
  std::string reason;
  /// "Templates/skills line 5, column \"Id\", value \"3\": duplicate Id (first on line 3)".
  std::string Message() const;
};

/// One loaded table: its records in file order, and a hash index by Id.
template <class T>
class TemplateTable {
 public:
  const std::vector<T*>& Rows() const { return rows_; }
  /// The record with `id`, or null.
  T* Find(std::uint32_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }
  bool Contains(std::uint32_t id) const { return byId_.count(id) != 0; }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }

 private:
  friend class TemplateMgr;
  void Add(std::unique_ptr<T> record) {
    rows_.push_back(record.get());
    byId_.emplace(record->Id(), record.get());
    records_.push_back(std::move(record));
  }

  std::vector<std::unique_ptr<T>> records_;
  std::vector<T*> rows_;
  std::unordered_map<std::uint32_t, T*> byId_;
};

class TemplateMgr : public FrameWork::Singleton<TemplateMgr> {
 public:
  static constexpr std::string_view TablePath = "Templates/";

  using FatalTableErrorHandler = std::function<void(const TableLoadError&)>;
  /// Called after a fatal load error is logged; the application quits from it. Returns the previous
  /// handler. Without one the error is only logged.
  static FatalTableErrorHandler SetFatalTableErrorHandler(FatalTableErrorHandler handler);

  /// T's table, loaded on the first request; null when it is missing or failed to load.
  template <TemplateRecord T>
  const TemplateTable<T>* GetTemplates() {
    Slot& slot = Load<T>();
    return slot.status == TableStatus::Loaded ? static_cast<const TemplateTable<T>*>(slot.table.get())
                                              : nullptr;
  }

  /// A new list of T's records in file order (empty when the table is absent).
  template <TemplateRecord T>
  std::vector<T*> GetTemplateList() {
    const TemplateTable<T>* table = GetTemplates<T>();
    return table ? table->Rows() : std::vector<T*>{};
  }

  /// The record with `id`; null, with an error logged, when the table does not hold it.
  template <TemplateRecord T>
  T* GetTemplateById(std::uint32_t id) {
    const TemplateTable<T>* table = GetTemplates<T>();
    T* record = table ? table->Find(id) : nullptr;
    if (record == nullptr) LogMissingId(TablePathOf<T>(), id);
    return record;
  }

  /// The first record (file order) whose property `propName` (exact name) is of a value type and
  /// equals `value`, which must be of the property's exact kind (uint32_t for Id); otherwise the
  /// table's last record. Null only for an absent or empty table.
  template <TemplateRecord T, class V>
  T* GetTemplateByPropValue(std::string_view propName, const V& value) {
    std::optional<TemplateValue> wanted;
    if constexpr (std::is_same_v<V, TemplateValue>)
      wanted = value;
    else
      wanted = Box(value);
    const TemplateTable<T>* table = GetTemplates<T>();
    if (table == nullptr || table->empty()) return nullptr;
    const PropertyInfo* property = T::Properties().Find(propName);
    if (property != nullptr && property->type.IsValueType() && wanted) {
      for (T* record : table->Rows()) {
        std::optional<TemplateValue> held = property->get(static_cast<const void*>(record));
        if (held && *held == *wanted) return record;
      }
    }
    return table->Rows().back();
  }

  template <TemplateRecord T>
  TableStatus StatusOf() const {
    auto it = mAllTemplates.find(typeid(T));
    return it == mAllTemplates.end() ? TableStatus::NotLoaded : it->second.status;
  }
  /// The error that stopped T's load, or null.
  template <TemplateRecord T>
  const TableLoadError* ErrorOf() const {
    auto it = mAllTemplates.find(typeid(T));
    return it != mAllTemplates.end() && it->second.error ? &*it->second.error : nullptr;
  }

  /// Converts one cell to a value of `type`, or nullopt:
  ///   Bool      "True" / "False" in any case, blanks around allowed
  ///   Char      exactly one byte; Char32 exactly one UTF-8 code point
  ///   integers  decimal digits with an optional sign and blanks around; out of range fails, and
  ///             unsigned kinds take a minus only on zero
  ///   Float, Double  decimal notation with "." (exponent allowed); too large fails
  ///   Decimal   exact decimal text (engine::Decimal::Parse)
  ///   String    the text unchanged
  ///   Enum      a member name (exact case) or a number in the underlying type's range
  ///   Other     never
  static std::optional<TemplateValue> ReadValue(const ValueType& type, std::string_view text) {
    return ConvertCell(type, text);
  }

  /// The table resource of a record type name ("candrel::SkillTemplate" → "Templates/skills").
  static std::string TablePathFor(std::string_view typeName);
  template <class T>
  static std::string TablePathOf() {
    return TablePathFor(DemangledTypeName(typeid(T)));
  }

 private:
  friend class FrameWork::Singleton<TemplateMgr>;
  TemplateMgr() = default;

  struct Row {
    int line = 0;
    std::vector<std::string> cells;
  };
  struct Slot {
    TableStatus status = TableStatus::NotLoaded;
    std::shared_ptr<void> table;  // a TemplateTable<T>
    std::optional<TableLoadError> error;
  };

  template <TemplateRecord T>
  Slot& Load();

  /// Reads the table text into mRows (header first, comments left out); false when it is missing.
  bool LoadTemplateDatas(const std::string& path);
  /// For each property, the first header cell naming it ignoring case, or -1.
  std::vector<int> MatchColumns(const PropertyTable& properties) const;
  /// Converts and stores one cell of `row` (nothing when `column` is -1 or beyond the row); the error
  /// when the record cannot store the value.
  std::optional<TableLoadError> StoreCell(const std::string& path, const Row& row, int column,
                                          const PropertyInfo& property, void* record) const;
  /// Records a fatal error in `slot`, logs it and calls the handler.
  void Fail(Slot& slot, TableLoadError error);
  std::string ColumnName(int column, std::string_view fallback) const;
  static std::string CellText(const Row& row, int column);
  static void LogMissingId(const std::string& path, std::uint32_t id);
  bool BeginLoad(const std::string& path);
  void EndLoad() { mLoading = false; }

  std::unordered_map<std::type_index, Slot> mAllTemplates;
  std::vector<Row> mRows;  // shared by every load
  bool mLoading = false;
};

template <TemplateRecord T>
TemplateMgr::Slot& TemplateMgr::Load() {
  Slot& slot = mAllTemplates[typeid(T)];
  if (slot.status != TableStatus::NotLoaded) return slot;
  const std::string path = TablePathOf<T>();
  if (!BeginLoad(path)) return slot;
  struct EndGuard {
    TemplateMgr& mgr;
    ~EndGuard() { mgr.EndLoad(); }
  } guard{*this};

  if (!LoadTemplateDatas(path)) {
    slot.status = TableStatus::Missing;
    return slot;
  }
  const PropertyTable& properties = T::Properties();
  const std::vector<int> columns = MatchColumns(properties);
  int idColumn = -1;
  for (size_t p = 0; p < properties.properties().size(); ++p)
    if (properties.properties()[p].name == "Id") idColumn = columns[p];

  auto table = std::make_shared<TemplateTable<T>>();
  std::unordered_map<std::uint32_t, int> firstLine;
  std::optional<TableLoadError> error;
  const Row* current = nullptr;
  try {
    for (size_t r = 1; r < mRows.size() && !error; ++r) {
      current = &mRows[r];
      auto record = std::make_unique<T>();
      for (size_t p = 0; p < properties.properties().size() && !error; ++p)
        error = StoreCell(path, *current, columns[p], properties.properties()[p],
                          static_cast<void*>(record.get()));
      if (error) break;
      auto [at, fresh] = firstLine.emplace(record->Id(), current->line);
      if (!fresh) {
        error = TableLoadError{path, current->line, ColumnName(idColumn, "Id"), CellText(*current, idColumn),
                               "duplicate Id (first on line " + std::to_string(at->second) + ")"};
        break;
      }
      table->Add(std::move(record));
    }
  } catch (const std::exception& e) {
    error = TableLoadError{path, current ? current->line : 0, "", "", e.what()};
  }
  if (error) {
    Fail(slot, std::move(*error));
    return slot;
  }
  slot.table = std::move(table);
  slot.status = TableStatus::Loaded;
  return slot;
}

}  // namespace candrel
