/*
 * Decides whether a newer app version is offered and runs the prompt for it. Offer compares the
 * version code with the held configuration and opens the dialog with one flag, which OnInit turns
 * into IsShowLater: whether the player may postpone. Btn_Now only sends START_LOAD with the
 * package path. From then on the dialog and the downloader share nothing but the static Progress,
 * which Update polls to draw the bar.
 */
#include "game/dialogs/DialogUpdate.h"

#include <algorithm>
#include <string>

#include "economy/CommHttpManager.h"
#include "economy/DataManager.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "framework/audio/AudioExtend.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"

namespace candrel {

// The force_Code test comes first, so it wins over latest_Code. With force_Code 10 and latest_Code
// 12, version 9 gets Required, 10 and 11 get Optional, and 12 gets None.
UpdateOffer UpdateOfferFor(int versionCode, const CommGameUpdate* update) {
  if (update == nullptr) return UpdateOffer::None;
  if (versionCode < update->force_Code) return UpdateOffer::Required;
  if (versionCode >= update->latest_Code) return UpdateOffer::None;
  return UpdateOffer::Optional;
}

bool DialogUpdate::Offer(bool toastWhenLatest) {
  const UpdateOffer offer = UpdateOfferFor(CommHttpManager::Instance().getVersionCode(),
                                           DataManager::Instance().CommConfig().GameUpdate.get());
  if (offer == UpdateOffer::None) {
    if (toastWhenLatest) LogicTips::AddTips(kLatestTip);
    return false;
  }
  // The single argument is IsShowLater for OnInit: true for an optional update, false for a
  // required one.
  DialogMgr::Instance().ShowDialog(DialogName::DialogUpdate, {offer == UpdateOffer::Optional});
  return true;
}

void DialogUpdate::OnInitFront() {
  DialogBase::OnInitFront();
  SetType(DialogName::DialogUpdate);
}

void DialogUpdate::OnDynamicLoad() {
  Text_update = FindComponent<engine::Text>("Text_update");
  Text_title = FindComponent<engine::Text>("Text_title");
  Text_Pro = FindComponent<engine::Text>("Text_Pro");
  Btn_Later = FindNode("Btn_Later");
  Btn_Close = FindNode(AudioExtend::kCloseButton);
  BtnParent = FindNode("BtnParent");
  ProSlider = FindComponent<engine::Slider>("ProSlider");
}

void DialogUpdate::OnInit(const ViewArgs& args) {
  DialogBase::OnInit(args);
  // The pointer form of any_cast gives null for another type instead of throwing, so a missing or
  // non-bool argument counts as optional.
  const bool* optional = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
  IsShowLater = optional == nullptr || *optional;
  if (const CommGameUpdate* update = DataManager::Instance().CommConfig().GameUpdate.get()) {
    if (Text_title) Text_title->text = update->title;
    if (Text_update) Text_update->text = update->des;
  }
  if (Btn_Later) Btn_Later->SetActive(IsShowLater);
  if (Btn_Close) Btn_Close->SetActive(IsShowLater);
  if (BtnParent) BtnParent->SetActive(true);
  if (ProSlider) ProSlider->node()->SetActive(false);
  Progress = 0;
}

void DialogUpdate::OnClick(engine::Node* node) {
  DialogBase::OnClick(node);
  const std::string& name = node->name();
  if (name == "Btn_Now") {
    LogicTips::AddTips(kDownloadingTip);
    if (ProSlider) ProSlider->node()->SetActive(true);
    if (BtnParent) BtnParent->SetActive(false);
    const CommGameUpdate* update = DataManager::Instance().CommConfig().GameUpdate.get();
    MsgDispatcher::SendMsg(this, MsgNameDefine::START_LOAD,
                           {std::any(update != nullptr ? update->path : std::string())});
    // An optional update goes on downloading behind the game; a required one waits here.
    if (IsShowLater) Close();
  } else if (name == "Btn_Later" || name == AudioExtend::kCloseButton) {
    Close();
  }
}

void DialogUpdate::Update() {
  if (ProSlider == nullptr || !ProSlider->node()->activeSelf()) return;
  // kComplete (200) lands here: the bar gives way to the buttons, and Progress returns to 0 for
  // the next run.
  if (Progress > 110) {
    ProSlider->node()->SetActive(false);
    if (BtnParent) BtnParent->SetActive(true);
    Progress = 0;
    return;
  }
  // The bar is kept between 5 and 100: a Progress of 0 shows 5%, 42 shows 42%, and 91 or more
  // already shows 100%.
  const int shown = Progress > 90 ? 100 : std::max(Progress, 5);
  ProSlider->SetValue(static_cast<float>(shown) / 100);
  if (Text_Pro) Text_Pro->text = std::to_string(shown) + "%";
}

}  // namespace candrel
