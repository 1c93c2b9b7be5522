// The service dialogs over their shipped skins: the settings' switches and buttons, the update rule,
// the update prompt's two forms and its progress, the download it starts, the consent's answers and
// links, and the developer panel's gate and buttons. Server calls go through the fake HTTP client
// and the real cipher.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RegisterGame.h"
#include "economy/CommHttpManager.h"
#include "economy/Config.h"
#include "economy/DataManager.h"
#include "economy/GameSettings.h"
#include "economy/UserNetData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/audio/AudioExtend.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
#include "framework/resources/ProfileManager.h"
#include "framework/util/ApplicationQuit.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/LogicTips.h"
#include "game/dialogs/DialogGM.h"
#include "game/dialogs/DialogRequest.h"
#include "game/dialogs/DialogSetting.h"
#include "game/dialogs/DialogUpdate.h"
#include "game/dialogs/UpdateDownload.h"
#include "services/SdkManager.h"
#include "support/SaveWorld.h"
#include "support/TempDir.h"

namespace {

using candrel::DialogMgr;
using candrel::DialogName;

/// Receives the messages a dialog sends.
class Listener : public engine::Component, public candrel::IMsgReceiver {
  // The class adds nothing to its bases: tests hang it on a node only to have a receiver that
  // RegisterMsg can tie their lambdas to, so the counting lives in the test and not here.
  ENGINE_COMPONENT(Listener)
};

/// The shipped data and skins, a root canvas, a logged-in player, the stand-ins and a save server.
class DialogWorld {
 public:
  // Settings() runs here while the object is still half built. It reads userData_ and standins_,
  // which works because both are declared, and so constructed, before engine_. server_ comes last
  // since it takes the fake HTTP client out of standins_.
  DialogWorld() : engine_(Settings()), server_(*standins_.http) {
    EXPECT_EQ(candrel::AesCbcUtil::SetKeys(testsupport::kSaveKeys), "");
    engine_.CreateNode("CommHttpClient")
        ->AddComponent<candrel::CommHttpClient>()
        ->SetConfig({testsupport::kSaveBaseUrl, 72, "com.candrel.test"});
    candrel::RegisterGame(engine_.components());
    engine::Node* canvas = engine_.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->SetSize({1080, 1920});
    // The settings come from the source tree's own data file, so Config holds the shipped values.
    // Tests compare links and the mail text with what Config returns and do not repeat them.
    std::ifstream file(std::string(CANDREL_SOURCE_DIR) + "/data/settings.json");
    std::stringstream text;
    text << file.rdbuf();
    candrel::GameSettings settings;
    std::string error;
    EXPECT_TRUE(candrel::LayGameSettings(text.str(), "settings.json", settings, error)) << error;
    EXPECT_EQ(candrel::Config::Instance().SetSettings(settings), "");
    // Tests read these values back: ID 1001 appears in the settings texts, the mail subject and
    // the reset request, and the name in the account text. No openid is set, which is what makes
    // the first WeChat tap start a login.
    candrel::CommLoginResponse user;
    user.ID = 1001;
    user.name = "小明";
    user.device_id = "fake-device-0001";
    candrel::DataManager::Instance().SetUserInfo(user);
    // Counts the requests to quit and does nothing else, so a test can go on using the same dialog
    // after a quit. The lambda keeps `this`, which is why the destructor has to replace it.
    candrel::ApplicationQuit::SetHandler([this] { ++quits; });
    engine_.Tick(0);
  }
  // Without this the process-wide handler would still point into a destroyed world, and a quit
  // requested later would write to freed memory.
  ~DialogWorld() { candrel::ApplicationQuit::SetHandler({}); }

