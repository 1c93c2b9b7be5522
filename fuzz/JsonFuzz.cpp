// libFuzzer target for the JSON parser and the record reader, which see outside input (server answers,
// saved files, downloaded configuration). Besides not crashing, it checks that whatever parses writes
// back to text that parses to the same tree, and that a record read from it writes and reads back
// unchanged.
// fuzz/CMakeLists.txt replays fuzz/corpus/Json through it as a test, or builds it with libFuzzer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/JsonRecord.h"

namespace fuzzjson {

struct Item {
  int amount = 0;
  std::optional<std::string> label;
  bool operator==(const Item&) const = default;
};
ENGINE_JSON_RECORD(Item, amount, label)

struct Shape {
  virtual ~Shape() = default;
  std::int8_t layer = 0;
};
ENGINE_JSON_RECORD(Shape, layer)

struct Circle : Shape {
  double radius = 0;
};
ENGINE_JSON_DERIVED_RECORD(Circle, Shape, radius)

struct Record {
  bool flag = false;
  std::uint32_t count = 0;
  std::int64_t big = 0;
  float ratio = 0;
  engine::Decimal money;
  std::string name;
  std::vector<Item> items;
  std::map<std::string, engine::Decimal> prices;
  std::map<int, int> byId;
  std::vector<std::unique_ptr<Shape>> shapes;
  engine::JsonValue extra;
};
ENGINE_JSON_RECORD(Record, flag, count, big, ratio, money, name, items, prices, byId, shapes, extra)

}  // namespace fuzzjson

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool initialised = [] {
    fuzzsupport::QuietLogs();
    ENGINE_JSON_REGISTER(fuzzjson::Shape, fuzzjson::Circle);
    return true;
  }();
  (void)initialised;

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::JsonValue value;
  std::string error;
  if (!engine::ParseJson(text, value, error)) {
    if (error.empty()) std::abort();  // a failure always says why
    return 0;
  }

  const std::string written = engine::WriteJson(value);
  engine::JsonValue again;
  if (!engine::ParseJson(written, again, error) || !(again == value)) std::abort();
  if (engine::WriteJson(again) != written) std::abort();

  fuzzjson::Record record;
  if (engine::FromJson(value, record, error)) {
    const std::string recordText = engine::ToJsonText(record);
    fuzzjson::Record back;
    if (!engine::FromJsonText(recordText, back, error)) std::abort();
    if (engine::ToJsonText(back) != recordText) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
