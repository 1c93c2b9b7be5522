// The dialog manager over a scene with a root canvas: the life cycle, the masks and their taps, the
// layer orders, the show styles in fixed steps, and unknown names.

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkRegistry.h"
#include "framework/views/DialogBase.h"
#include "framework/views/DialogMgr.h"
#include "framework/views/DialogShowStyle.h"
#include "framework/views/LayerMgr.h"
#include "framework/views/PanelMgr.h"
#include "support/FrameworkFixture.h"

namespace {

using candrel::DialogMgr;
using candrel::DialogName;
using candrel::DialogShowStyle;

/// Counts its hooks. Registered under three dialog names so that dialogs can stack.
template <DialogName N>
class Probe : public candrel::DialogBase {
 public:
  // One set of counters per dialog name. Being static, they outlive the view and can be read after
  // it is destroyed, but they also carry over from test to test and must be zeroed.
  static inline int inits = 0, initOnce = 0, hideDone = 0, showed = 0;
  std::string_view TypeName() const override { return candrel::NameOf(N); }
  // Copies the whole probe. A class derived from this one has to override it again, or its clone
  // would be a plain Probe.
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Probe>(*this); }
  engine::ComponentClass* ExactComponentClass() override { return nullptr; }
  uint8_t FrameHooks() const override { return 0; }
  void OnInit(const candrel::ViewArgs& args) override {
    DialogBase::OnInit(args);
    ++inits;
  }
  void OnShowed() override { ++showed; }
  void OnHideDone() override { ++hideDone; }

 protected:
  // Counted apart from OnInit: this one is expected once per view, while OnInit runs at every
  // show.
  void OnInitFront() override {
    DialogBase::OnInitFront();
    SetType(N);
    ++initOnce;
  }
};
using A = Probe<DialogName::DialogUpdate>;  // mask 0.8, style None
using B = Probe<DialogName::DialogGetPrize>;
using C = Probe<DialogName::DialogTask>;

class DialogMgrTest : public frameworktest::FrameworkTest {
 protected:
  // Sets up what showing a dialog looks up by name: a skin file, the mask prefab, and a view class
  // registered under the dialog's name. A dialog lacking its class is an error case tested further
  // down.
  DialogMgrTest() {
    WriteData("Dialog/DialogUpdate.json", Skin("DialogUpdate"));
    WriteData("Dialog/DialogGetPrize.json", Skin("DialogGetPrize"));
    WriteData("Dialog/DialogTask.json", Skin("DialogTask"));
    WriteData("Prefab/DialogMask.json",
              R"({"name": "DialogMask", "components": [{"$type": "Canvas"}, {"$type": "RectTransform"},
                  {"$type": "Image"}]})");
    candrel::RegisterFrameworkComponents(engine.components());
    engine.components().Register("DialogUpdate", [] { return std::make_unique<A>(); });
    engine.components().Register("DialogGetPrize", [] { return std::make_unique<B>(); });
    engine.components().Register("DialogTask", [] { return std::make_unique<C>(); });
    engine::Node* canvas = engine.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    // Only the counters the tests read are zeroed; those of C are not used.
    A::inits = A::initOnce = A::hideDone = A::showed = 0;
    B::inits = B::initOnce = B::hideDone = B::showed = 0;
    engine.Tick(0);
  }
  // The panel is smaller than the screen on purpose. A tap at {20, 20} misses it and reaches the
  // mask, while one at {540, 960} hits it.
  static std::string Skin(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"$type": "RectTransform"}], "children": [
      {"name": "Panel", "components": [{"$type": "RectTransform", "sizeDelta": [600, 400]},
       {"$type": "Image", "color": "#FFFFFF"}]}]})";
  }
  static int Order(candrel::DialogBase* d) { return d->node()->GetComponent<engine::Canvas>()->sortingOrder; }
  static engine::Node* Mask(candrel::DialogBase* d) { return d->node()->Find("DialogMask"); }
  DialogMgr& mgr = DialogMgr::Instance();
};