  // Shows the dialog and then lets six ticks of 0.1 s pass, so a test meets it after its opening
  // time. The result is what ShowDialog gave; tests that use it directly check it for null first.
  candrel::DialogBase* Open(DialogName name, candrel::ViewArgs args = {}) {
    candrel::DialogBase* dialog = DialogMgr::Instance().ShowDialog(name, std::move(args));
    Run(0.6);
    return dialog;
  }
  /// A player's tap on the node `name` of `dialog`: it must be there and showing.
  void Click(candrel::DialogBase* dialog, const std::string& name) {
    // A failed ASSERT leaves only this function, not the test that called it. The test is marked
    // as failed but its following lines still run.
    ASSERT_NE(dialog, nullptr);
    engine::Node* node = Find(dialog, name);
    ASSERT_NE(node, nullptr) << name;
    ASSERT_TRUE(node->activeInHierarchy()) << name << " is hidden";
    // Calls the dialog's handler directly, with no raycast. The check for visibility above
    // therefore stands in for the input system, and a button covered by another node would still
    // be clicked here.
    dialog->OnClick(node);
  }
  // Compares whole names and returns the first match in transList, or null when there is none. It
  // is static so that Shown() and the tests' lambdas can use it without a world at hand.
  static engine::Node* Find(candrel::DialogBase* dialog, const std::string& name) {
    for (engine::Node* n : dialog->transList)
      if (n->name() == name) return n;
    return nullptr;
  }
  // Reads the Text on the child node "Label" of a button. A missing button, child or component
  // yields "?", so a comparison fails with a readable value instead of following a null pointer.
  static std::string Label(candrel::DialogBase* dialog, const std::string& button) {
    engine::Node* node = Find(dialog, button);
    engine::Node* label = node != nullptr ? node->Find("Label") : nullptr;
    auto* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text : std::string("?");
  }
  void Run(double seconds) {
    // The small margin absorbs rounding in the sum of tenths. Ten additions of 0.1 give slightly
    // less than 1, so Run(1) would otherwise tick eleven times; with the margin it ticks ten
    // times. A length that is no multiple of 0.1 is rounded up: 0.25 gives three ticks.
    for (double t = 0; t < seconds - 1e-9; t += 0.1) {
      engine_.Tick(0.1f);
      server_.Bind();
    }
  }
  // Replaces the whole remote configuration with a new one that carries this update. The app's
  // version code is 100 here, so latest and force are chosen around it: (100, 50) offers nothing,
  // (120, 50) an optional update, and (200, 150) lies above it on both counts.
  void SetUpdate(int latest, int force, std::string path = "https://cdn.candrel.example/Candrel.apk") {
    candrel::CommConfigBean config;
    config.GameUpdate = std::make_shared<candrel::CommGameUpdate>();
    config.GameUpdate->latest_Code = latest;
    config.GameUpdate->force_Code = force;
    config.GameUpdate->path = std::move(path);
    config.GameUpdate->title = "发现新版本";
    config.GameUpdate->des = "修复了一些问题";
    config.Setting_Up_Section = std::make_shared<candrel::CommSetting_Up_Section>();
    candrel::DataManager::Instance().SetCommConfig(config);
  }
  // Copies the texts of the shown toasts in the order LogicTips lists them. Tests look at the last
  // entry, so earlier toasts in the same world do not disturb them.
  std::vector<std::string> Tips() const {
    std::vector<std::string> out;
    for (const auto& tip : candrel::LogicTips::Shown()) out.push_back(tip.content);
    return out;
  }

  engine::Engine& engine() { return engine_; }
  testsupport::SaveServer& server() { return server_; }
  testsupport::Standins& standins() { return standins_; }
  int quits = 0;

 private:
  // Called from the constructor's initialiser list, so it may touch only members declared above
  // engine_. Using engine_ or server_ here would reach objects that do not exist yet.
  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    s.dataRoot = std::filesystem::path(CANDREL_SOURCE_DIR) / "data";
    s.userDataDir = userData_.path();
    standins_.Install(s);
    standins_.device->appVersion = "1.0.0";  // version code 100
    return s;
  }

  testsupport::ProcessReset reset_;
  testsupport::TempDir userData_;
  testsupport::Standins standins_;
  engine::Engine engine_;
  testsupport::SaveServer server_;
};

// A node that is missing counts as not shown, just like a hidden one. Since activeInHierarchy is
// asked, a node under a hidden parent is not shown either.
bool Shown(candrel::DialogBase* dialog, const std::string& name) {
  engine::Node* node = DialogWorld::Find(dialog, name);
  return node != nullptr && node->activeInHierarchy();
}

