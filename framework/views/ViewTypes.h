#pragma once
// The names views are found by and the settings every dialog starts from. A view is added by an enum
// value, a view class registered under exactly that name, and a skin "Dialog/<name>" or
// "Panel/<name>" under the data folder.

#include <optional>
#include <string_view>

namespace candrel {

enum class PanelName { None = 0, PanelMain = 1, PanelLoading = 2 };

enum class DialogName {
  None = 0,
  DialogLottery = 1,
  DialogLoading = 2,
  DialogUpdate = 3,
  DialogGM = 4,
  DialogChallenge = 5,
  DialogGetPrize = 6,
  DialogEgg = 7,
  DialogTurntable = 8,
  DialogTask = 9,
  DialogRequest = 10,
  DialogRed = 11,
  DialogWithDraw = 12,
  DialogSetting = 13,
  DialogRedPig = 14,
  DialogNoNetwork = 15,
};
constexpr int kDialogNameCount = 16;

/// The value is the layer's base sorting order.
enum class LayerType { Panel = 50, Dialog = 200, Tips = 800, Notice = 1000 };
constexpr LayerType kLayerTypes[] = {LayerType::Panel, LayerType::Dialog, LayerType::Tips, LayerType::Notice};
/// The sorting layer every view canvas draws on (the UI's).
constexpr int kUiSortingLayer = 2;

/// None: a mask that swallows taps; Open: a mask whose tap closes the dialog; Close: no mask.
enum class DialogMaskSytle { None = 0, Open = 1, Close = 2 };

enum class DialogShowStyle {
  Normal = 0,
  NormalAlpha,
  CenterToBig,
  CenterToBigAlpha,
  SomeplaceToBig,
  SomeplaceToBigAlpha,
  CenterToBigRotate,
  CenterToBigRotateAlpha,
  FromTop,
  FromTopAlpha,
  FromDown,
  FromDownAlpha,
  FromLeft,
  FromLeftAlpha,
  FromRight,
  FromRightAlpha,
  FromTopRotate,
  FromTopRotateAlpha,
  FromDownRotate,
  FromDownRotateAlpha,
  FromLeftRotate,
  FromLeftRotateAlpha,
  FromRightRotate,
  FromRightRotateAlpha,
  Custom,
};
constexpr int kDialogShowStyleCount = 25;

std::string_view NameOf(PanelName name);
std::string_view NameOf(DialogName name);
std::string_view NameOf(LayerType type);
std::string_view NameOf(DialogShowStyle style);
/// The enum value named `text`; empty for any other text.
std::optional<PanelName> ParsePanelName(std::string_view text);
std::optional<DialogName> ParseDialogName(std::string_view text);
std::optional<DialogShowStyle> ParseDialogShowStyle(std::string_view text);

/// What a dialog starts with: its mask's opacity and style and the seconds of its show tweens.
struct DialogDefaults {
  float alpha = 0.7f;
  DialogMaskSytle maskStyle = DialogMaskSytle::None;
  float openDuration = 0.5f;
  /// The mask is fully transparent while the tutorial runs, so that its own highlight shows.
  bool clearDuringGuide = false;
};
/// The defaults of `name` (None gives the base defaults).
DialogDefaults DefaultsOf(DialogName name);

}  // namespace candrel
