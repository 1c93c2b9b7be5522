/*
 * Exercises the dialogs, the tutorial overlay and the show styles on a live engine and counts what
 * fails its checks. RunGallery builds one Gallery, whose text stream and failure count are shared
 * by the checks, then goes through the skins on disk, the reward dialogs, the tutorial steps and
 * the styles in that order. Each part opens something, lets time pass through Advance and then
 * inspects the nodes. A failed check goes through Fail and the run carries on, so one broken skin
 * does not hide the others. Parts that change the tutorial state or the configuration save it
 * first and put it back at the end.
 */
#include "app/Gallery.h"

// The gallery drives the dialog manager exactly as the game does: ShowDialog by name, the engine
// ticked in fixed steps, HideDialog. The show styles are played on an open dialog by changing its
// style and showing it again, which re-animates it in place. The tutorial's steps are asked for by
// the screens that ask for them in the game (the packet dialogs, the main screen's balance refresh,
// the withdrawal dialog) or, for the board's steps, by their message, at the tutorial step before.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "board/guide/Guide.h"
#include "economy/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/data/Decimal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HollowOutMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/bus/MsgNameDefine.h"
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

// Holds the engine and the hooks by reference, so an instance must not outlive the RunGallery call
// that creates it.
struct Gallery {
  engine::Engine& engine;
  float step;
  const GalleryHooks& hooks;
  std::ostringstream out;
  int failures = 0;

  // Game time moves here and nowhere else in the gallery, in whole steps, so a wait is rounded up:
  // 0.05 s at a step of 0.02 takes three ticks. The 1e-6 margin absorbs rounding in the sum: five
  // float steps of 0.02 add up to just under 0.1, and without the margin a sixth tick would run.
  void Advance(double seconds) {
    for (double t = 0; t < seconds - 1e-6; t += step) {
      engine.Tick(step);
      if (hooks.afterFrame) hooks.afterFrame();
    }
  }

  // Adds to the count that RunGallery returns and writes the reason at once, so it stands in the
  // report above the line of the item it belongs to.
  void Fail(const std::string& what) {
    ++failures;
    out << "  FAIL " << what << "\n";
  }

  // Without a screenshot hook this does nothing and counts as no failure; a hook that returns
  // false does count as one.
  void Shot(const std::string& name) {
    if (hooks.screenshot && !hooks.screenshot(name)) Fail("cannot save " + name);
  }

  /// Texts that overflow their box and pictures off the screen, below the dialog's skin.
  void CheckLayout(const DialogBase& dialog) {
    // The dialog's canvas rectangle serves as the screen, so the pictures are compared in the same
    // space as their own Rect.
    const engine::UiRect screen = dialog.M_Canvas();
    std::vector<engine::Text*> texts = dialog.skin->GetComponentsInChildren<engine::Text>();
    for (engine::Text* text : texts) {
      auto* rect = text->GetComponent<engine::RectTransform>();
      // Texts with a line break are skipped, because the test below compares one width with the
      // box and is meant for single lines.
      if (rect == nullptr || text->text.empty() || text->text.find('\n') != std::string::npos) continue;
      // One unit of slack lets rounding pass: in a box 200 wide a text of 201 is accepted and one
      // of 201.5 is reported.
      if (text->preferredWidth() > rect->size().x + 1)
        Fail(std::string(NameOf(dialog.type)) + ": the text \"" + text->text + "\" of " +
             text->node()->name() + " is wider than its box");
    }
    std::vector<engine::Image*> images = dialog.skin->GetComponentsInChildren<engine::Image>();
    for (engine::Image* image : images) {
      auto* rect = image->GetComponent<engine::RectTransform>();
      if (rect == nullptr) continue;
      const engine::UiRect r = rect->Rect();
      // Each edge has the same slack of one unit as the texts, so a full-screen picture that ends
      // a fraction outside is accepted.
      if (r.x < screen.x - 1 || r.y < screen.y - 1 || r.xMax() > screen.xMax() + 1 ||
          r.yMax() > screen.yMax() + 1)
        Fail(std::string(NameOf(dialog.type)) + ": " + image->node()->name() + " is off the screen");
    }
  }