TEST(UpdateRule, TheVersionCodeAgainstTheForcedAndLatestCodes) {
  candrel::CommGameUpdate update;
  update.force_Code = 100;
  update.latest_Code = 120;
  // The versions sit on both sides of each limit. Below the forced code 100 the update is
  // required, from 100 up to 119 it is optional, and from the latest code 120 on there is none.
  // Both limits thus belong to the milder side.
  const struct {
    int version;
    candrel::UpdateOffer offer;
  } cases[] = {{99, candrel::UpdateOffer::Required},
               {100, candrel::UpdateOffer::Optional},
               {119, candrel::UpdateOffer::Optional},
               {120, candrel::UpdateOffer::None},
               {121, candrel::UpdateOffer::None}};
  for (const auto& c : cases) EXPECT_EQ(candrel::UpdateOfferFor(c.version, &update), c.offer) << c.version;
  // Without an update record nothing is offered, however old the app is.
  EXPECT_EQ(candrel::UpdateOfferFor(1, nullptr), candrel::UpdateOffer::None);
}

TEST(DialogSetting, TheSwitchesFlipTheirSavedStateAndTheirOffMarks) {
  DialogWorld w;
  // The third column asks the audio service or Config directly, so the state is checked apart from
  // the mark the dialog draws. The lambdas capture nothing, which lets them convert to plain
  // function pointers.
  const struct {
    const char* button;
    const char* mark;
    bool (*on)();
  } cases[] = {
      {"Btn_Mute", "muteCancel", [] { return candrel::AudioExtend::isOpenSound(); }},
      {"Btn_Music", "musicCancel", [] { return candrel::AudioExtend::isOpenBg(); }},
      {"Btn_Shock", "shockCancel", [] { return candrel::Config::Instance().isShock(); }},
  };
  candrel::DialogBase* d = w.Open(DialogName::DialogSetting);
  ASSERT_NE(d, nullptr);
  for (const auto& c : cases) {
    ASSERT_TRUE(c.on()) << c.button << " starts on";
    EXPECT_FALSE(Shown(d, c.mark)) << c.mark;
    // The mark shows "off", so it always has the opposite value of the state. Two taps must bring
    // both back to the start, which leaves all three switches on when the loop ends.
    w.Click(d, c.button);
    EXPECT_FALSE(c.on()) << c.button;
    EXPECT_TRUE(Shown(d, c.mark)) << c.mark;
    w.Click(d, c.button);
    EXPECT_TRUE(c.on()) << c.button;
    EXPECT_FALSE(Shown(d, c.mark)) << c.mark;
  }
  // The sound service follows the dialog's switches; vibration's stored 0 means on and comes back.
  w.Click(d, "Btn_Mute");
  w.Click(d, "Btn_Music");
  const candrel::ProfileManager* profile = candrel::ProfileManager::Instance();
  EXPECT_FALSE(profile->SoundState());
  // The fallback is the opposite of the expected value. A missing key would return true here, and
  // 7 on the next line, so only a value that was really stored lets these two checks pass.
  EXPECT_FALSE(profile->GetBoolean("MusicState", true));
  EXPECT_EQ(profile->GetInt("key_shock", 7), 0);
  // A re-opening shows the saved state.
  DialogMgr::Instance().DestroyDialog(DialogName::DialogSetting);
  // The dialog is destroyed, not just hidden, and a tick passes before it is opened again. Sound
  // and music were left off and vibration on, so the marks below must come from the stored state.
  w.Run(0.1);
  d = w.Open(DialogName::DialogSetting);
  EXPECT_TRUE(Shown(d, "muteCancel"));
  EXPECT_TRUE(Shown(d, "musicCancel"));
  EXPECT_FALSE(Shown(d, "shockCancel"));
}

