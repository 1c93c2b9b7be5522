/*
 * Drives a toast through its whole life by running the board world forward: adding a tip puts a
 * labelled copy at y 350 under the canvas's Tips layer, then it rises, fades and removes itself,
 * with later checks relying on the time earlier steps used up.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/views/LayerMgr.h"
#include "framework/views/LogicTips.h"
#include "support/BoardWorld.h"

namespace {

TEST(Toast, ATipRisesFadesAndGoesAwayWithALabelAsWideAsItsText) {
  testsupport::BoardWorld w;
  candrel::LogicTips::AddTips("当前不可继续消除，棋盘重置。");
  engine::Node* layer = candrel::LayerMgr::GetInstance()->Layer(candrel::LayerType::Tips);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->name(), "Tips");
  EXPECT_EQ(layer->parent(), w.engine().Find("Canvas")) << "the toast layer hangs under the root canvas";
  ASSERT_EQ(layer->childCount(), 1u);
  engine::Node* toast = layer->GetChild(0);
  EXPECT_EQ(toast->name(), "Tips") << "the copy's name has no \"(Clone)\"";
  const auto* label = toast->Find("Label")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "当前不可继续消除，棋盘重置。");
  const float measured = w.engine().textMeasurer().Width(label->text, label->fontSize);
  EXPECT_FLOAT_EQ(toast->Find("Label")->GetComponent<engine::RectTransform>()->size().x, measured);
  auto* rect = toast->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 350);
  w.RunFor(1.0);
  EXPECT_GT(rect->anchoredPosition().y, 350) << "it rises";
  EXPECT_FLOAT_EQ(toast->GetComponent<engine::CanvasGroup>()->alpha(), 1);
  w.RunFor(0.5);
  EXPECT_LT(toast->GetComponent<engine::CanvasGroup>()->alpha(), 1) << "then fades";
  candrel::LogicTips::AddTips("second");  // toasts are not queued
  EXPECT_EQ(layer->childCount(), 2u);
  // The first toast is now 1.8 s old (1.0 + 0.5 + 0.3) and the second 0.3 s, so the one child left
  // is the second. A removal later than 1.8 s would leave two.
  w.RunFor(0.3);
  EXPECT_EQ(layer->childCount(), 1u) << "the first one removed itself";
}

}  // namespace
