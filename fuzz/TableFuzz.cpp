// libFuzzer target for the tab-separated configuration tables and their cell conversions. The bytes
// are shipped as the table of a record with a column of every kind the loader handles (plus the
// framework's own error-code table) and loaded through TemplateMgr. A load ends loaded, or failed with
// a message given once to the fatal handler; a loaded table has unique Ids that its index finds. Each
// kind also converts the whole input as one cell: whatever converts must read back from the text it
// prints as the same value.
// fuzz/CMakeLists.txt replays fuzz/corpus/Table through it as a test, or builds it with libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/tables/ErrorCodeTemplate.h"
#include "framework/tables/TemplateMgr.h"

namespace fuzztable {

enum class Mood : std::int8_t { Calm = 0, Angry = 5 };

}  // namespace fuzztable

CANDREL_ENUM_NAMES(fuzztable::Mood, {"Calm", fuzztable::Mood::Calm}, {"Angry", fuzztable::Mood::Angry})

namespace fuzztable {

/// A column of every kind, a setter that refuses, one that throws and a read-only column.
class ProbeTemplate : public candrel::TemplateBase {
 public:
  CANDREL_RECORD_PROPERTY(bool, Flag);
  CANDREL_RECORD_PROPERTY(char, Grade);
  CANDREL_RECORD_PROPERTY(char32_t, Glyph);
  CANDREL_RECORD_PROPERTY(std::int8_t, Tiny);
  CANDREL_RECORD_PROPERTY(std::int16_t, Small);
  CANDREL_RECORD_PROPERTY(std::int32_t, Power);
  CANDREL_RECORD_PROPERTY(std::int64_t, Big);
  CANDREL_RECORD_PROPERTY(std::uint8_t, Byte);
  CANDREL_RECORD_PROPERTY(std::uint16_t, Port);
  CANDREL_RECORD_PROPERTY(std::uint64_t, Seed);
  CANDREL_RECORD_PROPERTY(float, Speed);
  CANDREL_RECORD_PROPERTY(double, Range);
  CANDREL_RECORD_PROPERTY(engine::Decimal, Reward);
  CANDREL_RECORD_PROPERTY(std::string, Name);
  CANDREL_RECORD_PROPERTY(Mood, Temper);
  CANDREL_RECORD_PROPERTY(std::vector<int>, Tags);

  std::int32_t Level() const { return mLevel; }
  bool SetLevel(std::int32_t value) {
    if (value < 0) return false;
    mLevel = value;
    return true;
  }
  bool Trap() const { return false; }
  void SetTrap(bool armed) {
    if (armed) throw std::runtime_error("trap sprung");
  }
  std::int32_t Rank() const { return mPower / 10; }

  static const candrel::PropertyTable& Properties() {
    static const candrel::PropertyTable table = candrel::TemplateColumns<ProbeTemplate>({
        CANDREL_PROPERTY(ProbeTemplate, Flag),          CANDREL_PROPERTY(ProbeTemplate, Grade),
        CANDREL_PROPERTY(ProbeTemplate, Glyph),         CANDREL_PROPERTY(ProbeTemplate, Tiny),
        CANDREL_PROPERTY(ProbeTemplate, Small),         CANDREL_PROPERTY(ProbeTemplate, Power),
        CANDREL_PROPERTY(ProbeTemplate, Big),           CANDREL_PROPERTY(ProbeTemplate, Byte),
        CANDREL_PROPERTY(ProbeTemplate, Port),          CANDREL_PROPERTY(ProbeTemplate, Seed),
        CANDREL_PROPERTY(ProbeTemplate, Speed),         CANDREL_PROPERTY(ProbeTemplate, Range),
        CANDREL_PROPERTY(ProbeTemplate, Reward),        CANDREL_PROPERTY(ProbeTemplate, Name),
        CANDREL_PROPERTY(ProbeTemplate, Temper),        CANDREL_PROPERTY(ProbeTemplate, Tags),
        CANDREL_PROPERTY(ProbeTemplate, Level),         CANDREL_PROPERTY(ProbeTemplate, Trap),
        CANDREL_READONLY_PROPERTY(ProbeTemplate, Rank),
    });
    return table;
  }

 private:
  std::int32_t mLevel = 0;
};

std::vector<std::string> gFatal;

/// Loads T's table and checks what the load left behind.
template <class T>
void LoadAndCheck() {
  candrel::TemplateMgr& mgr = candrel::TemplateMgr::Instance();
  gFatal.clear();
  const candrel::TemplateTable<T>* table = mgr.GetTemplates<T>();
  switch (mgr.StatusOf<T>()) {
    case candrel::TableStatus::Loaded: {
      if (table == nullptr || mgr.ErrorOf<T>() != nullptr || !gFatal.empty()) std::abort();
      std::unordered_set<std::uint32_t> ids;
      for (T* record : table->Rows()) {
        if (!ids.insert(record->Id()).second) std::abort();  // duplicates are fatal
        if (table->Find(record->Id()) != record) std::abort();
      }
      if (table->size() != ids.size()) std::abort();
      fuzzsupport::Note(std::to_string(table->size()) + " rows");
      break;
    }
    case candrel::TableStatus::Failed: {
      const candrel::TableLoadError* error = mgr.ErrorOf<T>();
      if (table != nullptr || error == nullptr || gFatal.size() != 1 || gFatal[0] != error->Message())
        std::abort();
      if (error->reason.empty() || error->line < 0) std::abort();
      break;
    }
    default:  // the table file is there: neither missing nor left unloaded
      std::abort();
  }
}

void CheckConversions(std::string_view text) {
  for (const candrel::PropertyInfo& property : ProbeTemplate::Properties().properties()) {
    const std::optional<candrel::TemplateValue> value = candrel::TemplateMgr::ReadValue(property.type, text);
    if (!value) continue;
    if (candrel::KindOf(*value) != property.type.kind) std::abort();
    const std::string printed = candrel::ValueText(*value);
    const std::optional<candrel::TemplateValue> again =
        candrel::TemplateMgr::ReadValue(property.type, printed);
    if (!again || !(*again == *value)) std::abort();
  }
}

}  // namespace fuzztable

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzsupport::ScratchDir scratch("table");
  static engine::Engine* engine = [] {
    fuzzsupport::QuietLogs();
    candrel::TemplateMgr::SetFatalTableErrorHandler(
        [](const candrel::TableLoadError& e) { fuzztable::gFatal.push_back(e.Message()); });
    engine::EngineSettings settings;
    settings.dataRoot = scratch.path();
    return new engine::Engine(std::move(settings));  // kept for the process: its scene holds the loader
  }();
  (void)engine;

  scratch.Write("Templates/probes.tsv", data, size);
  scratch.Write("Templates/errorcodes.tsv", data, size);
  candrel::TemplateMgr::DestroyInstance();  // tables are read once per manager
  fuzztable::LoadAndCheck<fuzztable::ProbeTemplate>();
  fuzztable::LoadAndCheck<candrel::ErrorCodeTemplate>();

  fuzztable::CheckConversions(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