TEST(DialogSetting, OpeningFillsTheAccountAndMailTextsAndRefreshesOnABinding) {
  DialogWorld w;
  candrel::DialogBase* d = w.Open(DialogName::DialogSetting);
  // Captures the dialog pointer by value and reads the node afresh on each call, so the same
  // lambda shows the text before and after the refresh.
  auto text = [d](const char* name) {
    return DialogWorld::Find(d, name)->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(text("userNametxt"), "小明");
  EXPECT_EQ(text("UserIdtxt"), "1001");
  EXPECT_EQ(text("Versiontxt"), "1.0.0");
  EXPECT_EQ(text("Btn_Email"), "反馈邮箱:" + candrel::Config::Instance().Email());
  candrel::CommLoginResponse user = candrel::DataManager::Instance().UserInfo();
  user.name = "小红";
  // The record changes first and the message follows without arguments. The open dialog therefore
  // has to fetch the new name from DataManager when it hears the message, in the same call and
  // without a tick.
  candrel::DataManager::Instance().SetUserInfo(user);
  candrel::MsgDispatcher::SendMsg("test", candrel::MsgNameDefine::MSG_WX_LOGIN);
  EXPECT_EQ(text("userNametxt"), "小红");
  DialogMgr::Instance().HideDialog(DialogName::DialogSetting);
  w.Run(1);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogSetting));
  candrel::MsgDispatcher::SendMsg("test", candrel::MsgNameDefine::MSG_WX_LOGIN);  // nobody listens: no crash
}

TEST(DialogSetting, TheButtonsOpenTheirPagesLogInOrToast) {
  DialogWorld w;
  candrel::DialogBase* d = w.Open(DialogName::DialogSetting);
  engine::RecordingNativeBridge& bridge = *w.standins().bridge;
  const candrel::Config& config = candrel::Config::Instance();
  w.Click(d, "Btn_UserAgreement");
  w.Click(d, "Btn_PrivacyPolicy");
  w.Click(d, "Btn_Email");
  ASSERT_EQ(bridge.openedUrls.entries().size(), 3u);
  EXPECT_EQ(bridge.openedUrls.entries()[0], config.USER_AGREEMENT());
  EXPECT_EQ(bridge.openedUrls.entries()[1], config.USER_PRIVACY_POLICY());
  const std::string mail = bridge.openedUrls.entries()[2];
  // rfind with position 0 tests for a prefix, so whatever follows the last colon may differ
  // between devices. The subject is percent-encoded: decoded, it begins with
  // "ID:1001-Ver:1.0.0-Dec:".
  EXPECT_EQ(mail.rfind("mailto:support%40candrel.example?subject=ID%3A1001-Ver%3A1.0.0-Dec%3A", 0), 0u)
      << mail;
  // WeChat: a login without a binding, a toast with one.
  w.Click(d, "Btn_WeChat");
  EXPECT_EQ(bridge.logins, 1);
  // Works on a copy and stores it back, after which the account has an openid. The second tap must
  // leave the login count at 1 and show the toast instead.
  candrel::CommLoginResponse user = candrel::DataManager::Instance().UserInfo();
  user.openid = "wx-openid";
  candrel::DataManager::Instance().SetUserInfo(user);
  w.Click(d, "Btn_WeChat");
  EXPECT_EQ(bridge.logins, 1);
  EXPECT_EQ(w.Tips().back(), "您已绑定微信");
}

TEST(DialogSetting, TheUpdateButtonToastsOnTheLatestVersionAndOffersOtherwise) {
  DialogWorld w;
  w.SetUpdate(100, 50);  // version 100 is the latest
  candrel::DialogBase* d = w.Open(DialogName::DialogSetting);
  w.Click(d, "Btn_Update");
  EXPECT_EQ(w.Tips().back(), "已是最新版本,无需更新");
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogUpdate));
  // The configuration is swapped while the settings dialog stays open, so the button has to apply
  // the update rule at the time of the tap. Version 100 now lies between the forced code 50 and
  // the latest code 120, hence the form with a "later" choice.
  w.SetUpdate(120, 50);
  w.Click(d, "Btn_Update");
  w.Run(0.5);
  auto* update = static_cast<candrel::DialogUpdate*>(DialogMgr::Instance().Get(DialogName::DialogUpdate));
  ASSERT_NE(update, nullptr);
  EXPECT_TRUE(update->IsShowLater);
}

