/*
 * Maps the view enums to their text names and back, and holds the settings each dialog starts
 * from. The tables are read by position: an enum value cast to an index picks its entry, and
 * parsing searches the same name table and casts the index back. Table order must therefore follow
 * enum order, and a new dialog needs an entry in both dialog tables.
 */
#include "framework/views/ViewTypes.h"

#include <array>

namespace candrel {
namespace {

// One entry too many fails to compile, but one too few leaves an empty name at the end, which
// empty text would then match.
constexpr std::array<std::string_view, kDialogNameCount> kDialogNames = {
    "None",           "DialogLottery", "DialogLoading",
    "DialogUpdate",   "DialogGM",      "DialogChallenge",
    "DialogGetPrize", "DialogEgg",     "DialogTurntable",
    "DialogTask",     "DialogRequest", "DialogRed",
    "DialogWithDraw", "DialogSetting", "DialogRedPig",
    "DialogNoNetwork"};

constexpr std::array<std::string_view, 3> kPanelNames = {"None", "PanelMain", "PanelLoading"};

// The enum numbers only its first value, so position counts: CenterToBigRotate is 6, the third
// entry of the second row.
constexpr std::array<std::string_view, kDialogShowStyleCount> kStyleNames = {
    "Normal",         "NormalAlpha",         "CenterToBig",       "CenterToBigAlpha",
    "SomeplaceToBig", "SomeplaceToBigAlpha", "CenterToBigRotate", "CenterToBigRotateAlpha",
    "FromTop",        "FromTopAlpha",        "FromDown",          "FromDownAlpha",
    "FromLeft",       "FromLeftAlpha",       "FromRight",         "FromRightAlpha",
    "FromTopRotate",  "FromTopRotateAlpha",  "FromDownRotate",    "FromDownRotateAlpha",
    "FromLeftRotate", "FromLeftRotateAlpha", "FromRightRotate",   "FromRightRotateAlpha",
    "Custom"};

// Mask opacity, mask style, open duration and the tutorial rule of every dialog, by value.
constexpr std::array<DialogDefaults, kDialogNameCount> kDefaults = {{
    {0.7f, DialogMaskSytle::None, 0.2f, false},   // None: the base defaults
    {0.8f, DialogMaskSytle::None, 0.5f, false},   // DialogLottery
    {0.0f, DialogMaskSytle::None, 0.5f, false},   // DialogLoading: invisible, still blocks taps
    {0.8f, DialogMaskSytle::None, 0.2f, false},   // DialogUpdate
    {0.0f, DialogMaskSytle::Close, 0.5f, false},  // DialogGM: no mask
    {0.8f, DialogMaskSytle::None, 0.5f, false},   // DialogChallenge
    {0.7f, DialogMaskSytle::None, 0.5f, false},   // DialogGetPrize
    {0.7f, DialogMaskSytle::None, 0.5f, true},    // DialogEgg
    {0.7f, DialogMaskSytle::None, 0.5f, true},    // DialogTurntable
    {0.8f, DialogMaskSytle::None, 0.5f, false},   // DialogTask
    {0.7f, DialogMaskSytle::None, 0.5f, true},    // DialogRequest
    {0.7f, DialogMaskSytle::None, 0.5f, false},   // DialogRed
    {0.7f, DialogMaskSytle::None, 0.5f, true},    // DialogWithDraw
    {0.7f, DialogMaskSytle::None, 0.5f, true},    // DialogSetting
    {0.7f, DialogMaskSytle::None, 0.5f, true},    // DialogRedPig
    {0.8f, DialogMaskSytle::None, 0.5f, false},   // DialogNoNetwork
}};

// Matches the whole text, case included, and turns the index of the hit into the enum: "DialogEgg"
// sits at 7, which is DialogName::DialogEgg. "None" is a hit too and gives value 0, not an empty
// result.
template <class E, size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view text) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view NameOf(PanelName name) {
  // A negative value becomes a huge size_t, so the one upper check catches it too.
  const auto i = static_cast<size_t>(name);
  return i < kPanelNames.size() ? kPanelNames[i] : std::string_view("?");
}

std::string_view NameOf(DialogName name) {
  const auto i = static_cast<size_t>(name);
  return i < kDialogNames.size() ? kDialogNames[i] : std::string_view("?");
}

// Layer values are sorting orders, not positions, so a switch stands in for a table; a value
// between layers, such as 201, gives "?".
std::string_view NameOf(LayerType type) {
  switch (type) {
    case LayerType::Panel:
      return "Panel";
    case LayerType::Dialog:
      return "Dialog";
    case LayerType::Tips:
      return "Tips";
    case LayerType::Notice:
      return "Notice";
  }
  return "?";
}

std::string_view NameOf(DialogShowStyle style) {
  const auto i = static_cast<size_t>(style);
  return i < kStyleNames.size() ? kStyleNames[i] : std::string_view("?");
}

std::optional<PanelName> ParsePanelName(std::string_view text) {
  return Parse<PanelName>(kPanelNames, text);
}

std::optional<DialogName> ParseDialogName(std::string_view text) {
  return Parse<DialogName>(kDialogNames, text);
}

std::optional<DialogShowStyle> ParseDialogShowStyle(std::string_view text) {
  return Parse<DialogShowStyle>(kStyleNames, text);
}

DialogDefaults DefaultsOf(DialogName name) {
  const auto i = static_cast<size_t>(name);
  // A value outside the table gets the None row: opacity 0.7, a mask that swallows taps, 0.2
  // seconds.
  return i < kDefaults.size() ? kDefaults[i] : kDefaults[0];
}

}  // namespace candrel
