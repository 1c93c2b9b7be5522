/*
 * Writes attribution calls as JSON lines and plays back the conversion data given at construction.
 * Start keeps the listener and sets a timer; when it fires, Answer logs the data and calls the
 * listener. A user id set in between appears in the lines that follow.
 */
#include "platform/desktop/FileAttribution.h"

#include <utility>

#include "engine/core/Engine.h"

namespace platform {

FileAttribution::FileAttribution(const std::filesystem::path& folder, std::string conversionData,
                                 double delaySeconds)
    : log_(folder / kFileName), conversionData_(std::move(conversionData)), delaySeconds_(delaySeconds) {}

engine::JsonValue FileAttribution::Line(std::string_view call) const {
  engine::JsonValue line = engine::JsonValue::MakeObject();
  line.Append("sdk", engine::JsonValue::MakeString("attribution"));
  line.Append("call", engine::JsonValue::MakeString(std::string(call)));
  if (!customerUserId_.empty())
    line.Append("customer_user_id", engine::JsonValue::MakeString(customerUserId_));
  return line;
}

void FileAttribution::Start(const engine::AttributionStart& options,
                            engine::ConversionListener onConversion) {
  engine::JsonValue line = Line("start");
  line.Append("out_of_store", engine::JsonValue::MakeString(options.outOfStore));
  line.Append("collect_android_id", engine::JsonValue::MakeBool(options.collectAndroidId));
  line.Append("collect_imei", engine::JsonValue::MakeBool(options.collectImei));
  log_.Write(line);
  // A second Start before the answer replaces the listener. The first timer to fire then calls the
  // newer one, and the other finds no listener and returns.
  listener_ = std::move(onConversion);
  // The engine owns this service and tears its scheduler down first: the timer never outlives it.
  if (engine::Engine* e = engine::Engine::Current(); e != nullptr && &e->attribution() == this)
    e->scheduler().After(
        nullptr, delaySeconds_, [this] { Answer(); }, engine::Clock::Realtime);
}

void FileAttribution::Answer() {
  if (!listener_) return;
  engine::JsonValue line = Line("conversion");
  line.Append("data", JsonLinesFile::ObjectOf(conversionData_));
  log_.Write(line);
  // The listener is taken out and the member cleared before the call, so it runs once per Start,
  // and a listener that calls Start again does not have its new registration wiped.
  engine::ConversionListener listener = std::move(listener_);
  listener_ = nullptr;
  listener(conversionData_);
}

void FileAttribution::TrackEvent(std::string_view event, std::string_view properties) {
  engine::JsonValue line = Line("event");
  line.Append("event", engine::JsonValue::MakeString(std::string(event)));
  line.Append("properties", JsonLinesFile::ObjectOf(properties));
  log_.Write(line);
}

void FileAttribution::SetCustomerUserId(std::string_view userId) {
  // Set first, so the line written next already carries the new id.
  customerUserId_ = std::string(userId);
  log_.Write(Line("customer_user_id"));
}

}  // namespace platform