TEST(DialogSetting, DeletionAsksFirstThenResetsOnTheServerAndQuitsOnlyWhenConfirmed) {
  // Each effect gets its own world, so requests and quits start from zero. The server's effect
  // count of 1 means that the reset took hold and leads to one quit; with 0 the request is still
  // sent but the app stays open.
  for (int effect : {1, 0}) {
    DialogWorld w;
    w.server().resetEffect = effect;
    candrel::DialogBase* d = w.Open(DialogName::DialogSetting);
    EXPECT_FALSE(Shown(d, "SureResetPanel"));
    w.Click(d, "Btn_Exit");
    EXPECT_TRUE(Shown(d, "SureResetPanel"));
    EXPECT_TRUE(w.server().resets.empty()) << "nothing is asked before the confirmation";
    w.Click(d, "Btn_Ok");
    // The request goes through the fake client, so a few ticks are needed before the server has
    // recorded it and the answer has been handled.
    w.Run(0.3);
    ASSERT_EQ(w.server().resets.size(), 1u);
    EXPECT_EQ(w.server().resets[0].user_id, 1001);
    ASSERT_TRUE(w.server().resets[0].Fields.has_value()) << "the balance fields, not the whole account";
    EXPECT_EQ(w.quits, effect > 0 ? 1 : 0) << effect;
  }
  // The refusal in a world of its own: Btn_No closes the whole settings dialog, not just the
  // question, and no reset ever reaches the server.
  DialogWorld w;
  candrel::DialogBase* d = w.Open(DialogName::DialogSetting);
  w.Click(d, "Btn_Exit");
  w.Click(d, "Btn_No");
  w.Run(1);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogSetting));
  EXPECT_TRUE(w.server().resets.empty());
}

TEST(DialogUpdate, TheRequiredFormCannotBeDismissedAndTheOptionalOneCan) {
  for (bool optional : {true, false}) {
    DialogWorld w;
    w.SetUpdate(200, 150);
    // The first view argument alone picks the form. The codes are the same in both passes, and
    // version 100 is below the forced code 150, yet with true the prompt can still be put off.
    candrel::DialogBase* d = w.Open(DialogName::DialogUpdate, {optional});
    EXPECT_EQ(DialogWorld::Find(d, "Text_title")->GetComponent<engine::Text>()->text, "发现新版本");
    EXPECT_EQ(DialogWorld::Find(d, "Text_update")->GetComponent<engine::Text>()->text, "修复了一些问题");
    EXPECT_EQ(Shown(d, "Btn_Later"), optional);
    EXPECT_EQ(Shown(d, "Btn_Close"), optional);
    EXPECT_TRUE(Shown(d, "Btn_Now"));
    EXPECT_FALSE(Shown(d, "ProSlider"));
    if (optional) {
      w.Click(d, "Btn_Later");
      w.Run(0.5);
      EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogUpdate));
    }
  }
}

TEST(DialogUpdate, NowStartsTheDownloadAndTheBarFollowsTheSharedProgress) {
  DialogWorld w;
  w.SetUpdate(200, 150);
  candrel::DialogBase* d = w.Open(DialogName::DialogUpdate, {false});
  // No UpdateDownload is created in this test, so the tap only has to toast and swap the buttons
  // for the bar. The test then plays the downloader by writing the shared Progress itself.
  w.Click(d, "Btn_Now");
  EXPECT_EQ(w.Tips().back(), "后台下载中，请稍后~");
  EXPECT_TRUE(DialogMgr::Instance().IsShowDialog(DialogName::DialogUpdate)) << "a required update stays";
  EXPECT_TRUE(Shown(d, "ProSlider"));
  EXPECT_FALSE(Shown(d, "BtnParent"));
  auto* slider = DialogWorld::Find(d, "ProSlider")->GetComponent<engine::Slider>();
  auto* pro = DialogWorld::Find(d, "Text_Pro")->GetComponent<engine::Text>();
  // The bar never shows less than 5 percent, so 0 and 3 look alike. From there it follows the
  // number up to 90, and anything above that, here 91, already shows as full.
  const struct {
    int progress;
    float bar;
    const char* text;
  } cases[] = {{0, 0.05f, "5%"}, {3, 0.05f, "5%"}, {42, 0.42f, "42%"}, {90, 0.9f, "90%"}, {91, 1, "100%"}};
  for (const auto& c : cases) {
    candrel::DialogUpdate::Progress = c.progress;
    w.Run(0.1);
    EXPECT_NEAR(slider->value(), c.bar, 1e-4) << c.progress;
    EXPECT_EQ(pro->text, c.text) << c.progress;
  }
  // The completion value ends the progress form on the next tick: the buttons return and Progress
  // goes back to 0, so that a new download does not begin with the old one's value.
  candrel::DialogUpdate::Progress = candrel::DialogUpdate::kComplete;
  w.Run(0.1);
  EXPECT_FALSE(Shown(d, "ProSlider"));
  EXPECT_TRUE(Shown(d, "BtnParent"));
  EXPECT_EQ(candrel::DialogUpdate::Progress, 0);
}