  /// The skin at rest: in place, full size, upright and opaque.
  bool AtRest(const DialogBase& dialog) {
    // Tolerances are used because tweens end on floats that may miss their target slightly. Only x
    // and y of position and scale matter here.
    const engine::Vec3 p = dialog.skin->localPosition(), s = dialog.skin->localScale();
    // The angle is reduced to one turn and accepted at either end of it: -360 becomes 0, and
    // 359.995 passes as upright through the second half of the test.
    const float turn = std::fmod(std::abs(dialog.skin->localEulerAngles().z), 360.0f);
    const auto* group = dialog.skin->GetComponent<engine::CanvasGroup>();
    // A skin without a CanvasGroup has no alpha of its own and counts as opaque.
    return std::abs(p.x) < 0.01f && std::abs(p.y) < 0.01f && std::abs(s.x - 1) < 1e-4f &&
           std::abs(s.y - 1) < 1e-4f && (turn < 0.01f || turn > 359.99f) &&
           (group == nullptr || group->alpha() > 0.999f);
  }

  // Tells whether a skin is caught in mid-animation, testing only the tweens its style has.
  // ShowStyle calls it halfway through the opening and the closing, when each value should lie
  // strictly between its ends: a scale of 0.6 passes, while 0 or 1 means the tween has not begun
  // or is already over.
  bool Moving(const DialogBase& dialog, const ShowStyleTweens& t) {
    const engine::Vec3 p = dialog.skin->localPosition(), s = dialog.skin->localScale();
    const auto* group = dialog.skin->GetComponent<engine::CanvasGroup>();
    bool moving = true;
    // A style with a random start is excused from the distance test, since its offset at the
    // halfway point is not fixed.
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
    // The ticks below may destroy the dialog, so from here on it is reached through a handle that
    // can be tested, not through the raw pointer.
    engine::Handle<DialogBase> handle(dialog);
    // The extra 0.1 s carries the wait past the last step of the opening tween; `settle` adds time
    // for content that appears later.
    Advance(dialog->OpenDuration + 0.1 + settle);
    if (!handle || !DialogMgr::Instance().IsShowDialog(name)) {
      Fail(label + ": closed by itself");
      return;
    }
    // The node count, the style's name and the duration are read while the dialog is alive,
    // because the report line and the closing wait need them after it is gone.
    const size_t nodes = handle->transList.size();
    if (!AtRest(*handle)) Fail(label + ": has not come to rest after opening");
    CheckLayout(*handle);
    if (check) check(*handle);
    Shot(label + (variant.empty() ? "" : "-" + variant) + ".png");
    const std::string style(NameOf(handle->dialogShowStyle));
    const float closing = handle->OpenDuration;
    DialogMgr::Instance().HideDialog(name);
    // The closing is given as long as the opening, plus the same 0.1 s of slack.
    Advance(closing + 0.1);
    if (DialogMgr::Instance().IsShowDialog(name)) Fail(label + ": still open after closing");
    out << label << ": opened and closed (" << style << ", " << nodes << " nodes)"
        << (variant.empty() ? "" : " as " + variant) << "\n";
  }

  /// The red packet of every kind, past the close button's delay, and the prize dialog without and
  /// with the native advert, outside the tutorial so that they show as a player meets them.
  void ShowRewardDialogs() {
    // The tutorial flag and step are global game state, so they are kept here and restored at the
    // end for whatever runs next.
    GameMgr& game = GameMgr::Instance();
    const bool guide = game.IsGuide;
    const int step = game.GuideStep();
    game.IsGuide = false;
    game.SetGuideStep(13);
    const RewardLocation kinds[] = {RewardLocation::新人奖励, RewardLocation::通关奖励,
                                    RewardLocation::悬浮奖励, RewardLocation::棋子奖励,
                                    RewardLocation::消除奖励};
    // The kind is passed both as the dialog's argument and as the variant, which gives each packet
    // its own picture instead of overwriting the one before.
    for (RewardLocation kind : kinds) {
      ShowSkin(DialogName::DialogRed, {kind}, std::string(RewardLocationName(kind)), 3.1);
    }
    DataManager& data = DataManager::Instance();
    // A copy, not a reference: it is the starting point of both rounds and the value put back at
    // the end.
    const CommConfigBean held = data.CommConfig();
    // The two ratios are the extremes, so chance plays no part: 0 gives the plain prize dialog and
    // 100 the one with the native advert.
    for (const int ratio : {0, 100}) {
      CommConfigBean config = held;
      // Copying the bean copies only the shared pointer to this section. The section is therefore
      // cloned before it is changed; writing through the pointer would alter `held` too, and the
      // restore would bring back the changed ratios. With no section set, a default one is used.
      auto section = config.Redpack_Section ? std::make_shared<CommRedpack_Section>(*config.Redpack_Section)
                                            : std::make_shared<CommRedpack_Section>();
      section->native_ad_ratio = ratio;
      section->inter_ad_ratio_getreward = 0;
      config.Redpack_Section = std::move(section);
      data.SetCommConfig(std::move(config));
      // The panel rests at a different height in each case, and that height is how the check tells
      // which layout the dialog chose.
      const float bgY = ratio == 0 ? DialogGetPrize::kPlainBgY : DialogGetPrize::kNativeBgY;
      ShowSkin(DialogName::DialogGetPrize,
               {engine::Decimal::FromScaled(12349, 1), RewardLocation::悬浮奖励, false},
               ratio == 0 ? "" : "native", 0.2, [this, bgY](DialogBase& d) {
                 // The cast holds because ShowSkin hands the check the very dialog it was asked to
                 // open, here DialogGetPrize.
                 auto& prize = static_cast<DialogGetPrize&>(d);
                 if (prize.Bg == nullptr || std::abs(prize.Bg->anchoredPosition().y - bgY) > 0.01f)
                   Fail("DialogGetPrize: the panel is not at its height for the advert");
               });
    }
    data.SetCommConfig(held);
    game.IsGuide = guide;
    game.SetGuideStep(step);
  }

