/*
 * Drives the on-screen meter from the energy counts and the remote colour order. Init and
 * GuideDone both run SetUp, which empties the meter, previews a colour and advances the order;
 * Refresh replaces the preview with the held colour and its units. Both paths configure the slider
 * first and then write the text and badge through Show.
 */
#include "board/energy/Energy.h"

#include <algorithm>

#include "board/energy/EnergyAnim.h"
#include "board/energy/EnergyMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Json.h"
#include "engine/data/Settings.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Image.h"
#include "framework/bus/MsgNameDefine.h"
#include "game/GameMgr.h"

namespace candrel {
namespace {

// The colour previewed when the board settings are missing (as for an unknown order entry).
constexpr int kFallbackPieceColour = 2;

}  // namespace

bool Energy::Configure(const engine::JsonValue& settings, std::string& error) {
  using engine::settings::String;
  return String(settings, "slider", sliderPath_, error) && String(settings, "text", textPath_, error) &&
         String(settings, "foreground", foregroundPath_, error);
}

void Energy::Awake() {
  const auto find = [this](const std::string& path) -> engine::Node* {
    engine::Node* n = node()->Find(path);
    if (n == nullptr) engine::LogError("Energy: no node at '" + path + "'");
    return n;
  };
  engine::Node* s = find(sliderPath_);
  engine::Node* t = find(textPath_);
  engine::Node* f = find(foregroundPath_);
  slider = s != nullptr ? s->GetComponent<EnergyAnim>() : nullptr;
  text = t != nullptr ? t->GetComponent<engine::Text>() : nullptr;
  foreground = f != nullptr ? f->GetComponent<engine::Image>() : nullptr;
  // Logged only when the node exists, because find has already reported a missing one.
  if (s != nullptr && slider == nullptr) engine::LogError("Energy: '" + sliderPath_ + "' has no EnergyAnim");
}

void Energy::Start() {
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ENERGY_UI_INIT, &Energy::Init);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_ENERGY_UI_REFRESH, &Energy::Refresh);
  MsgDispatcher::RegisterMsg(this, MsgNameDefine::MSG_GUIDE_DONE, &Energy::GuideDone);
}

void Energy::Init(const ParamList&) {
  SetUp();
}

void Energy::GuideDone(const ParamList&) {
  SetUp();
}

void Energy::SetUp() {
  const CommBlast_Section* blast = GameMgr::Instance().BlastSection();
  if (blast == nullptr) engine::LogError("Energy: the remote board settings have not arrived");
  // Colours in the order count from 1, as the badge pictures do, while BlockType counts from 0.
  // Piece 2 therefore becomes BlockType value 1 below, and Refresh adds the 1 back for the badge.
  const int piece =
      blast != nullptr ? blast->PowerPieceColour(static_cast<size_t>(idx)) : kFallbackPieceColour;
  const int threshold = EnergyMgr::Instance().Threshold();
  if (slider != nullptr) {
    // The order of these calls matters: SetValue clamps to the current maximum and starts drawing
    // in the current colour, so both must be in place before it.
    slider->SetBlockType(static_cast<BlockType>(piece - 1));
    slider->SetMaxValue(threshold);
    slider->SetValue(0);
  }
  Show(0, threshold, piece);
  const size_t count = blast != nullptr ? blast->power_piece_order.size() : 0;
  // Advanced after use, so the next set-up previews the following colour: with three entries idx
  // runs 0, 1, 2, 0. An empty or missing order resets it to 0 and avoids a remainder by zero.
  idx = count > 0 ? static_cast<int>((static_cast<size_t>(idx) + 1) % count) : 0;
}

void Energy::Refresh(const ParamList&) {
  EnergyMgr& energy = EnergyMgr::Instance();
  // With nothing held, returning here leaves the preview from SetUp on screen.
  if (!energy.HasUnits()) return;
  const BlockType colour = energy.GetBlockType();
  const int threshold = energy.Threshold();
  // Capped so that surplus units read as full: 35 units against a threshold of 30 show "30/30".
  const int units = std::min(energy.Units(colour), threshold);
  if (slider != nullptr) {
    slider->SetBlockType(colour);
    slider->SetMaxValue(threshold);
    slider->SetValue(units);
  }
  Show(units, threshold, static_cast<int>(colour) + 1);
}

void Energy::Show(int units, int threshold, int pieceColour) {
  // Written in place: shown after every move, the texts keep their buffers.
  if (text != nullptr) engine::StringFormatTo(text->text, "{0}/{1}", units, threshold);
  if (foreground != nullptr)
    engine::StringFormatTo(foreground->sprite, "Sprites/Energy/img_energy_foreground_{0}", pieceColour);
}

}  // namespace candrel