TEST_F(DialogMgrTest, ReopeningAnOpenDialogRerunsItsSetUpWithoutASecondCopyOrMask) {
  candrel::DialogBase* a = mgr.ShowDialog(DialogName::DialogUpdate);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(mgr.IsShowDialog());
  EXPECT_TRUE(mgr.IsShowDialog("DialogUpdate")) << "the board's question by name";
  EXPECT_EQ(A::showed, 1) << "Normal shows in the same step";
  EXPECT_EQ(a->node()->parent()->name(), "Dialog");
  EXPECT_EQ(a->node()->parent()->parent(), engine.Find("Canvas"));
  EXPECT_EQ(a->skin->GetSiblingIndex(), static_cast<int>(a->node()->childCount()) - 1) << "skin above mask";
  EXPECT_FLOAT_EQ(Mask(a)->GetComponent<engine::Image>()->color.a, 0.8f);
  // A second show returns the same view, so pointers held by callers stay good.
  EXPECT_EQ(mgr.ShowDialog(DialogName::DialogUpdate), a);
  // Two shows give two runs of OnInit but one of OnInitFront.
  EXPECT_EQ(A::inits, 2);
  EXPECT_EQ(A::initOnce, 1) << "Init runs once per view";
  int masks = 0;
  for (size_t i = 0; i < a->node()->childCount(); ++i)
    masks += a->node()->GetChild(i)->name() == "DialogMask";
  EXPECT_EQ(masks, 1);
  // The list of open dialogs must not gain a second entry for the same dialog either.
  EXPECT_EQ(mgr.dialogsDethList().size(), 1u);
}

TEST_F(DialogMgrTest, StackedDialogsSortTenApartAndTheMaskJustBelowItsDialog) {
  candrel::DialogBase* a = mgr.ShowDialog(DialogName::DialogUpdate);
  candrel::DialogBase* b = mgr.ShowDialog(DialogName::DialogGetPrize);
  EXPECT_EQ(Order(a), 200);
  EXPECT_GE(Order(b), Order(a) + 10);
  // One below its own dialog and still above the dialog underneath, whose order is at least ten
  // lower. The mask therefore covers A but not B.
  EXPECT_EQ(Mask(b)->GetComponent<engine::Canvas>()->sortingOrder, Order(b) - 1);
  EXPECT_TRUE(mgr.CheckDialog(DialogName::DialogGetPrize));
  // CheckDialog asks whether the dialog is the one shown last, which is narrower than
  // IsShowDialog.
  EXPECT_FALSE(mgr.CheckDialog(DialogName::DialogUpdate)) << "open, but another was shown after it";
  // Saved now because hiding B destroys it, and the pointer may not be read after that.
  const int bOrder = Order(b);
  mgr.HideDialog(DialogName::DialogGetPrize);
  candrel::DialogBase* c = mgr.ShowDialog(DialogName::DialogTask);
  EXPECT_EQ(Order(c), bOrder) << "C takes the order B had";
  // A topmost tap lands on C's panel, not on A's.
  const engine::UiHit hit = engine.eventSystem().Raycast({540, 960});
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit.node->IsChildOf(c->node()));
  mgr.DestroyDialog(DialogName::DialogGetPrize);  // not open: must not unbalance the order
  mgr.HideDialog(DialogName::DialogTask);
  mgr.HideDialog(DialogName::DialogUpdate);
  EXPECT_FALSE(mgr.IsShowDialog());
  // Back at zero only if every order taken by a show was given back exactly once; the stray
  // DestroyDialog above would otherwise leave it off.
  EXPECT_EQ(candrel::LayerMgr::GetInstance()->lastSortingOrder(), 0);
}