  /// Checks the tutorial's overlay for `step`: shown, one tip on the screen, and the hand's fingertip
  /// on `target` (and inside the hole when the step has one).
  void CheckGuide(const Guide& guide, int step, const engine::UiRect& target) {
    const std::string label = "tutorial step " + std::to_string(step);
    if (guide.Group == nullptr || !guide.Group->activeInHierarchy()) {
      Fail(label + ": the overlay is not shown");
      return;
    }
    const engine::UiRect screen{0, 0, static_cast<float>(engine.device().ScreenWidth()),
                                static_cast<float>(engine.device().ScreenHeight())};
    // Exactly one of the overlay's tips may be visible. Two would mean that an earlier step's tip
    // was left on, none that the step has no text.
    int shown = 0;
    for (const engine::Node* tips :
         {guide.WithdrawTips, guide.RedpackTips, guide.ToolbarTips, guide.BlockTips, guide.EnergyTips}) {
      if (tips == nullptr || !tips->activeInHierarchy()) continue;
      ++shown;
      const auto* rect = tips->GetComponent<engine::RectTransform>();
      const engine::UiRect r = rect != nullptr ? rect->Rect() : engine::UiRect{};
      if (r.x < screen.x || r.y < screen.y || r.xMax() > screen.xMax() || r.yMax() > screen.yMax())
        Fail(label + ": " + tips->name() + " leaves the screen");
      // Only the centre of the target is tested, so a tip may overlap the edge of the highlighted
      // element but not hide its middle.
      if (r.Contains(target.center())) Fail(label + ": " + tips->name() + " covers the highlighted element");
    }
    if (shown != 1) Fail(label + ": " + std::to_string(shown) + " tips on the screen");
    if (guide.Hand == nullptr || !guide.Hand->node()->activeInHierarchy()) {
      Fail(label + ": no hand");
      return;
    }
    // The hand's canvas position is taken as its fingertip, the point that must fall inside the
    // target.
    const engine::Vec2 tip = guide.Hand->canvasPosition();
    if (!target.Contains(tip)) Fail(label + ": the hand does not point at the highlighted element");
    engine::UiRect hole;
    // A step whose mask is inactive skips this test. With an active mask, Hole has to succeed
    // first, since it fills in the rectangle that Contains then reads.
    if (guide.Mask != nullptr && guide.Mask->node()->activeInHierarchy() &&
        (!guide.Mask->Hole(hole) || !hole.Contains(tip)))
      Fail(label + ": the highlight is not where the hand points");
  }

  // A missing node or one without a RectTransform gives a default rectangle, so callers can pass
  // the result of a lookup straight on without testing it.
  static engine::UiRect RectOf(const engine::Node* node) {
    const auto* rect = node != nullptr ? node->GetComponent<engine::RectTransform>() : nullptr;
    return rect != nullptr ? rect->Rect() : engine::UiRect{};
  }

