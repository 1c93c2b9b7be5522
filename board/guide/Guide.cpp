/*
 * Runs the tutorial overlay from two bus messages, one that shows a step and one that hides or
 * completes it. ShowGuide first clears the step before through HideGuide, then places the tip,
 * hand and mask for the new one and starts its voice. HideGuide with a step number also raises the
 * saved progress in GameMgr, and MaskTapped compares that progress with shownStep_ to decide
 * whether a tap moves the tutorial on. Step 13 shows nothing: it goes to Finish, which ends the
 * tutorial. Awake must have found the nodes before any message arrives, so the registration waits
 * for Start.
 */
#include "board/guide/Guide.h"

// Placement: every position is in canvas space (design pixels, origin bottom left), which is also
// the screen space of the main camera's screen points, so board cells, the energy meter, the main
// panel and the dialogs all meet the overlay in one space. The hand is placed once per step; the
// mask's hole follows its target every frame (HollowOutMask), and a target that dies while shown
// takes the mask down with it at the end of that frame instead of leaving a mask with no hole that
// would swallow every tap.
//
// Taps: the mask's Button takes the taps outside the hole (steps 3 and 8 listen to it); the hole
// lets taps through to what is below, and at step 4 that is BlockTarget1, drawn above the mask,
// whose Button stands for the board's tile. HideGuide drops every listener of both.

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/scene/GameScene.h"
#include "economy/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/scene2d/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/HollowOutMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/SoundConst.h"
#include "framework/audio/SoundCtrl.h"
#include "framework/audio/SoundManager.h"
#include "framework/bus/MsgNameDefine.h"
#include "game/GameMgr.h"
#include "services/DotManager.h"