TEST_F(DialogMgrTest, AnOpenMaskClosesItsDialogOnATapAndAPlainMaskSwallowsIt) {
  candrel::DialogBase* a = mgr.ShowDialog(DialogName::DialogUpdate);
  // Press and release are queued together at one point outside the panel, so the single tick below
  // handles a complete tap.
  engine.input().Push({engine::PointerPhase::Down, {20, 20}, 0});
  engine.input().Push({engine::PointerPhase::Up, {20, 20}, 0});
  engine.Tick(1.0f / 60);
  EXPECT_TRUE(mgr.IsShowDialog(DialogName::DialogUpdate)) << "mask style None: the tap does nothing";
  mgr.HideDialog(DialogName::DialogUpdate);
  engine.Tick(1.0f / 60);
  (void)a;
  // The same dialog with mask style Open.
  candrel::DialogBase* b = mgr.ShowDialog(DialogName::DialogGetPrize);
  ASSERT_NE(b, nullptr);
  // The mask style is read when the mask is made: remake the dialog with Open.
  mgr.HideDialog(DialogName::DialogGetPrize);
  engine.Tick(1.0f / 60);
  engine.components().Register("DialogTurntable", [] {
    auto d = std::make_unique<Probe<DialogName::DialogTurntable>>();
    return d;
  });
  WriteData("Dialog/DialogTurntable.json", Skin("DialogTurntable"));
  struct OpenMask : Probe<DialogName::DialogEgg> {
    void OnInitFront() override {
      Probe::OnInitFront();
      // Set after the base set-up and inside OnInitFront, early enough for the mask, which reads
      // the style when it is made.
      dialogMaskStyle = candrel::DialogMaskSytle::Open;
    }
    // The inherited version would build a Probe from this object and drop the override above,
    // leaving the mask without its Open style.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<OpenMask>(*this); }
  };
  engine.components().Register("DialogEgg", [] { return std::make_unique<OpenMask>(); });
  WriteData("Dialog/DialogEgg.json", Skin("DialogEgg"));
  ASSERT_NE(mgr.ShowDialog(DialogName::DialogEgg), nullptr);
  engine.input().Push({engine::PointerPhase::Down, {20, 20}, 0});
  engine.input().Push({engine::PointerPhase::Up, {20, 20}, 0});
  engine.Tick(1.0f / 60);
  EXPECT_FALSE(mgr.IsShowDialog(DialogName::DialogEgg)) << "a tap on an Open mask closes the dialog";
}

TEST_F(DialogMgrTest, UnknownNamesAreClearErrorsAndOpenNothing) {
  EXPECT_EQ(mgr.ShowDialog("DialogNope"), nullptr);
  EXPECT_TRUE(logs.Contains("\"DialogNope\" is not a dialog name"));
  // A valid dialog name for which the fixture registers no class, so the failure comes one step
  // later than for the unknown text above.
  EXPECT_EQ(mgr.ShowDialog(DialogName::DialogLottery), nullptr);
  EXPECT_TRUE(logs.Contains("no dialog view class is registered as DialogLottery"));
  // A number cast to the enum without a matching enumerator must also end in null.
  EXPECT_EQ(mgr.ShowDialog(static_cast<DialogName>(99)), nullptr);
  EXPECT_FALSE(mgr.IsShowDialog());
  // Hiding a dialog that is not open only logs.
  mgr.HideDialog(DialogName::DialogRed);
  EXPECT_TRUE(logs.Contains("关闭的 DialogRed 面板不存在!"));
  // Gives any node queued for destruction its frame to go before the search below.
  engine.Tick(0);
  EXPECT_EQ(engine.Find("DialogLottery"), nullptr) << "no node is left behind";
}

TEST_F(DialogMgrTest, ADialogDestroyedWithItsSceneIsNoLongerShown) {
  mgr.ShowDialog(DialogName::DialogUpdate);
  // Takes the dialog's node away without HideDialog, so the manager has to notice the loss by
  // itself.
  engine.UnloadScene();
  engine.Tick(0);
  EXPECT_FALSE(mgr.IsShowDialog());
  // The canvas went with the old scene. The dialog still opens, and the log mentions the missing
  // Canvas.
  EXPECT_NE(mgr.ShowDialog(DialogName::DialogUpdate), nullptr)
      << "nor is a new scene without a canvas a crash";
  EXPECT_TRUE(logs.Contains("Canvas"));
}

