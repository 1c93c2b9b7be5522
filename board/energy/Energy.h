#pragma once
// The energy meter on screen: the leading colour's units over the threshold, its fill picture and
// its colour badge. Between firings it previews the next colour of the remote `power_piece_order`.

#include <string>

#include "engine/core/Component.h"
#include "framework/bus/MsgDispatcher.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace candrel {

class EnergyAnim;

class Energy : public engine::Component, public MsgAutoCancel {
  ENGINE_COMPONENT(Energy)
 public:
  /// Units that fill the meter while the tutorial runs.
  static constexpr int GUIDE_MAX_VALUE = 3;

  EnergyAnim* slider = nullptr;
  engine::Text* text = nullptr;
  engine::Image* foreground = nullptr;
  /// Position in `power_piece_order` of the colour the next set-up previews.
  int idx = 0;

  /// "MSG_ENERGY_UI_INIT": an empty meter previewing the next colour of the order.
  void Init(const ParamList& args);
  /// "MSG_ENERGY_UI_REFRESH": the leading colour and its units; nothing changes while none are held.
  void Refresh(const ParamList& args);
  /// "MSG_GUIDE_DONE": the same set-up as Init, with the threshold after the tutorial.
  void GuideDone(const ParamList& args);

  /// Settings "slider", "text", "foreground": paths of the parts below the meter's node.
  bool Configure(const engine::JsonValue& settings, std::string& error) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetUp();
  void Show(int units, int threshold, int pieceColour);

  std::string sliderPath_ = "Slider";
  std::string textPath_ = "Text";
  std::string foregroundPath_ = "Foreground";
};

}  // namespace candrel
