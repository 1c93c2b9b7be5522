/*
 * Turns a START_LOAD message into one package download and an install call. StartLoad checks the
 * address, loadStause keeps a second request out while one runs, and the transport's callback ends
 * in either Fail or InstallApk.
 */
#include "game/dialogs/UpdateDownload.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/views/LogicTips.h"
#include "game/dialogs/DialogUpdate.h"
#include "server/transport/HttpUtils.h"
#include "services/SdkManager.h"

namespace candrel {

bool UpdateDownload::IsPackageUrl(std::string_view url) {
  const auto after = [url](std::string_view prefix) -> std::string_view {
    return url.substr(0, prefix.size()) == prefix ? url.substr(prefix.size()) : std::string_view();
  };
  // The cast keeps bytes from 0x80 up from reading as negative where char is signed; without it
  // they would be refused like control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ') return false;
  if (std::string_view rest = after("https://"); !rest.empty()) return rest[0] != '/';
  const std::string_view rest = after("http://");
  const std::string_view host = rest.substr(0, rest.find_first_of(":/?#"));
  return host == "127.0.0.1" || host == "localhost";
}

void UpdateDownload::Awake() {
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::START_LOAD, &UpdateDownload::StartLoad);
}

void UpdateDownload::OnDestroy() {
  MsgDispatcher::CancelAllOf(this);
}

void UpdateDownload::Fail() {
  loadStause = LoadStatus::Err;
  LogicTips::AddTips(kFailedTip);
}

void UpdateDownload::StartLoad(const ParamList& paramList) {
  if (loadStause == LoadStatus::Loading) return;
  const auto* url = paramList.empty() ? nullptr : std::any_cast<std::string>(&paramList[0]);
  if (url == nullptr || !IsPackageUrl(*url)) {
    engine::LogWarning("UpdateDownload: not a package address: " +
                       (url != nullptr ? *url : std::string("none")));
    return Fail();
  }
  // Set before the request goes out, so the End or Err written by the callback is not overwritten.
  loadStause = LoadStatus::Loading;
  DialogUpdate::Progress = 0;
  HttpUtils* http = HttpUtils::Instance();
  if (http == nullptr) return Fail();
  // The answer may arrive after this component is gone; the handle then tests false and the
  // callback does nothing.
  engine::Handle<UpdateDownload> self(this);
  http->DownloadFile(
      *url, SdkManager::kUpdatePackageName,
      [self](const HttpDownload* done) {
        if (!self) return;
        if (done == nullptr) return self->Fail();
        self->loadStause = LoadStatus::End;
        DialogUpdate::Progress = DialogUpdate::kComplete;
        SdkManager::Instance().InstallApk();
      },
      this);
}

}  // namespace candrel
