/*
 * Turns the service's callbacks into closures that call the matching Handle method, so a wrapper
 * overrides only the handlers it needs. Arguments are copied into the closure because it runs in a
 * later turn, when the service's references may be gone. The placement id is dropped on the way: a
 * listener serves one wrapper, and the wrapper passes its own id to the slots.
 */
#include "game/ads/AdWrap.h"

#include <utility>

#include "engine/data/Json.h"

namespace candrel {

void AdWrap::ClearCallbacks() {
  onAdLoadSuccess = {};
  onAdLoadError = {};
  onAdLoadShow = {};
  onAdLoadClick = {};
  onAdLoadClose = {};
  onAdGiveUp = {};
  onAdLoadReward = {};
  onAdShowFailed = {};
}

// Takes IdAction slots only; the wrappers copy an ErrorAction slot by hand before calling it, for
// the same reason.
void AdWrap::Fire(const IdAction& slot, const std::string& id) {
  if (!slot) return;
  IdAction call = slot;  // the slot may be cleared by what it calls
  call(id);
}

AdWrap::Listener::Listener(ThreadManager& threads, AdWrap& target)
    : poster_(threads.MakePoster()), ticket_(threads.Ticket(target)), target_(&target) {}

void AdWrap::Listener::Post(std::function<void(AdWrap&)> handler) const {
  // Copied to a local so the closure does not capture the listener, which the service may release
  // before the closure runs.
  AdWrap* target = target_;
  poster_.Post(ticket_, [target, handler = std::move(handler)] { handler(*target); });
}

void AdWrap::Listener::OnLoaded(const std::string&) {
  Post([](AdWrap& w) { w.HandleLoaded(); });
}
void AdWrap::Listener::OnLoadFailed(const std::string&, const std::string& code, const std::string& message) {
  Post([code, message](AdWrap& w) { w.HandleLoadFailed(code, message); });
}
void AdWrap::Listener::OnShown(const std::string&, const engine::AdImpression& impression) {
  Post([impression](AdWrap& w) { w.HandleShown(impression); });
}
void AdWrap::Listener::OnReward(const std::string&, const engine::AdImpression& impression,
                                const std::string& customData) {
  Post([impression, customData](AdWrap& w) { w.HandleReward(impression, customData); });
}
void AdWrap::Listener::OnClosed(const std::string&, bool rewarded) {
  Post([rewarded](AdWrap& w) { w.HandleClosed(rewarded); });
}
void AdWrap::Listener::OnClicked(const std::string&) {
  Post([](AdWrap& w) { w.HandleClicked(); });
}
void AdWrap::Listener::OnShowFailed(const std::string&, const std::string& code, const std::string& message) {
  Post([code, message](AdWrap& w) { w.HandleShowFailed(code, message); });
}
void AdWrap::Listener::OnPlayEnd(const std::string&) {
  Post([](AdWrap& w) { w.HandlePlayEnd(); });
}

std::string AdEventProperties(std::string_view location, std::string_view type) {
  // Built as a JSON value rather than joined text, so a quote in a dialog's name is escaped by the
  // writer.
  engine::JsonValue properties = engine::JsonValue::MakeObject();
  properties.Set("ad_location", engine::JsonValue::MakeString(std::string(location)));
  properties.Set("ad_type", engine::JsonValue::MakeString(std::string(type)));
  return engine::WriteJson(properties);
}

}  // namespace candrel