namespace candrel {
namespace {

namespace msg = MsgNameDefine;

// Sent whenever HideGuide raises the progress and once more by Finish, with the step number as its
// property, so it marks progress and not just the beginning.
constexpr std::string_view kTutorialEvent = "tutorial_start";
constexpr std::string_view kTutorialStepProperty = "tutorial_step";
/// Board cells under BlockTarget1..3: the tapped tile first, then the rest of its group on level 1.
constexpr int kBlockTargetCells[] = {Guide::kBlockTargetCell, 12, 19};

// Offsets of the hand and the tips from their targets, in design pixels.
constexpr engine::Vec2 kHandOverPacket{0, 50};
constexpr engine::Vec2 kHandOverPrize{0, 5};
// Added to the pivot of the target's parent, not to the target itself, unless the target has no
// parent.
constexpr engine::Vec2 kHandByToolbar{45, -40};
constexpr engine::Vec2 kHandByBlock{-1.5f, -0.3f};
// This distance and the next run from the target's position to the tip's position. The two gaps
// after them run from edge to edge, so the tip's size matters there but not here.
constexpr float kBlockTipsAbove = 141;
constexpr float kEnergyTipsBelow = 200;
/// Room between a target's rect and a tip placed below it, for the hand that points at the target
/// from below; a tip above it needs less.
constexpr float kTipsGapBelow = 170;
constexpr float kTipsGapAbove = 40;
/// The least distance between a tip panel and the screen's edge.
constexpr float kScreenMargin = 16;
/// The hand presses in and out while a step is shown: its scale at the pressed end, and seconds per press.
constexpr float kHandPressedScale = 0.88f;
constexpr float kHandPressSeconds = 0.45f;

constexpr const char* kPrizeText = "获得新人奖励，点击领取";
// Of each A and B pair, ShowGuide takes A when Config's isABTest is true. The A texts name the sum
// of 0.3 yuan, the B texts name no sum. The line breaks are set by hand.
constexpr const char* kToolbarTextA = "集满0.3元进度条就可以\n立即提现到微信钱包";
constexpr const char* kToolbarTextB = "进度条集满之后，就可以立即\n提现到微信钱包啦";
constexpr const char* kBlockText = "点击2个以上相邻棋子即可消除";
constexpr const char* kEnergyText = "当前目标棋子进度已集满，\n战斗开始！";
constexpr const char* kPassRedText = "哇塞，战斗胜利了。奖励你\n过关奖励，快快拆开吧";
constexpr const char* kPassPrizeTextA = "点击领取，就可以提现0.3元";
constexpr const char* kPassPrizeTextB = "点击领取，就可以提取现金了";
constexpr const char* kToolbarFullTextA = "好厉害呢，0.3元进度条已经\n集满，快去提现吧";
constexpr const char* kToolbarFullTextB = "当进度条集满就可以提取\n现金啦，赶快点击吧！";
constexpr const char* kWithdrawTextA = "点击立即提现按钮成功登陆微信\n后，0.3元就会自动到账啦";
constexpr const char* kWithdrawTextB = "点击立即提现按钮成功登陆微信\n后，现金就会自动到账啦";

// Accepts 1 to 4 and 8 to 13. The gap 5 to 7, 0 and the toast value 14 are refused. 13 passes
// although it has no panel, because ShowGuide turns it into Finish.
bool IsStep(int step) {
  return (step >= Guide::GUIDE_NEW_USER_REDPACK && step <= Guide::GUIDE_MATCH_TIPS_1) ||
         (step >= Guide::GUIDE_MATCH_ENERGY_FULL && step <= Guide::GUIDE_WITHDRAW_DONE);
}

engine::Text* TextOf(const engine::Node* tips) {
  if (tips == nullptr) return nullptr;
  const engine::Node* text = tips->Find("Text");
  return text != nullptr ? text->GetComponent<engine::Text>() : nullptr;
}

void Hide(engine::Node* node) {
  if (node != nullptr) node->SetActive(false);
}

// Takes component pointers such as the mask or a RectTransform and switches off the whole node
// they sit on. Plain Node pointers go to the overload above.
template <class C>
void Hide(C* component) {
  if (component != nullptr) component->node()->SetActive(false);
}

/// The pivot of `node` in canvas space.
engine::Vec2 CanvasPivot(const engine::Node& node) {
  // A node's local origin is its pivot, so carrying (0, 0) through the canvas transform gives the
  // pivot's place.
  return engine::UiFrameOf(node).toCanvas.Apply(engine::Vec2{0, 0});
}

}  // namespace

// Looks up the overlay's nodes by path. A missing node is logged and leaves its field null, so the
// methods below test their fields before use and a damaged skin loses parts of a step instead of
// crashing.
void Guide::Awake() {
  const auto find = [this](std::string_view path) -> engine::Node* {
    engine::Node* n = node()->Find(path);
    if (n == nullptr) engine::LogError("Guide: no node at '" + std::string(path) + "'");
    return n;
  };
  const auto rect = [&find](std::string_view path) -> engine::RectTransform* {
    engine::Node* n = find(path);
    return n != nullptr ? n->GetComponent<engine::RectTransform>() : nullptr;
  };
  Group = find("Group");
  engine::Node* mask = find("Group/Mask");
  Mask = mask != nullptr ? mask->GetComponent<engine::HollowOutMask>() : nullptr;
  // MaskButton reads Mask, so Mask has to be assigned first. A mask node that is missing
  // altogether was already logged by find.
  if (mask != nullptr && (Mask == nullptr || MaskButton() == nullptr))
    engine::LogError("Guide: the mask needs a HollowOutMask and a Button");
  Hand = rect("Group/Hand");
  WithdrawTips = find("Group/WithdrawTips");
  RedpackTips = find("Group/RedpackTips");
  ToolbarTips = find("Group/ToolbarTips");
  BlockTips = find("Group/BlockTips");
  EnergyTips = find("Group/EnergyTips");
  EnergyTarget = rect("Group/EnergyTarget");
  BlockTarget1 = rect("Group/BlockTarget1");
  BlockTarget2 = rect("Group/BlockTarget2");
  BlockTarget3 = rect("Group/BlockTarget3");
  // Must be read before any step is shown: steps 2, 9 and 10 write their own text into the same
  // panel, and step 1 needs the skin's text back.
  redpackOwnText_ = TipText(RedpackTips);
  // Starts from the hidden state. The empty list means that no step is completed and nothing is
  // reported.
  HideGuide({});
}

void Guide::Start() {
  MsgDispatcher::RegisterMsg(this, msg::MSG_GUIDE_SHOW, &Guide::ShowGuide);
  MsgDispatcher::RegisterMsg(this, msg::MSG_GUIDE_HIDE, &Guide::HideGuide);
}

void Guide::LateUpdate() {
  // Nothing to do without a mask, while it is hidden, or while the handle still finds its target.
  // Hiding the mask below also keeps the error from being logged again on the next frame.
  if (Mask == nullptr || !Mask->node()->activeSelf() || maskTarget_) return;
  engine::LogError("Guide: the highlighted element of step " + std::to_string(shownStep_) +
                   " is gone; the mask is taken down");
  // The tip stays up and Group stays active, so shownStep() still reports this step until it is
  // hidden or replaced.
  Hide(Mask);
  Hide(Hand);
}

// Step 3 outside group A gives the sound folder plus "newbie_vo_3_B", and inside it "newbie_vo_3".
// Step 4 gives "newbie_vo_4" for both groups.
std::string Guide::VoiceName(int step, bool isABTest) {
  std::string name =
      std::string(SoundConst::PATH_SOUND_NEWBIE) + std::string(kVoiceName) + std::to_string(step);
  // These are the steps whose tip text also depends on the group in ShowGuide. The two lists have
  // to agree, or voice and text would tell the player different things.
  const bool grouped = step == GUIDE_WITHDRAW_TOOLBAR || step == GUIDE_PASS_GET_PRIZE ||
                       step == GUIDE_WITHDRAW_TOOLBAR_FULL || step == GUIDE_WITHDRAW_BUTTON;
  if (grouped && !isABTest) name += kVoiceSuffixB;
  return name;
}

std::string Guide::TipText(const engine::Node* tips) {
  const engine::Text* text = TextOf(tips);
  return text != nullptr ? text->text : std::string();
}

engine::Button* Guide::MaskButton() const {
  return Mask != nullptr ? Mask->node()->GetComponent<engine::Button>() : nullptr;
}

// Reads the optional second argument. Null is not a failure for the callers: they still show the
// tip, at its own place in the skin, without hand or hole.
engine::RectTransform* Guide::TargetArg(const ParamList& args, int step, bool needed) const {
  engine::RectTransform* target = nullptr;
  if (args.size() > 1) {
    if (auto* const* rect = MsgArgIf<engine::RectTransform*>(args, 1)) target = *rect;
  }
  // A target must still be in the scene: a node destroyed this frame may be handed in.
  if (target != nullptr && target->node()->destroyPending()) target = nullptr;
  if (target == nullptr && needed)
    engine::LogError("Guide: step " + std::to_string(step) +
                     " came without a live target; its tip is shown without a highlight");
  return target;
}

// Refuses bad steps before touching the screen, so an invalid message leaves the current step on
// show. After that the order is clear, activate, record the step, place its parts, then speak.
void Guide::ShowGuide(const ParamList& args) {
  const int* stepArg = args.empty() ? nullptr : MsgArg<int>(args, 0, msg::MSG_GUIDE_SHOW);
  if (stepArg == nullptr) return;
  const int step = *stepArg;
  GameMgr& game = GameMgr::Instance();
  if (!IsStep(step)) {
    engine::LogError("Guide: no tutorial step " + std::to_string(step));
    return;
  }
  // Finish leaves IsGuide false and the progress at 13, so a repeated request for 13 stops here.
  // While IsGuide is still true, the request goes through even if the progress is already 13.
  if (step == GUIDE_WITHDRAW_DONE && !game.IsGuide && game.GuideStep() >= GUIDE_WITHDRAW_DONE)
    return;  // the tutorial has ended already: the board must not be replaced a second time
  if (step == GUIDE_WITHDRAW_DONE) {
    Finish();
    return;
  }
  HideGuide({});  // what the step before showed goes, with its tap handlers
  // HideGuide has just switched Group off, and nothing below it is visible until it is on again.
  if (Group != nullptr) Group->SetActive(true);
  game.IsGuide = true;
  shownStep_ = step;
  const bool ab = Config::Instance().isABTest;
  switch (step) {
    case GUIDE_NEW_USER_REDPACK:
    case GUIDE_PASS_REDPACK: {
      engine::RectTransform* target = TargetArg(args, step, true);
      // The panel is shared by steps 1, 2, 9 and 10, so step 1 passes the saved skin text rather
      // than null, which would keep whatever an earlier step wrote.
      ShowTipsBy(RedpackTips, step == GUIDE_NEW_USER_REDPACK ? redpackOwnText_.c_str() : kPassRedText, target,
                 true);
      if (target != nullptr) HandAt(target->canvasPosition() + kHandOverPacket);
      break;
    }
    case GUIDE_NEW_GET_PRIZE:
    case GUIDE_PASS_GET_PRIZE: {
      engine::RectTransform* target = TargetArg(args, step, true);
      const char* text = step == GUIDE_NEW_GET_PRIZE ? kPrizeText : ab ? kPassPrizeTextA : kPassPrizeTextB;
      ShowTipsBy(RedpackTips, text, target, true);
      if (target != nullptr) HandAt(target->canvasPosition() + kHandOverPrize);
      break;
    }
    case GUIDE_WITHDRAW_TOOLBAR:
    case GUIDE_WITHDRAW_TOOLBAR_FULL: {
      engine::RectTransform* target = TargetArg(args, step, true);
      // With a null target this leaves the mask hidden, so a step whose target is gone does not
      // lock the screen.
      MaskOn(target);
      const char* text = step == GUIDE_WITHDRAW_TOOLBAR ? (ab ? kToolbarTextA : kToolbarTextB)
                                                        : (ab ? kToolbarFullTextA : kToolbarFullTextB);
      ShowTipsBy(ToolbarTips, text, target, true);
      if (target != nullptr) {
        const engine::Node* parent = target->node()->parent();
        HandAt((parent != nullptr ? CanvasPivot(*parent) : target->canvasPosition()) + kHandByToolbar);
      }
      // At step 3 a tap on the dark area moves on to the next step. Step 11 adds no listener, so
      // there a tap outside the hole does nothing and the player has to use the highlighted
      // element. The handle in the lambda turns a tap into nothing once this component is gone.
      if (step == GUIDE_WITHDRAW_TOOLBAR && MaskButton() != nullptr)
        MaskButton()->onClick.AddListener([self = engine::Handle<Guide>(this)] {
          if (self) self->MaskTapped();
        });
      break;
    }
    case GUIDE_MATCH_TIPS_1: {
      // This step takes no target from the message: it works out the tile's place from the live
      // board.
      const bool placed = PlaceBlockTargets();
      if (placed && BlockTarget1 != nullptr) BlockTarget1->node()->SetActive(true);
      engine::RectTransform* target = placed ? BlockTarget1 : nullptr;
      MaskOn(target);
      if (target != nullptr) {
        ShowTips(BlockTips, kBlockText, target->canvasPosition() + engine::Vec2{0, kBlockTipsAbove});
        HandAt(target->canvasPosition() + kHandByBlock);
        if (auto* button = target->GetComponent<engine::Button>())
          button->onClick.AddListener([self = engine::Handle<Guide>(this)] {
            if (self) self->BlockTapped();
          });
      } else {
        ShowTipsBy(BlockTips, kBlockText, nullptr, false);
      }
      break;
    }
    case GUIDE_MATCH_ENERGY_FULL: {
      // PlaceEnergyTarget switches the target on itself, whereas BlockTarget1 is switched on by
      // its caller above.
      engine::RectTransform* target = PlaceEnergyTarget() ? EnergyTarget : nullptr;
      MaskOn(target);
      if (target != nullptr) {
        // The y axis points up, so subtracting puts the tip under the meter.
        ShowTips(EnergyTips, kEnergyText, target->canvasPosition() - engine::Vec2{0, kEnergyTipsBelow});
        HandAt(target->canvasPosition());
      } else {
        ShowTipsBy(EnergyTips, kEnergyText, nullptr, false);
      }
      if (MaskButton() != nullptr)
        MaskButton()->onClick.AddListener([self = engine::Handle<Guide>(this)] {
          if (self) self->MaskTapped();
        });
      break;
    }
    case GUIDE_WITHDRAW_BUTTON: {
      engine::RectTransform* target = TargetArg(args, step, true);
      MaskOn(target);
      // The tip goes above the button here, with the smaller gap, and the hand sits right on the
      // button without an offset.
      ShowTipsBy(WithdrawTips, ab ? kWithdrawTextA : kWithdrawTextB, target, false);
      if (target != nullptr) HandAt(target->canvasPosition());
      break;
    }
    default:
      return;
  }
  // Starting a voice stops the one before. HideGuide does not touch it, so a line may go on after
  // its step is hidden.
  PlayVoice(step);
}

// HideGuide leaves shownStep_ at its old value, so whether Group is active decides if that value
// still counts.
int Guide::shownStep() const {
  return Group != nullptr && Group->activeInHierarchy() ? shownStep_ : GUIDE_UNKOWN;
}

// Hides first and looks at the arguments afterwards, so even a message with an unusable step takes
// the overlay down. It can be called repeatedly and when nothing is shown.
void Guide::HideGuide(const ParamList& args) {
  if (handPulse_.IsActive()) handPulse_.Kill();
  handPulse_ = {};
  // The pulse may be killed halfway through a press. Without the reset the hand would keep that
  // smaller scale.
  if (Hand != nullptr) Hand->node()->SetLocalScale(engine::Vec3::One());
  Hide(Hand);
  for (engine::Node* tips : {WithdrawTips, RedpackTips, ToolbarTips, BlockTips, EnergyTips}) Hide(tips);
  for (engine::RectTransform* target : {BlockTarget1, BlockTarget2, BlockTarget3}) {
    Hide(target);
    if (auto* button = target != nullptr ? target->GetComponent<engine::Button>() : nullptr)
      button->onClick.RemoveAllListeners();
  }
  Hide(EnergyTarget);
  if (Mask != nullptr) {
    Mask->SetTarget(nullptr);
    Hide(Mask);
  }
  if (engine::Button* button = MaskButton()) button->onClick.RemoveAllListeners();
  // Forgets the target so that its later death is no concern of LateUpdate.
  maskTarget_.Reset();
  Hide(Group);
  if (args.empty()) return;
  const int* step = MsgArg<int>(args, 0, msg::MSG_GUIDE_HIDE);
  if (step == nullptr) return;
  GameMgr& game = GameMgr::Instance();
  // Progress never goes back here. With the progress at 8, hiding step 3 still clears the screen
  // but changes and reports nothing, and a repeated message for step 8 is not reported twice.
  if (game.GuideStep() >= *step) return;
  game.SetGuideStep(*step);
  engine::JsonValue properties = engine::JsonValue::MakeObject();
  properties.Set(std::string(kTutorialStepProperty), engine::JsonValue::MakeInt(*step));
  DotManager::Instance().sendEvent(kTutorialEvent, DottingType::None, engine::WriteJson(properties));
}

void Guide::Finish() {
  HideGuide({});
  GameMgr& game = GameMgr::Instance();
  // Progress and IsGuide are set before the message goes out, so its receivers already see the
  // tutorial as finished.
  game.SetGuideStep(GUIDE_WITHDRAW_DONE);
  game.IsGuide = false;
  MsgDispatcher::SendMsg(this, msg::MSG_GUIDE_DONE);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMuisc(SoundConst::kBoardMusic);
  engine::JsonValue properties = engine::JsonValue::MakeObject();
  properties.Set(std::string(kTutorialStepProperty), engine::JsonValue::MakeInt(GUIDE_WITHDRAW_DONE));
  DotManager::Instance().sendEvent(kTutorialEvent, DottingType::None, engine::WriteJson(properties));
}

// Acts when the step on show is the direct successor of the saved progress. Step 3 needs progress
// 2, completes itself and opens step 4; step 8 needs progress 4 and just closes. Any other tap on
// the mask is ignored.
void Guide::MaskTapped() {
  const int step = GameMgr::Instance().GuideStep();
  if (shownStep_ == GUIDE_WITHDRAW_TOOLBAR && step == GUIDE_NEW_GET_PRIZE) {
    HideGuide({GUIDE_WITHDRAW_TOOLBAR});
    ShowGuide({GUIDE_MATCH_TIPS_1});
  } else if (shownStep_ == GUIDE_MATCH_ENERGY_FULL && step == GUIDE_MATCH_TIPS_1) {
    HideGuide({GUIDE_MATCH_ENERGY_FULL});
  }
}

// Passes the tap on as a message and leaves the overlay as it is. Step 4 stays on show until it is
// hidden or another step replaces it.
void Guide::BlockTapped() {
  MsgDispatcher::SendMsg(this, msg::MSG_GUIDE_MATCH_CLICK, {1});
}

// Keeps a handle next to the pointer given to the mask, which lets LateUpdate notice when the
// target has died.
void Guide::MaskOn(engine::RectTransform* target) {
  if (Mask == nullptr) return;
  maskTarget_ = target;
  Mask->SetTarget(target);
  Mask->node()->SetActive(target != nullptr);
}

void Guide::HandAt(engine::Vec2 canvasPoint) {
  if (Hand == nullptr) return;
  Hand->node()->SetActive(true);
  Hand->SetCanvasPosition(canvasPoint);
  // The scale is about the pivot, the fingertip, which stays on the target.
  if (handPulse_.IsActive()) handPulse_.Kill();
  // The old loop is gone by now and the scale is back at 1, so the new pulse runs between 1 and
  // 0.88. Starting from a half-pressed scale would make each new step's pulse weaker.
  Hand->node()->SetLocalScale(engine::Vec3::One());
  handPulse_ = engine::DOScale(Hand->node(), kHandPressedScale, kHandPressSeconds)
                   .SetEase(engine::Ease::InOutSine)
                   .SetLoops(-1, engine::LoopType::Yoyo);
}

void Guide::ShowTips(engine::Node* tips, const char* text, engine::Vec2 canvasPoint) {
  if (tips == nullptr) return;
  if (engine::Text* label = TextOf(tips); label != nullptr && text != nullptr) label->text = text;
  tips->SetActive(true);
  auto* rect = tips->GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  // Without a RectTransform of its own the screen counts as empty, both size tests below fail and
  // the tip goes exactly where it was asked to.
  const auto* own = node()->GetComponent<engine::RectTransform>();
  const engine::UiRect screen = own != nullptr ? own->Rect() : engine::UiRect{};
  const engine::Vec2 half = rect->size() * 0.5f;
  // Clamps only if the tip fits with both margins, since std::clamp needs its lower bound not to
  // exceed the upper. On a screen from 0 to 720, a tip 400 wide keeps its centre between 216 and
  // 504.
  if (screen.width > 2 * (half.x + kScreenMargin))
    canvasPoint.x =
        std::clamp(canvasPoint.x, screen.x + half.x + kScreenMargin, screen.xMax() - half.x - kScreenMargin);
  if (screen.height > 2 * (half.y + kScreenMargin))
    canvasPoint.y =
        std::clamp(canvasPoint.y, screen.y + half.y + kScreenMargin, screen.yMax() - half.y - kScreenMargin);
  rect->SetCanvasPosition(canvasPoint);
}

// For a target from y 600 to 700 and a tip 120 high, below gives a centre of 600 - 170 - 60 = 370
// and above gives 700 + 40 + 60 = 800. ShowTips may then shift the tip to keep it on the screen,
// which can shrink the gap.
void Guide::ShowTipsBy(engine::Node* tips, const char* text, engine::RectTransform* target, bool below) {
  if (tips == nullptr) return;
  if (target == nullptr) {
    // Its own place in the skin.
    if (engine::Text* label = TextOf(tips); label != nullptr && text != nullptr) label->text = text;
    tips->SetActive(true);
    return;
  }
  const auto* rect = tips->GetComponent<engine::RectTransform>();
  const float halfHeight = rect != nullptr ? rect->size().y * 0.5f : 0;
  const engine::UiRect r = target->Rect();
  const float y = below ? r.y - kTipsGapBelow - halfHeight : r.yMax() + kTipsGapAbove + halfHeight;
  ShowTips(tips, text, {r.x + r.width * 0.5f, y});
}

void Guide::PlayVoice(int step) {
  // Inside the class the member SoundCtrl hides the type of the same name, hence the qualified
  // name. The handle is emptied before the manager is looked up, so no old voice is kept if there
  // is no manager.
  if (candrel::SoundCtrl* playing = SoundCtrl.Get()) playing->stop();
  SoundCtrl.Reset();
  SoundManager* sound = SoundManager::Instance();
  if (sound == nullptr) return;
  SoundCtrl = sound->PlaySounds(VoiceName(step, Config::Instance().isABTest), false, 1.0f);
}

// The result tells whether the first target was placed, as that one carries the highlight. The
// other two are skipped silently if their node or cell is missing.
bool Guide::PlaceBlockTargets() {
  const GameScene* scene = engine().FindObjectOfType<GameScene>();
  const engine::Camera* camera = engine::Camera::main();
  if (scene == nullptr || camera == nullptr) {
    engine::LogError("Guide: the board's first tile cannot be highlighted without the board and its camera");
    return false;
  }
  engine::RectTransform* targets[] = {BlockTarget1, BlockTarget2, BlockTarget3};
  bool first = false;
  for (size_t i = 0; i < std::size(targets); ++i) {
    const int cell = kBlockTargetCells[i];
    // The cell is checked against the board's size before it is used as an index. Cell 5 needs a
    // board of at least six cells.
    if (targets[i] == nullptr || cell >= static_cast<int>(scene->tilePositions.size())) continue;
    const engine::Vec2 centre = scene->tilePositions[cell];
    const engine::Vec2 half{scene->blockWidth * 0.5f, scene->blockHeight * 0.5f};
    // Projects two opposite corners of the tile, so the camera's zoom is included in the size.
    // Corners at (100, 200) and (180, 120) give a size of 80 by 80 around (140, 160); the absolute
    // values keep the size positive whichever way the axes run.
    const engine::Vec2 a = camera->WorldToScreenPoint({centre.x - half.x, centre.y - half.y, 0});
    const engine::Vec2 b = camera->WorldToScreenPoint({centre.x + half.x, centre.y + half.y, 0});
    targets[i]->SetSize({std::abs(b.x - a.x), std::abs(b.y - a.y)});
    targets[i]->SetCanvasPosition((a + b) * 0.5f);
    if (i == 0) first = true;
  }
  if (!first) engine::LogError("Guide: the board has no cell " + std::to_string(kBlockTargetCell));
  return first;
}

// Copies the meter's rect to a target inside the overlay. The copy is made once per step, so it
// does not follow a meter that moves later.
bool Guide::PlaceEnergyTarget() {
  const engine::Node* canvas = engine().Find(kSceneCanvas);
  const engine::Node* bar = canvas != nullptr ? canvas->Find(kEnergyBar) : nullptr;
  const auto* rect = bar != nullptr ? bar->GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr || EnergyTarget == nullptr) {
    engine::LogError("Guide: no energy meter \"" + std::string(kEnergyBar) + "\" under \"" +
                     std::string(kSceneCanvas) + "\" to highlight");
    return false;
  }
  const engine::UiRect r = rect->Rect();
  EnergyTarget->SetSize({r.width, r.height});
  // Uses the middle of the meter's rect, not its pivot: a meter starting at x 40 and 200 wide puts
  // the target at x 140.
  EnergyTarget->SetCanvasPosition({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  EnergyTarget->node()->SetActive(true);
  return true;
}

}  // namespace candrel
