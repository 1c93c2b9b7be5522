#pragma once
// The app update prompt, optional or required, and the rule that decides whether to offer it. Its
// download is UpdateDownload's ("START_LOAD"); the prompt only shows the shared Progress: 0..100 while
// the package downloads, 200 once it is complete.

#include <string_view>

#include "framework/views/DialogBase.h"

namespace engine {
class Node;
class Slider;
class Text;
}  // namespace engine

namespace candrel {

struct CommGameUpdate;

enum class UpdateOffer { None, Optional, Required };

/// What the app at `versionCode` is offered: Required below force_Code, None at or above
/// latest_Code, Optional between; None without an update record.
UpdateOffer UpdateOfferFor(int versionCode, const CommGameUpdate* update);

class DialogUpdate : public DialogBase {
  ENGINE_COMPONENT(DialogUpdate)
 public:
  static constexpr std::string_view kDownloadingTip = "后台下载中，请稍后~";
  static constexpr std::string_view kLatestTip = "已是最新版本,无需更新";
  /// Progress once the download is complete.
  static constexpr int kComplete = 200;
  /// The download's progress, shared with the downloader.
  static inline int Progress = 0;

  /// The update rule for the app's own version code against the held configuration: opens the
  /// dialog (optional or required) and returns true, or returns false; `toastWhenLatest` shows
  /// kLatestTip when there is nothing to offer.
  static bool Offer(bool toastWhenLatest);

  engine::Text* Text_update = nullptr;
  engine::Text* Text_title = nullptr;
  engine::Text* Text_Pro = nullptr;
  engine::Node* Btn_Later = nullptr;
  engine::Node* Btn_Close = nullptr;
  engine::Node* BtnParent = nullptr;
  engine::Slider* ProSlider = nullptr;
  /// The update may be postponed (argument [0]; an opening without it is optional).
  bool IsShowLater = true;

  void OnInit(const ViewArgs& args) override;
  void OnClick(engine::Node* node) override;

 protected:
  void OnInitFront() override;
  void OnDynamicLoad() override;
  void Update() override;
};

}  // namespace candrel
