#pragma once
// Every message name of the game. Each constant's value is its own name, which is what the bus and
// the logs see; the list macro keeps the two from drifting apart.

#include <array>
#include <string_view>

#define CANDREL_MSG_NAMES(X)    \
  X(MSG_ADD_SKILL_TO_STACK)     \
  X(MSG_ON_GAME_PLAY)           \
  X(MSG_ON_GAME_SHOWWIN)        \
  X(MSG_ON_GAME_WIN)            \
  X(MSG_ADD_AFLOAT_RED_PACKAGE) \
  X(MSG_SET_CURRENT_LEVEL)      \
  X(MSG_SHEEP_JUDGE_WIN)        \
  X(MSG_SHOW_SKILL_CARD)        \
  X(MSG_TURNTABLE_SUCCESS)      \
  X(MSG_GAME_INIT)              \
  X(MSG_GAME_RESTART)           \
  X(MSG_ENERGY_UI_INIT)         \
  X(MSG_ENERGY_UI_REFRESH)      \
  X(MSG_ENERGY_DONE)            \
  X(MSG_BACKGROUND_INIT)        \
  X(MSG_BACKGROUND_SWITCH)      \
  X(MSG_BLOCKBOARD_LOCK)        \
  X(MSG_MATCH_RED_BAG)          \
  X(MSG_GUIDE_SHOW)             \
  X(MSG_GUIDE_HIDE)             \
  X(MSG_GUIDE_MATCH_CLICK)      \
  X(MSG_GUIDE_DONE)             \
  X(MSG_REFRESH_HOME_NUM)       \
  X(MSG_REFRESH_HOME_MONEY)     \
  X(MSG_ADD_MONEY)              \
  X(MSG_ADD_PIG_PACKAGE)        \
  X(START_LOAD)                 \
  X(LOAD_NEXT_LEVEL)            \
  X(GO_MAIN)                    \
  X(DAY_CLEAR_0)                \
  X(DAY_CLEAR_21)               \
  X(GOTOTIME0)                  \
  X(INIT_DAILY_QUEST)           \
  X(MSG_WX_LOGIN)               \
  X(MSG_LOTTERY)                \
  X(MSG_NETWORK_RETRY)          \
  X(MSG_ADD_EX)

namespace candrel::MsgNameDefine {

#define CANDREL_MSG_NAME_CONSTANT(name) inline constexpr const char* name = #name;
CANDREL_MSG_NAMES(CANDREL_MSG_NAME_CONSTANT)
#undef CANDREL_MSG_NAME_CONSTANT

#define CANDREL_MSG_NAME_ENTRY(name) std::string_view(name),
/// Every name above, in declaration order.
inline constexpr std::array kAllMsgNames = {CANDREL_MSG_NAMES(CANDREL_MSG_NAME_ENTRY)};
#undef CANDREL_MSG_NAME_ENTRY

}  // namespace candrel::MsgNameDefine