// Every show style, in fixed steps: the start state, moving at half time, the end state, and the
// closing animation played backwards whose end destroys the dialog exactly once.
TEST_F(DialogMgrTest, EveryShowStyleOpensAndClosesInFixedSteps) {
  // Casts each index to a style, so the enumerators must run from 0 without gaps for all of them
  // to be covered.
  for (int s = 0; s < candrel::kDialogShowStyleCount; ++s) {
    const auto style = static_cast<DialogShowStyle>(s);
    SCOPED_TRACE(std::string(candrel::NameOf(style)));
    const candrel::ShowStyleTweens t = candrel::TweensOf(style);
    // A style with none of these tweens opens and closes within the call, so the timed checks
    // below are skipped for it.
    const bool animated = t.move || t.scale || t.rotate || t.fade;
    A::hideDone = A::showed = 0;
    candrel::DialogBase* a = mgr.ShowDialog(DialogName::DialogUpdate);
    ASSERT_NE(a, nullptr);
    engine::Handle<candrel::DialogBase> handle(a);
    // The style belongs to the view, which exists only after a first show. It is therefore shown
    // once, given its style and duration, and shown again to play the animation under test.
    a->dialogShowStyle = style;
    a->OpenDuration = 0.5f;
    // The first show has already counted one OnShowed; clearing it leaves just the animated one.
    A::showed = 0;
    mgr.ShowDialog(DialogName::DialogUpdate);
    engine::Node* skin = a->skin;
    if (animated) {
      EXPECT_EQ(A::showed, 0);
      if (t.scale) {
        EXPECT_FLOAT_EQ(skin->localScale().x, 0);
      }
      // Comparing the sum of x and y checks horizontal and vertical starts with one line. A random
      // start has no value known in advance.
      if (t.move && !t.randomStart) {
        EXPECT_FLOAT_EQ(skin->localPosition().x + skin->localPosition().y, t.from.x + t.from.y);
      }
      // Half of the 0.5 s duration. The scale is expected between 0.3 and 0.7, around the middle,
      // without demanding an exact value.
      engine.RunFor(0.25);
      if (t.scale) {
        EXPECT_GT(skin->localScale().x, 0.3f);
      }
      if (t.scale) {
        EXPECT_LT(skin->localScale().x, 0.7f);
      }
      if (t.rotate) {
        EXPECT_NE(skin->localEulerAngles().z, 0);
      }
      if (t.fade) {
        EXPECT_GT(skin->GetComponent<engine::CanvasGroup>()->alpha(), 0);
      }
      if (t.fade) {
        EXPECT_LT(skin->GetComponent<engine::CanvasGroup>()->alpha(), 1);
      }
      // Brings the total to 0.55 s, just past the end of the opening.
      engine.RunFor(0.3);
    }
    EXPECT_EQ(A::showed, 1);
    EXPECT_NEAR(skin->localPosition().x, 0, 1e-3);
    EXPECT_NEAR(skin->localPosition().y, 0, 1e-3);
    EXPECT_FLOAT_EQ(skin->localScale().x, 1);
    if (t.fade) {
      EXPECT_FLOAT_EQ(skin->GetComponent<engine::CanvasGroup>()->alpha(), 1);
    }
    mgr.HideDialog(DialogName::DialogUpdate);
    if (animated) {
      engine.RunFor(0.25);
      EXPECT_TRUE(mgr.IsShowDialog(DialogName::DialogUpdate)) << "closing plays first";
      if (t.scale) {
        EXPECT_LT(skin->localScale().x, 0.7f);
      }
      // The first closing is half done here. The 0.6 s that follow are enough for a full 0.5 s
      // after the restart, and hideDone must still end at 1.
      mgr.HideDialog(DialogName::DialogUpdate);  // closing again restarts, its end still comes once
      engine.RunFor(0.6);
    }
    EXPECT_FALSE(mgr.IsShowDialog(DialogName::DialogUpdate));
    EXPECT_EQ(A::hideDone, 1);
    // The node is freed at the end of a frame, so the handle empties only after this tick. It also
    // leaves nothing of this dialog for the next style.
    engine.Tick(1.0f / 60);
    EXPECT_FALSE(handle) << "the node is freed";
  }
  EXPECT_EQ(candrel::LayerMgr::GetInstance()->lastSortingOrder(), 0);
}

TEST_F(DialogMgrTest, OpeningADialogWhileItClosesKeepsItAndDropsTheClosingEnd) {
  candrel::DialogBase* a = mgr.ShowDialog(DialogName::DialogUpdate);
  // Set after the opening, so that the hide below has an animation to play and does not finish at
  // once.
  a->dialogShowStyle = DialogShowStyle::CenterToBig;
  mgr.HideDialog(DialogName::DialogUpdate);
  engine.RunFor(0.1);
  // Reopens while the closing is still running.
  mgr.ShowDialog(DialogName::DialogUpdate);
  engine.RunFor(1.0);
  EXPECT_TRUE(mgr.IsShowDialog(DialogName::DialogUpdate));
  // The second that has passed is ample time for the abandoned closing to report its end, so zero
  // means it was really dropped.
  EXPECT_EQ(A::hideDone, 0);
  EXPECT_EQ(mgr.dialogsDethList().size(), 1u);
  // The interrupted closing had begun to shrink the skin; reopening must bring it back to full
  // size.
  EXPECT_FLOAT_EQ(a->skin->localScale().x, 1);
}

}  // namespace
