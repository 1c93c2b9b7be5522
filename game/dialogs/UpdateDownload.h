#pragma once
// The update package's download: "START_LOAD" with the package address fetches it into the user data
// folder (SdkManager::kUpdatePackageName) and hands the finished file to SdkManager.InstallApk, which
// on a phone gives it to the system installer (accepted only as a signed update of this same app) and
// on the desktop never runs it. One download at a time: a request while one runs is ignored; after an
// end or an error a new request starts again. Only https addresses are fetched (plain http only from
// this machine), so the package cannot be swapped on the way. The transport reports no partial
// progress, so DialogUpdate::Progress reads 0 until the download completes (then 200).

#include <string_view>

#include "engine/core/Component.h"
#include "framework/bus/IMsgReceiver.h"

namespace candrel {

enum class LoadStatus { Start = 0, Loading = 1, End = 2, Err = 3 };

class UpdateDownload : public engine::Component, public IMsgReceiver {
  ENGINE_COMPONENT(UpdateDownload)
 public:
  static constexpr std::string_view kFailedTip = "下载错误";

  LoadStatus loadStause = LoadStatus::Start;

  /// "START_LOAD": [0] the package address.
  void StartLoad(const ParamList& paramList);
  /// True for an https address, or plain http to 127.0.0.1 or localhost.
  static bool IsPackageUrl(std::string_view url);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Fail();
};

}  // namespace candrel
