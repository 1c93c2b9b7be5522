#pragma once
// The single way to the analytics and attribution services: events routed to both or to one of them,
// the common properties every analytics event carries, user properties, the account, duration timers
// and advert impression revenue.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Json.h"
#include "framework/singletons/Singleton.h"
#include "services/ModifyDicValueType.h"

namespace candrel {

/// Where an event goes: both services, the attribution service only, or the analytics service only.
/// Any other value sends nothing.
enum class DottingType { None = 0, Af = 1, Tga = 2 };

/// One advert impression's revenue record, as the advert service reports it.
struct IlrdInfo {
  std::string adunit_id;
  std::string adunit_format;
  std::string currency;
  engine::Decimal publisher_revenue;
  int network_firm_id = 0;
  std::string network_placement_id;
  int adsource_index = 0;
  std::string precision;
  std::string adsource_id;
  std::string id;
  int segment_id = 0;
};

class DotManager : public FrameWork::Singleton<DotManager> {
 public:
  /// The text sent for a common property whose value is empty.
  static constexpr std::string_view kUnknown = "unknow";
  /// The saved preference that holds the attribution event history.
  static constexpr std::string_view KEY_AF_EVENT_HIS = "af_event_his";

  /// Writes the common properties one by one into a text the manager keeps between events, so that
  /// refreshing them before every event allocates nothing once the text has grown; an empty text
  /// value is written as "unknow".
  class CommonPropertiesWriter {
   public:
    void Text(std::string_view key, std::string_view value);
    void Int(std::string_view key, std::int64_t value);
    void Number(std::string_view key, const engine::Decimal& value);

   private:
    friend class DotManager;
    explicit CommonPropertiesWriter(std::string& out) : out_(out) {}
    void Key(std::string_view key);
    std::string& out_;
  };
  /// Adds the common properties that come from the player's state (the user record, the saved
  /// records, the counters).
  using CommonPropertiesSource = std::function<void(CommonPropertiesWriter& properties)>;

  /// The analytics project id (a deployment setting, never logged); starts the analytics service
  /// with it.
  void Init(std::string projectId);
  const std::string& TGA_APPID() const { return mAppId; }
  /// The distribution channel sent with the common properties and given to the attribution service.
  void SetChannel(std::string channel) { mChannel = std::move(channel); }
  const std::string& Channel() const { return mChannel; }
  void SetCommonPropertiesSource(CommonPropertiesSource source) { mCommonSource = std::move(source); }

  /// `properties` is a JSON object's text ("{}" for none).
  void sendEvent(std::string_view name, DottingType type, std::string_view properties = "{}");
  /// Refreshes the common properties, then records the event in the analytics service.
  void TGAsendEvent(std::string_view name, std::string_view properties);
  /// Records the event in the attribution service, its properties as texts.
  void sendAf(std::string_view name, std::string_view properties);
  /// A first-time event: the analytics service keeps one per `firstCheckId` (empty: the device's id).
  void TGATrack(std::string_view name, std::string_view properties = "{}",
                std::string_view firstCheckId = {});
  /// Starts the analytics service's duration timer for the event `name`.
  void TimeEvent(std::string_view name);

  /// Names the player (the server's user id) in both services.
  void Login(std::string_view userId);
  /// Sets the user property `key` to `value`.
  void userSet(std::string_view key, engine::JsonValue value);
  /// Sets the user property `key` to `value` unless it has a value already.
  void UserSetOnce(std::string_view key, engine::JsonValue value);
  /// Likewise for every member of the object `properties`.
  void UserSetOnce(const engine::JsonValue& properties);
  /// Adds 1, or `amount`, to the numeric user property `key`.
  void UserAdd(std::string_view key);
  void UserAdd(std::string_view key, const engine::Decimal& amount);
  /// Adds each member's number of the object `properties`.
  void UserAdd(const engine::JsonValue& properties);

  /// Switches on the analytics service's own app-start and app-end events.
  void autoTrack();
  /// Sends the analytics queue now.
  void Flush();
  /// Reports an advert impression's revenue to both services as "Quvex_ilrd".
  void sendILRD(const IlrdInfo& info);

  /// The common properties as they are now, a JSON object's text: the service's and device's ones,
  /// those of the player's state (when a source is set), the channel and the attribution answer;
  /// empty texts as "unknow". The reference stays valid until the next call.
  const std::string& CommonProperties();
  /// Computes the common properties and hands them to the analytics service.
  void setSuperProperties();

  /// The attribution event history kept in the saved preference "af_event_his"; empty when there is
  /// none or it cannot be read (logged).
  std::vector<ModifyDicValueType::afEventModel> GETModels() const;

 private:
  friend class FrameWork::Singleton<DotManager>;
  DotManager() = default;

  std::string mAppId;
  std::string mChannel;
  CommonPropertiesSource mCommonSource;
  std::string mCommonText;  // the last common properties written, kept for its capacity
};

}  // namespace candrel