  /// Each tutorial step over its real element, shown the way the game asks for it.
  void ShowGuideSteps() {
    // Looked up before any game state is touched, so the early return below has nothing to
    // restore.
    Guide* guide = engine.FindObjectOfType<Guide>(true);
    if (guide == nullptr) {
      Fail("the scene has no tutorial overlay");
      return;
    }
    GameMgr& game = GameMgr::Instance();
    const bool wasGuide = game.IsGuide;
    const int wasStep = game.GuideStep();
    const auto shot = [&](int step, const engine::UiRect& target) {
      CheckGuide(*guide, step, target);
      Shot("Guide-step-" + std::to_string(step) + ".png");
      out << "tutorial step " << step << ": shown\n";
    };
    // Plays a step that a dialog asks for. `before` must be set ahead of ShowDialog, because the
    // dialog decides from the current step whether to call the tutorial; `button` is the path
    // below the skin of the element to be highlighted.
    const auto overDialog = [&](int before, int step, DialogName name, ViewArgs args, const char* button) {
      game.SetGuideStep(before);
      game.IsGuide = true;
      DialogBase* dialog = DialogMgr::Instance().ShowDialog(name, std::move(args));
      if (dialog == nullptr) {
        Fail("tutorial step " + std::to_string(step) + ": " + std::string(NameOf(name)) + " does not open");
        return;
      }
      engine::Handle<DialogBase> handle(dialog);
      // Kept for the wait after HideDialog, when the dialog may no longer exist.
      const float seconds = dialog->OpenDuration;
      // Waits out the opening and then a little more, so that the button is measured at its final
      // place with the overlay up.
      Advance(seconds + 0.6);
      if (handle) shot(step, RectOf(handle->skin->Find(button)));
      DialogMgr::Instance().HideDialog(name);
      // The overlay is not part of the dialog, so it is dismissed by its own message; otherwise
      // its tip could still be up when the next step counts them.
      MsgDispatcher::SendMsg("Gallery", MsgNameDefine::MSG_GUIDE_HIDE);
      Advance(seconds + 0.1);
    };
    // Plays a step that the main screen asks for when its balance is refreshed; no dialog is
    // involved, and the highlighted element is found by name in the scene.
    const auto overMain = [&](int before, int step) {
      game.SetGuideStep(before);
      game.IsGuide = true;
      MsgDispatcher::SendMsg("Gallery", MsgNameDefine::MSG_REFRESH_HOME_MONEY);
      Advance(1.1);  // the tier bar's fill
      const engine::Node* entry = engine.Find("WithDraw");
      shot(step, RectOf(entry));
      MsgDispatcher::SendMsg("Gallery", MsgNameDefine::MSG_GUIDE_HIDE);
    };
    // Plays a board step by sending its number directly, so no match has to be made on the board
    // to reach it.
    const auto byMessage = [&](int before, int step, const engine::RectTransform* target) {
      game.SetGuideStep(before);
      game.IsGuide = true;
      MsgDispatcher::SendMsg("Gallery", MsgNameDefine::MSG_GUIDE_SHOW, {step});
      Advance(0.5);
      shot(step, target != nullptr ? target->Rect() : engine::UiRect{});
      MsgDispatcher::SendMsg("Gallery", MsgNameDefine::MSG_GUIDE_HIDE);
    };
    // Every call sets the step it starts from, so none relies on the game having advanced by
    // itself. The order follows the tutorial, and the second toolbar step starts from
    // GUIDE_PASS_GET_PRIZE, which is not shown here.
    overDialog(Guide::GUIDE_UNKOWN, Guide::GUIDE_NEW_USER_REDPACK, DialogName::DialogRed,
               {RewardLocation::新人奖励}, "Red_Bg/Btn_Open");
    overDialog(Guide::GUIDE_NEW_USER_REDPACK, Guide::GUIDE_NEW_GET_PRIZE, DialogName::DialogGetPrize,
               {engine::Decimal::FromScaled(1000, 0), RewardLocation::新人奖励, false}, "Bg/Btn_GetPrize");
    overMain(Guide::GUIDE_NEW_GET_PRIZE, Guide::GUIDE_WITHDRAW_TOOLBAR);
    byMessage(Guide::GUIDE_WITHDRAW_TOOLBAR, Guide::GUIDE_MATCH_TIPS_1, guide->BlockTarget1);
    byMessage(Guide::GUIDE_MATCH_TIPS_1, Guide::GUIDE_MATCH_ENERGY_FULL, guide->EnergyTarget);
    overMain(Guide::GUIDE_PASS_GET_PRIZE, Guide::GUIDE_WITHDRAW_TOOLBAR_FULL);
    overDialog(Guide::GUIDE_WITHDRAW_TOOLBAR_FULL, Guide::GUIDE_WITHDRAW_BUTTON, DialogName::DialogWithDraw,
               {}, "Bg/Btn_WithDraw");
    game.IsGuide = wasGuide;
    game.SetGuideStep(wasStep);
  }

