#include "app/Gallery.h"

// The gallery drives the dialog manager exactly as the game does: ShowDialog by name, the engine
// ticked in fixed steps, HideDialog. The show styles are played on an open dialog by changing its
// style and showing it again, which re-animates it in place.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/data/Decimal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/views/DialogBase.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/DialogShowStyle.h"
#include "game/GameMgr.h"
#include "game/ads/RewardLocation.h"
#include "game/dialogs/DialogGetPrize.h"

namespace candrel {
namespace {

/// The dialog used for the parade of show styles: the generic frame with texts, a bar and a button.
constexpr DialogName kStyleDialog = DialogName::DialogChallenge;

struct Gallery {
  engine::Engine& engine;
  float step;
  const GalleryHooks& hooks;
  std::ostringstream out;
  int failures = 0;

  void Advance(double seconds) {
    for (double t = 0; t < seconds - 1e-6; t += step) {
      engine.Tick(step);
      if (hooks.afterFrame) hooks.afterFrame();
    }
  }

  void Fail(const std::string& what) {
    ++failures;
    out << "  FAIL " << what << "\n";
  }

  void Shot(const std::string& name) {
    if (hooks.screenshot && !hooks.screenshot(name)) Fail("cannot save " + name);
  }

  /// Texts that overflow their box and pictures off the screen, below the dialog's skin.
  void CheckLayout(const DialogBase& dialog) {
    const engine::UiRect screen = dialog.M_Canvas();
    std::vector<engine::Text*> texts = dialog.skin->GetComponentsInChildren<engine::Text>();
    for (engine::Text* text : texts) {
      auto* rect = text->GetComponent<engine::RectTransform>();
      if (rect == nullptr || text->text.empty() || text->text.find('\n') != std::string::npos) continue;
      if (text->preferredWidth() > rect->size().x + 1)
        Fail(std::string(NameOf(dialog.type)) + ": the text \"" + text->text + "\" of " +
             text->node()->name() + " is wider than its box");
    }
    std::vector<engine::Image*> images = dialog.skin->GetComponentsInChildren<engine::Image>();
    for (engine::Image* image : images) {
      auto* rect = image->GetComponent<engine::RectTransform>();
      if (rect == nullptr) continue;
      const engine::UiRect r = rect->Rect();
      if (r.x < screen.x - 1 || r.y < screen.y - 1 || r.xMax() > screen.xMax() + 1 ||
          r.yMax() > screen.yMax() + 1)
        Fail(std::string(NameOf(dialog.type)) + ": " + image->node()->name() + " is off the screen");
    }
  }

  /// The skin at rest: in place, full size, upright and opaque.
  bool AtRest(const DialogBase& dialog) {
    const engine::Vec3 p = dialog.skin->localPosition(), s = dialog.skin->localScale();
    const float turn = std::fmod(std::abs(dialog.skin->localEulerAngles().z), 360.0f);
    const auto* group = dialog.skin->GetComponent<engine::CanvasGroup>();
    return std::abs(p.x) < 0.01f && std::abs(p.y) < 0.01f && std::abs(s.x - 1) < 1e-4f &&
           std::abs(s.y - 1) < 1e-4f && (turn < 0.01f || turn > 359.99f) &&
           (group == nullptr || group->alpha() > 0.999f);
  }

  bool Moving(const DialogBase& dialog, const ShowStyleTweens& t) {
    const engine::Vec3 p = dialog.skin->localPosition(), s = dialog.skin->localScale();
    const auto* group = dialog.skin->GetComponent<engine::CanvasGroup>();
    bool moving = true;
    if (t.move && std::abs(p.x) + std::abs(p.y) < 0.5f && !t.randomStart) moving = false;
    if (t.scale && (s.x <= 0 || s.x >= 1)) moving = false;
    if (t.fade && (group == nullptr || group->alpha() <= 0 || group->alpha() >= 1)) moving = false;
    return moving;
  }

  /// Opens `name` with `args`, lets it settle for `settle` seconds past its opening, checks it,
  /// saves it as <name>[-<variant>].png and closes it; `check` adds the variant's own checks.
  void ShowSkin(DialogName name, ViewArgs args = {}, const std::string& variant = {}, double settle = 0,
                const std::function<void(DialogBase&)>& check = {}) {
    const std::string label(NameOf(name));
    DialogBase* dialog = DialogMgr::Instance().ShowDialog(name, std::move(args));
    if (dialog == nullptr) {
      Fail(label + ": does not open (no view class, or a broken skin: see the log)");
      return;
    }
    engine::Handle<DialogBase> handle(dialog);
    Advance(dialog->OpenDuration + 0.1 + settle);
    if (!handle || !DialogMgr::Instance().IsShowDialog(name)) {
      Fail(label + ": closed by itself");
      return;
    }
    const size_t nodes = handle->transList.size();
    if (!AtRest(*handle)) Fail(label + ": has not come to rest after opening");
    CheckLayout(*handle);
    if (check) check(*handle);
    Shot(label + (variant.empty() ? "" : "-" + variant) + ".png");
    const std::string style(NameOf(handle->dialogShowStyle));
    const float closing = handle->OpenDuration;
    DialogMgr::Instance().HideDialog(name);
    Advance(closing + 0.1);
    if (DialogMgr::Instance().IsShowDialog(name)) Fail(label + ": still open after closing");
    out << label << ": opened and closed (" << style << ", " << nodes << " nodes)"
        << (variant.empty() ? "" : " as " + variant) << "\n";
  }