TEST(UpdateDownload, TheFinishedPackageGoesToTheInstallerAndFailuresToast) {
  DialogWorld w;
  auto* download = w.engine().CreateNode("UpdateDownload")->AddComponent<candrel::UpdateDownload>();
  // Gives the new component a tick before the first message is sent to it.
  w.Run(0.1);
  std::vector<std::string> fetched;
  // Takes over the fake client for this test: every address asked for is noted, and the answer is
  // a success whose body serves as the package.
  w.standins().http->SetHandler([&fetched](const engine::HttpRequest& request) {
    fetched.push_back(request.url);
    return std::optional<engine::HttpResponse>(engine::HttpResponse{200, "PK-package-bytes", ""});
  });
  // Taking a std::string matters for the literals below. std::any keeps the exact type it is
  // given, and a receiver that casts to std::string would not find one in an any holding a const
  // char*.
  const auto start = [](const std::string& url) {
    candrel::MsgDispatcher::SendMsg("test", candrel::MsgNameDefine::START_LOAD, {std::any(url)});
  };
  start("https://cdn.candrel.example/Candrel.apk");
  w.Run(0.3);
  EXPECT_EQ(download->loadStause, candrel::LoadStatus::End);
  EXPECT_EQ(candrel::DialogUpdate::Progress, candrel::DialogUpdate::kComplete);
  ASSERT_EQ(w.standins().bridge->installs.entries().size(), 1u);
  EXPECT_EQ(w.standins().bridge->installs.entries()[0].path, candrel::SdkManager::UpdatePackagePath());
  // Opened in binary mode so that no line-end conversion can alter the bytes before they are
  // compared with the answer's body.
  std::ifstream written(candrel::SdkManager::UpdatePackagePath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "PK-package-bytes");

  // Not https (or plain http off this machine): refused before anything is fetched.
  for (const char* bad : {"http://cdn.candrel.example/a.apk", "file:///tmp/a.apk", "", "https:///x"}) {
    // No tick runs between the message and the checks, so the refusal has to happen while the
    // message is being handled. The count of fetched addresses after the loop is still 1, from the
    // good download.
    start(bad);
    EXPECT_EQ(download->loadStause, candrel::LoadStatus::Err) << bad;
    EXPECT_EQ(w.Tips().back(), "下载错误");
  }
  EXPECT_EQ(fetched.size(), 1u);
  // A failed answer, and a second request while one runs is ignored.
  w.standins().http->SetHandler([&fetched](const engine::HttpRequest& request) {
    fetched.push_back(request.url);
    return std::optional<engine::HttpResponse>(engine::HttpResponse{404, "", ""});
  });
  start("http://127.0.0.1:8072/Candrel.apk");
  // Sent while the first request is still loading. Only one more address is fetched in the end, 2
  // in all and not 3, which shows that this one was dropped. Plain http is accepted here because
  // the address is the machine itself.
  start("http://127.0.0.1:8072/Candrel.apk");
  EXPECT_EQ(download->loadStause, candrel::LoadStatus::Loading);
  w.Run(0.3);
  EXPECT_EQ(fetched.size(), 2u);
  EXPECT_EQ(download->loadStause, candrel::LoadStatus::Err);
  EXPECT_EQ(w.standins().bridge->installs.entries().size(), 1u);
}

