/*
 * Starts the attribution service and turns its JSON answer into an AFModel. The answer goes from
 * the listener through HandOver to the singleton, which stores it before calling the handler.
 * DotManager later reads the stored answer for its common properties.
 */
#include "services/AfGet.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "services/DotManager.h"

namespace candrel {
namespace {

// Numbers are accepted as well as texts, so an id sent without quotes is still kept; objects,
// lists, booleans and null give the empty text.
std::string TextOf(const engine::JsonValue& data, std::string_view key) {
  const engine::JsonValue* value = data.Find(key);
  if (value == nullptr || !(value->IsString() || value->IsNumber())) return {};
  return value->Text();
}

}  // namespace

void AfGet::Start(std::string devKey) {
  engine::Engine* e = engine::Engine::Current();
  if (e == nullptr) return;
  engine::AttributionStart options;
  options.devKey = std::move(devKey);
  options.outOfStore = DotManager::Instance().Channel();
  options.collectAndroidId = true;
  options.collectImei = false;
  // The listener captures nothing and reaches the singleton through HandOver, so it holds no
  // pointer to this object.
  e->attribution().Start(options, [](std::string data) { HandOver(std::move(data)); });
}

void AfGet::HandOver(std::string conversionData) {
  Instance().onConversionDataSuccess(conversionData);
}

AFModel AfGet::ReadModel(std::string_view conversionData) {
  AFModel model;
  engine::JsonValue data;
  std::string error;
  // Valid JSON that is not an object, such as a list, is treated like unreadable text.
  if (!engine::ParseJson(conversionData, data, error) || !data.IsObject()) {
    engine::LogWarning("attribution: the conversion data cannot be read; taken as an answer without data");
    return model;
  }
  model.af_channel = TextOf(data, "af_channel");
  model.media_source = TextOf(data, "media_source");
  model.campaign = TextOf(data, "campaign");
  model.campaign_id = TextOf(data, "campaign_id");
  model.af_adset = TextOf(data, "af_adset");
  model.af_adset_id = TextOf(data, "af_adset_id");
  model.af_siteid = TextOf(data, "af_siteid");
  model.af_status = TextOf(data, "af_status");
  model.af_ad = TextOf(data, "af_ad");
  model.ad_id = TextOf(data, "ad_id");
  if (const engine::JsonValue* first = data.Find("is_first_launch"))
    model.is_first_launch = first->BoolValue() || (first->IsString() && first->Text() == "true");
  return model;
}

void AfGet::onConversionDataSuccess(std::string_view conversionData) {
  // Stored before the handler runs, so code called from it already finds the new answer in
  // afModel.
  afModel = ReadModel(conversionData);
  // Copies: the handler may replace itself or the answer.
  const AFModel answer = *afModel;
  if (AnswerHandler handler = mHandler) handler(answer);
}

}  // namespace candrel