  /// The red packet of every kind, past the close button's delay, and the prize dialog without and
  /// with the native advert, outside the tutorial so that they show as a player meets them.
  void ShowRewardDialogs() {
    GameMgr& game = GameMgr::Instance();
    const bool guide = game.IsGuide;
    const int step = game.GuideStep();
    game.IsGuide = false;
    game.SetGuideStep(13);
    const RewardLocation kinds[] = {RewardLocation::新人奖励, RewardLocation::通关奖励,
                                    RewardLocation::悬浮奖励, RewardLocation::棋子奖励,
                                    RewardLocation::消除奖励};
    for (RewardLocation kind : kinds) {
      ShowSkin(DialogName::DialogRed, {kind}, std::string(RewardLocationName(kind)), 3.1);
    }
    DataManager& data = DataManager::Instance();
    const CommConfigBean held = data.CommConfig();
    for (const int ratio : {0, 100}) {
      CommConfigBean config = held;
      auto section = config.Redpack_Section ? std::make_shared<CommRedpack_Section>(*config.Redpack_Section)
                                            : std::make_shared<CommRedpack_Section>();
      section->native_ad_ratio = ratio;
      section->inter_ad_ratio_getreward = 0;
      config.Redpack_Section = std::move(section);
      data.SetCommConfig(std::move(config));
      const float bgY = ratio == 0 ? DialogGetPrize::kPlainBgY : DialogGetPrize::kNativeBgY;
      ShowSkin(DialogName::DialogGetPrize,
               {engine::Decimal::FromScaled(12349, 1), RewardLocation::悬浮奖励, false},
               ratio == 0 ? "" : "native", 0.2, [this, bgY](DialogBase& d) {
                 auto& prize = static_cast<DialogGetPrize&>(d);
                 if (prize.Bg == nullptr || std::abs(prize.Bg->anchoredPosition().y - bgY) > 0.01f)
                   Fail("DialogGetPrize: the panel is not at its height for the advert");
               });
    }
    data.SetCommConfig(held);
    game.IsGuide = guide;
    game.SetGuideStep(step);
  }

  void ShowStyle(DialogShowStyle style) {
    DialogMgr& mgr = DialogMgr::Instance();
    const std::string label =
        "style " + std::to_string(static_cast<int>(style)) + " " + std::string(NameOf(style));
    DialogBase* dialog = mgr.ShowDialog(kStyleDialog);
    if (dialog == nullptr) {
      Fail(label + ": " + std::string(NameOf(kStyleDialog)) + " does not open");
      return;
    }
    engine::Handle<DialogBase> handle(dialog);
    dialog->dialogShowStyle = style;
    mgr.ShowDialog(kStyleDialog);  // again: re-animated in place with the new style
    const ShowStyleTweens t = TweensOf(style);
    const bool animated = t.move || t.scale || t.rotate || t.fade;
    const float half = handle->OpenDuration / 2;
    Advance(half);
    if (animated && !Moving(*handle, t)) Fail(label + ": does not move while opening");
    Shot("styles/" + std::to_string(static_cast<int>(style)) + "-" + std::string(NameOf(style)) +
         "-open.png");
    Advance(half + 0.1);
    if (!handle || !AtRest(*handle)) Fail(label + ": has not come to rest after opening");
    mgr.HideDialog(kStyleDialog);
    if (animated) {
      Advance(half);
      if (!mgr.IsShowDialog(kStyleDialog)) Fail(label + ": closed before its closing animation ran");
      if (handle && !Moving(*handle, t)) Fail(label + ": does not move while closing");
      Shot("styles/" + std::to_string(static_cast<int>(style)) + "-" + std::string(NameOf(style)) +
           "-close.png");
      Advance(half + 0.1);
    }
    if (mgr.IsShowDialog(kStyleDialog)) Fail(label + ": still open after closing");
    Advance(step);  // the destroyed node is freed at the end of the frame
    if (handle) Fail(label + ": the dialog's node outlived its closing");
    out << label << ": opened and closed\n";
  }
};

}  // namespace

int RunGallery(engine::Engine& engine, float step, const GalleryHooks& hooks, std::string& report) {
  Gallery g{engine, step, hooks, {}, 0};
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(engine.resources().root() / "Dialog", ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  if (ec) g.Fail("cannot list the dialog skins: " + ec.message());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const auto parsed = ParseDialogName(name);
    if (!parsed || *parsed == DialogName::None) {
      g.Fail("Dialog/" + name + ".json: no dialog is named " + name);
      continue;
    }
    if (*parsed == DialogName::DialogRed || *parsed == DialogName::DialogGetPrize) continue;  // below
    g.ShowSkin(*parsed);
  }
  g.ShowRewardDialogs();
  for (int s = 0; s < kDialogShowStyleCount; ++s) g.ShowStyle(static_cast<DialogShowStyle>(s));
  g.out << "gallery: " << names.size() << " skins, " << kDialogShowStyleCount << " show styles, "
        << g.failures << " failed checks\n";
  report = g.out.str();
  return g.failures;
}

}  // namespace candrel