TEST(DialogRequest, TheNoticeHasBothLinksAndTheAnswersGoOnOrQuit) {
  const std::string notice = candrel::DialogRequest::NoticeText();
  EXPECT_EQ(notice.rfind("尊敬的用户：", 0), 0u);
  EXPECT_NE(notice.find("欢迎您进入《Candrel》"), std::string::npos);
  int agreement = 0, privacy = 0;
  for (const auto& s : candrel::DialogRequest::Notice()) {
    // A link with the right text adds 1 and one with a wrong text adds 100, so a total of 2 means
    // exactly two links, both correct. One right and one wrong would give 101.
    if (s.link == "用户协议") agreement += s.text == "《用户协议》" ? 1 : 100;
    if (s.link == "隐私政策") privacy += s.text == "《隐私政策》" ? 1 : 100;
  }
  EXPECT_EQ(agreement, 2);
  EXPECT_EQ(privacy, 2);

  DialogWorld w;
  candrel::DialogBase* d = w.Open(DialogName::DialogRequest);
  EXPECT_EQ(DialogWorld::Find(d, "Text_show")->GetComponent<engine::Text>()->text, notice);
  for (const char* link : {"Btn_Agreement_1", "Btn_Agreement_2", "Btn_Privacy_1", "Btn_Privacy_2"})
    w.Click(d, link);
  const candrel::Config& config = candrel::Config::Instance();
  EXPECT_EQ(w.standins().bridge->openedUrls.entries(),
            (std::deque<std::string>{config.USER_AGREEMENT(), config.USER_AGREEMENT(),
                                     config.USER_PRIVACY_POLICY(), config.USER_PRIVACY_POLICY()}));
  int goMain = 0;
  candrel::MsgDispatcher::RegisterMsg(
      candrel::MsgReceiverRef(w.engine().CreateNode("Listener")->AddComponent<Listener>()),
      candrel::MsgNameDefine::GO_MAIN, [&goMain](const candrel::ParamList&) { ++goMain; });
  // Declining asks to quit, which the world only counts, so the same dialog can then be accepted.
  // GO_MAIN must not have been sent by that point.
  w.Click(d, "Btn_Close");
  EXPECT_EQ(w.quits, 1);
  EXPECT_EQ(goMain, 0);
  w.Click(d, "Btn_Yes");
  EXPECT_EQ(goMain, 1);
  w.Run(1);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogRequest));
  // Only the names are gathered, and each is searched for on its own, so other events and their
  // order do not matter.
  std::vector<std::string> events;
  for (const auto& e : w.standins().analytics->events.entries()) events.push_back(e.name);
  EXPECT_NE(std::find(events.begin(), events.end(), "ysxy_disagree"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "ysxy_agree"), events.end());
}

TEST(DialogGM, OpensOnlyWhereTheBuildAllowsIt) {
  DialogWorld w;
  EXPECT_FALSE(candrel::DialogGM::Allowed()) << "off until the app says so";
  // Toggle returns whether it was allowed to act, not whether the panel is open: false when
  // refused, and true below both for the opening and for the closing.
  EXPECT_FALSE(candrel::DialogGM::Toggle());
  w.Run(0.6);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogGM));
  candrel::DialogGM::SetAllowed(true);
  EXPECT_TRUE(candrel::DialogGM::Toggle());
  w.Run(0.6);
  EXPECT_TRUE(DialogMgr::Instance().IsShowDialog(DialogName::DialogGM));
  EXPECT_TRUE(candrel::DialogGM::Toggle());
  w.Run(0.6);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogGM));
  // The permission is a static setting that outlasts the panel, so it is put back to the value the
  // test found.
  candrel::DialogGM::SetAllowed(false);
}

