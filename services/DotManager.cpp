// Every analytics call refreshes the common properties first, so an event always carries the state of
// the moment it was sent. The properties that need the player's state come from a source the economy
// installs (services sit below it); without one, events still carry the service's, the device's, the
// channel's and the attribution answer's properties. Nothing thrown inside a call reaches the game:
// it is logged where it happens and the event is dropped.

#include "services/DotManager.h"

#include <charconv>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonRecord.h"
#include "framework/resources/ProfileManager.h"
#include "services/AfGet.h"
#include "services/SdkManager.h"

namespace candrel {
namespace {

// Going through a JSON object rather than joining strings leaves the escaping of key and value to
// WriteJson.
std::string OneProperty(std::string_view key, engine::JsonValue value) {
  engine::JsonValue properties = engine::JsonValue::MakeObject();
  properties.Set(std::string(key), std::move(value));
  return engine::WriteJson(properties);
}

// Compared as exact text: "{ }" with a space is also an empty object but takes the longer way
// through the parser.
constexpr std::string_view kNoProperties = "{}";

engine::JsonValue Text(std::string text) {
  return engine::JsonValue::MakeString(std::move(text));
}

}  // namespace

// The id is kept even when there is no engine, but the service is then not started, and nothing
// here retries it.
void DotManager::Init(std::string projectId) {
  mAppId = std::move(projectId);
  if (engine::Engine* e = engine::Engine::Current()) e->analytics().Start(mAppId);
}

// None does not mean "send nowhere": it sends to both services, attribution first. Af and Tga pick
// one each, and a value outside these three is dropped without a log line.
void DotManager::sendEvent(std::string_view name, DottingType type, std::string_view properties) {
  switch (type) {
    case DottingType::Af:
      sendAf(name, properties);
      break;
    case DottingType::None:
      sendAf(name, properties);
      TGAsendEvent(name, properties);
      break;
    case DottingType::Tga:
      TGAsendEvent(name, properties);
      break;
    default:
      break;
  }
}

// The common properties are set before Track so that this event already carries them; the other
// order would leave it with those of an earlier call. Both calls sit inside the try, so a failure
// while collecting the properties also drops the event.
void DotManager::TGAsendEvent(std::string_view name, std::string_view properties) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  try {
    setSuperProperties();
    e->analytics().Track(name, properties);
  } catch (const std::exception& failure) {
    engine::LogError("analytics: the event " + std::string(name) + " failed: " + failure.what());
  }
}

// Unlike TGAsendEvent, this does not refresh the common properties: an attribution event gets only
// the properties passed in, with their values converted by GetKeysObjToStr.
void DotManager::sendAf(std::string_view name, std::string_view properties) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  // Most events carry no properties: their text is the empty object's, with nothing to convert.
  if (properties == kNoProperties) {
    e->attribution().TrackEvent(name, kNoProperties);
    return;
  }
  engine::JsonValue parsed;
  std::string error;
  // A failed parse is only logged; the event itself still goes out below.
  if (!engine::ParseJson(properties, parsed, error))
    engine::LogWarning("attribution: the properties of " + std::string(name) + " are not JSON; sent without");
  e->attribution().TrackEvent(name, engine::WriteJson(ModifyDicValueType::GetKeysObjToStr(&parsed)));
}

// The id tells the service what "first" is counted against. An empty firstCheckId falls back to
// the device id, making it first per device; passing "u7" instead counts against "u7".
void DotManager::TGATrack(std::string_view name, std::string_view properties, std::string_view firstCheckId) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  try {
    setSuperProperties();
    const std::string id = firstCheckId.empty() ? e->device().DeviceId() : std::string(firstCheckId);
    e->analytics().TrackFirst(name, properties, id);
  } catch (const std::exception& failure) {
    engine::LogError("analytics: the first-time event " + std::string(name) + " failed: " + failure.what());
  }
}

void DotManager::TimeEvent(std::string_view name) {
  if (engine::Engine* e = engine::Engine::Current()) e->analytics().TimeEvent(name);
}