  // Plays one style both ways and samples it at four points: halfway open, at rest, halfway closed
  // and gone.
  void ShowStyle(DialogShowStyle style) {
    DialogMgr& mgr = DialogMgr::Instance();
    const std::string label =
        "style " + std::to_string(static_cast<int>(style)) + " " + std::string(NameOf(style));
    // The first call only gets hold of a dialog whose style can be changed; the second one below
    // starts the animation that is checked.
    DialogBase* dialog = mgr.ShowDialog(kStyleDialog);
    if (dialog == nullptr) {
      Fail(label + ": " + std::string(NameOf(kStyleDialog)) + " does not open");
      return;
    }
    engine::Handle<DialogBase> handle(dialog);
    dialog->dialogShowStyle = style;
    mgr.ShowDialog(kStyleDialog);  // again: re-animated in place with the new style
    const ShowStyleTweens t = TweensOf(style);
    // A style without tweens has nothing to catch in motion, so the halfway checks are left out
    // for it.
    const bool animated = t.move || t.scale || t.rotate || t.fade;
    const float half = handle->OpenDuration / 2;
    Advance(half);
    if (animated && !Moving(*handle, t)) Fail(label + ": does not move while opening");
    Shot("styles/" + std::to_string(static_cast<int>(style)) + "-" + std::string(NameOf(style)) +
         "-open.png");
    Advance(half + 0.1);
    if (!handle || !AtRest(*handle)) Fail(label + ": has not come to rest after opening");
    mgr.HideDialog(kStyleDialog);
    // An unanimated style gets no time at all here: it must be gone right after HideDialog. An
    // animated one must still be listed halfway through its closing and be gone only after the
    // rest.
    if (animated) {
      Advance(half);
      if (!mgr.IsShowDialog(kStyleDialog)) Fail(label + ": closed before its closing animation ran");
      if (handle && !Moving(*handle, t)) Fail(label + ": does not move while closing");
      Shot("styles/" + std::to_string(static_cast<int>(style)) + "-" + std::string(NameOf(style)) +
           "-close.png");
      Advance(half + 0.1);
    }
    if (mgr.IsShowDialog(kStyleDialog)) Fail(label + ": still open after closing");
    // One more frame is needed before the handle is tested, or a node already marked for
    // destruction would be reported as left over.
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
  // The error_code overload reports a missing folder through `ec` instead of throwing; the list
  // then stays empty, one failure is counted and the later parts still run.
  for (const auto& entry : std::filesystem::directory_iterator(engine.resources().root() / "Dialog", ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  if (ec) g.Fail("cannot list the dialog skins: " + ec.message());
  // Directory order is unspecified, so the names are sorted to keep reports comparable between
  // runs.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const auto parsed = ParseDialogName(name);
    // A skin file whose name matches no dialog is a failure, not something to skip, since the
    // dialog manager opens dialogs by name and could not reach it.
    if (!parsed || *parsed == DialogName::None) {
      g.Fail("Dialog/" + name + ".json: no dialog is named " + name);
      continue;
    }
    if (*parsed == DialogName::DialogRed || *parsed == DialogName::DialogGetPrize) continue;  // below
    g.ShowSkin(*parsed);
  }
  g.ShowRewardDialogs();
  g.ShowGuideSteps();
  // Casting the counter relies on the styles being numbered from 0 without gaps up to
  // kDialogShowStyleCount.
  for (int s = 0; s < kDialogShowStyleCount; ++s) g.ShowStyle(static_cast<DialogShowStyle>(s));
  // The skin count is the number of files found, including those that matched no dialog and the
  // two shown by ShowRewardDialogs.
  g.out << "gallery: " << names.size() << " skins, " << kDialogShowStyleCount << " show styles, "
        << g.failures << " failed checks\n";
  report = g.out.str();
  return g.failures;
}

}  // namespace candrel