TEST(DialogGM, TheButtonsDoWhatTheirLabelsSay) {
  DialogWorld w;
  // Opened through the dialog manager and not through Toggle, so the permission is not needed
  // here.
  auto* gm = static_cast<candrel::DialogGM*>(w.Open(DialogName::DialogGM));
  ASSERT_NE(gm, nullptr);
  std::vector<int> skills;
  int restarts = 0, dailies = 0, dayClears = 0;
  // One receiver serves all four registrations. The skill handler casts its argument to int, and a
  // payload of another type would throw and fail the test.
  const candrel::MsgReceiverRef me(w.engine().CreateNode("Listener")->AddComponent<Listener>());
  candrel::MsgDispatcher::RegisterMsg(
      me, candrel::MsgNameDefine::MSG_ADD_SKILL_TO_STACK,
      [&skills](const candrel::ParamList& p) { skills.push_back(std::any_cast<int>(p[0])); });
  candrel::MsgDispatcher::RegisterMsg(me, candrel::MsgNameDefine::MSG_GAME_RESTART,
                                      [&restarts](const candrel::ParamList&) { ++restarts; });
  candrel::MsgDispatcher::RegisterMsg(me, candrel::MsgNameDefine::INIT_DAILY_QUEST,
                                      [&dailies](const candrel::ParamList&) { ++dailies; });
  candrel::MsgDispatcher::RegisterMsg(me, candrel::MsgNameDefine::DAY_CLEAR_0,
                                      [&dayClears](const candrel::ParamList&) { ++dayClears; });
  for (const char* b : {"Btn_Skill1", "Btn_Skill2", "Btn_Skill3", "Btn_Skill4", "Btn_Skill5"}) w.Click(gm, b);
  EXPECT_EQ(skills, (std::vector<int>{1, 2, 3, 4, 5}));
  w.Click(gm, "Btn_RestartGame");
  EXPECT_EQ(restarts, 1);

  candrel::UserNetData& saved = candrel::UserNetData::Instance();
  const int packets = saved.userNetInfo().passRedNum;
  w.Click(gm, "Btn_AddPassRed");
  EXPECT_EQ(saved.userNetInfo().passRedNum, packets + 5);
  // Gives the daily record a value of its own so that the reset can be seen. The expected value is
  // taken from a fresh record, so a changed default needs no change here. The same tap also sends
  // the two day messages.
  saved.userCache0().turntableCount = 2;
  w.Click(gm, "Btn_Cache0");
  EXPECT_EQ(saved.userCache0().turntableCount, candrel::UserCache0{}.turntableCount);
  EXPECT_EQ(dailies, 1);
  EXPECT_EQ(dayClears, 1);

  EXPECT_EQ(DialogWorld::Label(gm, "Btn_ChangeServer"), "正式服");
  // Switching the server changes the stored choice and the label and asks the app to quit; the
  // quit is only counted, so the panel can be used further.
  w.Click(gm, "Btn_ChangeServer");
  EXPECT_FALSE(candrel::ProfileManager::Instance()->ServerRelease());
  EXPECT_EQ(DialogWorld::Label(gm, "Btn_ChangeServer"), "测试服");
  EXPECT_EQ(w.quits, 1);

  EXPECT_EQ(DialogWorld::Label(gm, "Btn_ChangeOrg"), "Organic");
  w.Click(gm, "Btn_ChangeOrg");
  // The second tap changes nothing: one update reaches the server, and the label stays at the
  // value set by the first.
  w.Click(gm, "Btn_ChangeOrg");
  w.Run(0.3);
  ASSERT_EQ(w.server().updates.size(), 1u) << "only the first tap reports";
  EXPECT_EQ(w.server().updates[0].af_status, "Non-Organic");
  EXPECT_EQ(DialogWorld::Label(gm, "Btn_ChangeOrg"), "Non-Organic");

  EXPECT_TRUE(gm->SetEcpm("35.5"));
  EXPECT_EQ(candrel::CommHttpManager::Instance().lastEcpm, engine::Decimal::Parse("35.5"));
  EXPECT_TRUE(gm->SetEcpm(""));
  EXPECT_EQ(candrel::CommHttpManager::Instance().lastEcpm, engine::Decimal(0));
  EXPECT_FALSE(gm->SetEcpm("12abc"));
  // Starts from 0, since the refused text before it must leave the value alone. Two steps up and
  // one down end at 10, which fits steps of ten: 10, 20, 10.
  w.Click(gm, "Btn_EcpmUp");
  w.Click(gm, "Btn_EcpmUp");
  w.Click(gm, "Btn_EcpmDown");
  EXPECT_EQ(candrel::CommHttpManager::Instance().lastEcpm, engine::Decimal(10));

  w.Click(gm, "Btn_Mask");
  w.Run(1);
  EXPECT_FALSE(DialogMgr::Instance().IsShowDialog(DialogName::DialogGM));
}

}  // namespace