// Gives both services the same user id, so that their records of one player can be matched.
void DotManager::Login(std::string_view userId) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  e->attribution().SetCustomerUserId(userId);
  e->analytics().Login(userId);
}

void DotManager::userSet(std::string_view key, engine::JsonValue value) {
  if (engine::Engine* e = engine::Engine::Current())
    e->analytics().UserSet(OneProperty(key, std::move(value)));
}

void DotManager::UserSetOnce(std::string_view key, engine::JsonValue value) {
  if (engine::Engine* e = engine::Engine::Current())
    e->analytics().UserSetOnce(OneProperty(key, std::move(value)));
}

// An empty object or a value that is not an object has nothing to set, so no call is made.
void DotManager::UserSetOnce(const engine::JsonValue& properties) {
  if (!properties.IsObject() || properties.Size() == 0) return;
  if (engine::Engine* e = engine::Engine::Current())
    e->analytics().UserSetOnce(engine::WriteJson(properties));
}

// Adds one to the property, so three calls raise a counter by 3.
void DotManager::UserAdd(std::string_view key) {
  if (engine::Engine* e = engine::Engine::Current())
    e->analytics().UserAdd(OneProperty(key, engine::JsonValue::MakeInt(1)));
}

// The amount stays a Decimal up to the JSON text, avoiding a detour through binary floating point.
void DotManager::UserAdd(std::string_view key, const engine::Decimal& amount) {
  if (engine::Engine* e = engine::Engine::Current())
    e->analytics().UserAdd(OneProperty(key, engine::JsonValue::MakeDecimal(amount)));
}

void DotManager::UserAdd(const engine::JsonValue& properties) {
  if (!properties.IsObject() || properties.Size() == 0) return;
  // Only numbers can be added; anything else would be refused by the service as a whole.
  engine::JsonValue numbers = engine::JsonValue::MakeObject();
  // Filters member by member: {"coins":5,"name":"x"} sends {"coins":5} and logs one warning for
  // "name".
  for (const engine::JsonMember& m : properties.Members()) {
    if (m.value.IsNumber())
      numbers.Set(m.key, m.value);
    else
      engine::LogWarning("analytics: the user property " + m.key + " is not a number and is not added");
  }
  // Reached with nothing left when no member was a number; the warnings are then the only effect.
  if (numbers.Size() == 0) return;
  if (engine::Engine* e = engine::Engine::Current()) e->analytics().UserAdd(engine::WriteJson(numbers));
}

void DotManager::autoTrack() {
  if (engine::Engine* e = engine::Engine::Current()) e->analytics().EnableAutoTrack(3);
}

void DotManager::Flush() {
  if (engine::Engine* e = engine::Engine::Current()) e->analytics().Flush();
}

// Flattens one ad revenue record into an event for both services. The publisher's revenue is
// written twice, under the analytics key and the attribution key, so a change to the amount must
// reach both lines.
void DotManager::sendILRD(const IlrdInfo& info) {
  engine::JsonValue p = engine::JsonValue::MakeObject();
  p.Append("adunit_id", Text(info.adunit_id));
  // Sent as an empty text, like adgroup_name and adgroup_type below, so that the event has the
  // same keys each time.
  p.Append("adunit_name", Text(""));
  p.Append("adunit_format", Text(info.adunit_format));
  p.Append("currency", Text(info.currency));
  p.Append("publisher_revenue", engine::JsonValue::MakeDecimal(info.publisher_revenue));
  p.Append("af_revenue", engine::JsonValue::MakeDecimal(info.publisher_revenue));
  p.Append("af_currency", Text("CNY"));
  p.Append("network_name", engine::JsonValue::MakeInt(info.network_firm_id));
  p.Append("network_placement_id", Text(info.network_placement_id));
  p.Append("adgroup_name", Text(""));
  p.Append("adgroup_type", Text(""));
  p.Append("adgroup_priority", engine::JsonValue::MakeInt(info.adsource_index));
  p.Append("precision", Text(info.precision));
  p.Append("adgroup_id", Text(info.adsource_id));
  p.Append("id", Text(info.id));
  p.Append("segment_id", engine::JsonValue::MakeInt(info.segment_id));
  // None routes the event to both services; on the attribution side sendAf parses this text again
  // to convert its values.
  sendEvent("Quvex_ilrd", DottingType::None, engine::WriteJson(p));
}

