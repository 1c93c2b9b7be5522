/*
 * Turns raw values of the common configuration into usable answers: a tile colour, a role's level
 * list, a quest title, a wheel slot and the review flag. The parsing helpers build on each other,
 * from trimmed number to item to whole list, and are reached through ShowLevels. Bad input ends in
 * a fallback, a skipped item or slot 0 rather than an error. The level cache in CommRole is the
 * one piece of record state that changes here.
 */
#include "server/records/CommConfigBean.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

namespace candrel {

namespace {

constexpr int kFallbackPowerColour = 2;

// A range is expanded into the list, so a typo such as "1,2000000000" must not allocate gigabytes.
constexpr std::int64_t kMaxRangeLevels = 100000;

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int> ParseLevel(std::string_view text) {
  text = TrimBlanks(text);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The number must use up the whole text: "12x" leaves ptr short of end, and a value beyond int
  // sets ec.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Appends the levels of one item; false when the item does not parse.
bool AppendItem(std::string_view item, std::vector<int>& levels) {
  const std::size_t comma = item.find(',');
  if (comma == std::string_view::npos) {
    const std::optional<int> level = ParseLevel(item);
    if (!level) return false;
    levels.push_back(*level);
    return true;
  }
  const std::string_view rest = item.substr(comma + 1);
  if (rest.find(',') != std::string_view::npos) return false;
  const std::optional<int> a = ParseLevel(item.substr(0, comma));
  const std::optional<int> b = ParseLevel(rest);
  if (!a || !b) return false;
  const int low = std::min(*a, *b);
  const int high = std::max(*a, *b);
  if (low == high) return true;  // equal ends add nothing, by the document's convention
  if (static_cast<std::int64_t>(high) - low + 1 > kMaxRangeLevels) return false;
  // The counter is 64-bit because an int one would overflow on the last ++ when high is INT_MAX.
  for (std::int64_t level = low; level <= high; ++level) levels.push_back(static_cast<int>(level));
  return true;
}

std::vector<int> ParseShowLevels(std::string_view text, std::string_view roleName) {
  std::vector<int> levels;
  while (true) {
    const std::size_t bar = text.find('|');
    // Without a further bar, substr takes the rest of the text. Blank items pass silently, so
    // "1||5,3" gives 1, 3, 4, 5.
    const std::string_view item = TrimBlanks(text.substr(0, bar));
    if (!item.empty() && !AppendItem(item, levels)) {
      engine::LogWarning("CommRole \"" + std::string(roleName) + "\": show_levels item \"" +
                         std::string(item) + "\" skipped");
    }
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  return levels;
}

}  // namespace

int CommBlast_Section::PowerPieceColour(std::size_t idx) const {
  if (power_piece_order.empty()) return kFallbackPowerColour;
  const int colour = power_piece_order[idx % power_piece_order.size()];
  return colour >= 1 && colour <= 5 ? colour : kFallbackPowerColour;
}

const std::vector<int>& CommRole::ShowLevels() const {
  // An engaged but empty list counts as parsed, so bad items are logged once, and later edits to
  // show_levels go unseen.
  if (!mShowLevels) mShowLevels = ParseShowLevels(show_levels, name);
  return *mShowLevels;
}

std::string Daily_Quest::Title() const {
  static constexpr std::string_view kPlaceholder = "{x}";
  const std::string goal = " " + std::to_string(maxValue) + " ";
  std::string title;
  std::string_view rest = name;
  for (std::size_t at = rest.find(kPlaceholder); at != std::string_view::npos; at = rest.find(kPlaceholder)) {
    title.append(rest.substr(0, at)).append(goal);
    // Searching resumes after the placeholder, so inserted text is never rescanned; "Win{x}games"
    // with maxValue 5 becomes "Win 5 games".
    rest.remove_prefix(at + kPlaceholder.size());
  }
  title.append(rest);
  return title;
}

std::size_t TurnTableWeight::SlotForDraw(int draw) const {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i].weight;
    // Weights 20, 30, 50 send draws 0..19 to slot 0, 20..49 to slot 1 and 50..99 to slot 2.
    if (sum > draw) return i;
  }
  return 0;
}

bool CommConfigBean::IsIosReview(int versionCode) const {
  if (!GameUpdate) return true;
  const std::vector<int>& codes = GameUpdate->ios_review;
  return std::find(codes.begin(), codes.end(), versionCode) != codes.end();
}

}  // namespace candrel