// The buffer starts as "{", so a length of 1 means no member has been written yet. The first key
// therefore gets no comma and each later one does; the caller must write exactly one value after
// each key.
void DotManager::CommonPropertiesWriter::Key(std::string_view key) {
  if (out_.size() > 1) out_ += ',';
  engine::AppendJsonString(out_, key);
  out_ += ':';
}

// An empty value is replaced by kUnknown, so the key stays present in the JSON.
void DotManager::CommonPropertiesWriter::Text(std::string_view key, std::string_view value) {
  Key(key);
  engine::AppendJsonString(out_, value.empty() ? kUnknown : value);
}

void DotManager::CommonPropertiesWriter::Int(std::string_view key, std::int64_t value) {
  Key(key);
  // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 always suffice and
  // the conversion cannot run out of room. to_chars writes no terminator, hence the append by
  // range.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.append(digits, end);
}

// Written without quotes, so that the service receives a number and not a text.
void DotManager::CommonPropertiesWriter::Number(std::string_view key, const engine::Decimal& value) {
  Key(key);
  out_ += value.ToString();
}

// Rebuilds the JSON text in the member mCommonText and returns a reference to it, so the result
// holds only until the next call; copy it to keep it longer. Without an engine the result is "{}".
const std::string& DotManager::CommonProperties() {
  mCommonText.assign("{");
  engine::Engine* e = engine::Engine::Current();
  if (e != nullptr) {
    CommonPropertiesWriter p(mCommonText);
    const engine::IAnalyticsSdk& analytics = e->analytics();
    p.Text("distinct_id", analytics.DistinctId());
    p.Text("device_id", analytics.DeviceId());
    p.Text("app_version", e->device().AppVersion());
    p.Text("os_version", analytics.OsVersion());
    // The installed source uses the same writer, so its commas fit in with the members before and
    // after. The writer does not check for repeated keys, so the source must avoid those written
    // here.
    if (mCommonSource) mCommonSource(p);
    p.Text("channel", mChannel);
    const std::optional<AFModel>& answer = AfGet::Instance().afModel;
    // Before the service has answered, the empty view makes the writer put kUnknown here, the same
    // as for an answer without a media source.
    p.Text("media_source", answer ? std::string_view(answer->media_source) : std::string_view());
    // The temporary string lives until the call ends, long enough for the writer to copy it into
    // the buffer.
    p.Text("event_Shumeng_DID", SdkManager::Instance().getUdd().value_or(std::string()));
  }
  mCommonText += '}';
  return mCommonText;
}

void DotManager::setSuperProperties() {
  if (engine::Engine* e = engine::Engine::Current()) e->analytics().SetSuperProperties(CommonProperties());
}

// Reads the saved attribution history from the profile. No profile, no saved text and unreadable
// text all give an empty list, so a caller cannot tell them apart from the result.
std::vector<ModifyDicValueType::afEventModel> DotManager::GETModels() const {
  std::vector<ModifyDicValueType::afEventModel> models;
  ProfileManager* profile = ProfileManager::Instance();
  if (profile == nullptr) return models;
  const std::string text = profile->GetString(KEY_AF_EVENT_HIS, "");
  if (text.empty()) return models;
  std::string error;
  if (!engine::FromJsonText(text, models, error)) {
    engine::LogWarning("analytics: the saved attribution history cannot be read (" + error + ")");
    // Reading may have filled some entries before it failed; clearing keeps a partial history from
    // being returned.
    models.clear();
  }
  return models;
}

}  // namespace candrel
