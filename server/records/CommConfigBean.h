#pragma once
// The common remote configuration ("commonconfig"): board pacing, battle, red packets and the side
// games. Field names are the document's keys. Sections and nested records are pointers so that a
// missing section reads as null: none has a client-side default.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Decimal.h"
#include "engine/data/JsonRecord.h"

namespace candrel {

/// "percent" ratios: an integer 0..100 against a uniform draw 0..99; the event happens below it.
inline bool PercentHit(int percent, int draw) {
  return draw < percent;
}
/// The board's decimal ratios, where the event happens when the draw is at most the ratio.
inline bool PercentHitAtMost(const engine::Decimal& percent, int draw) {
  return engine::Decimal(draw) <= percent;
}

/// Group sizes that create boosters.
struct Special {
  int rocket = 0;
  int bomb = 0;
  int disco_ball = 0;
};
ENGINE_JSON_RECORD(Special, rocket, bomb, disco_ball)

struct CommBlast_Section {
  std::string des;
  int tip_delay = 0;
  std::vector<int> bee_ticket;  // not read
  int piece_change_times = 0;
  engine::Decimal change_redpack_ratio;
  engine::Decimal redpack_rv_ration;  // not read
  engine::Decimal chest_rv_ration;    // not read
  int limit_change_pieces = 0;
  std::shared_ptr<Special> special_generate;
  std::vector<int> blast_redpack;
  engine::Decimal blast_redpack_ratio;
  std::vector<int> blast_inter;
  engine::Decimal blast_inter_ratio;
  std::vector<int> power_piece_order;

  /// The tile colour (1..5) the energy bar asks for at position `idx` of the order, which repeats after
  /// its last entry. Out-of-range values, and an empty order, ask for colour 2.
  int PowerPieceColour(std::size_t idx) const;
};
ENGINE_JSON_RECORD(CommBlast_Section, des, tip_delay, bee_ticket, piece_change_times, change_redpack_ratio,
                   redpack_rv_ration, chest_rv_ration, limit_change_pieces, special_generate, blast_redpack,
                   blast_redpack_ratio, blast_inter, blast_inter_ratio, power_piece_order)

/// A hero or enemy as the server tunes it; matched to the enemy table by `name`.
struct CommRole {
  std::string show_levels;
  std::string name;
  int total_blood = 0;
  std::vector<int> attack_blood;

  /// Levels of `show_levels`: "|"-separated items, each a level or an inclusive "a,b" range in either
  /// order. A range whose ends are equal adds nothing; items that do not parse are skipped (and
  /// logged). Parsed on first use and kept.
  const std::vector<int>& ShowLevels() const;

  /// Cache of ShowLevels(); not part of the document.
  mutable std::optional<std::vector<int>> mShowLevels;
};
ENGINE_JSON_RECORD(CommRole, show_levels, name, total_blood, attack_blood)

struct CommPK_Section {
  std::string des;
  bool is_enemy_loop_show = false;
  int pieces_for_pk = 0;
  std::vector<std::string> pk_bkgs;  // "scene|frame" picture pairs
  int bkg_change_delta = 0;
  int float_redpack = 0;
  std::vector<CommRole> heros;
  std::vector<CommRole> enemies;
};
ENGINE_JSON_RECORD(CommPK_Section, des, is_enemy_loop_show, pieces_for_pk, pk_bkgs, bkg_change_delta,
                   float_redpack, heros, enemies)

/// Not read.
struct RedpackType {
  std::string type;
  std::vector<std::string> name;
};
ENGINE_JSON_RECORD(RedpackType, type, name)

struct CommRedpack_Section {
  std::string des;
  int inter_ad_ratio = 0;
  int banner_ad_ratio = 0;
  int native_ad_ratio = 0;
  int inter_ad_ratio_getreward = 0;
  std::vector<RedpackType> redpack_type;  // not read
  std::vector<int> super;                 // not read
  std::vector<int> big;                   // not read
  std::vector<int> normal;                // not read
};
ENGINE_JSON_RECORD(CommRedpack_Section, des, inter_ad_ratio, banner_ad_ratio, native_ad_ratio,
                   inter_ad_ratio_getreward, redpack_type, super, big, normal)

struct CommPiggy_Bank_Section {
  std::string des;
  int banner_ad_ratio = 0;
  int piggy_ratio = 0;  // tenths of each credited reward
  int inter_ad_ratio = 0;
  int piggy_max = 0;       // coupons
  std::vector<int> value;  // not read
};
ENGINE_JSON_RECORD(CommPiggy_Bank_Section, des, banner_ad_ratio, piggy_ratio, inter_ad_ratio, piggy_max,
                   value)

struct EggAwards {
  std::string type;
  std::vector<int> multiple;
};
ENGINE_JSON_RECORD(EggAwards, type, multiple)

/// `value` holds the lowest and highest reward of one egg.
struct EggAwardsPool {
  std::string type;
  std::vector<int> value;
};
ENGINE_JSON_RECORD(EggAwardsPool, type, value)

struct CommGolden_Egg_Section {
  std::string des;
  int banner_ad_ratio = 0;
  int inter_ad_ratio = 0;
  int daily_limit_times = 0;
  bool hit_again_rv = false;      // not read
  std::vector<int> weight;        // not read
  std::vector<EggAwards> awards;  // not read
  std::vector<EggAwardsPool> awards_pool;
};
ENGINE_JSON_RECORD(CommGolden_Egg_Section, des, banner_ad_ratio, inter_ad_ratio, daily_limit_times,
                   hit_again_rv, weight, awards, awards_pool)

/// One daily task; also its saved form.
struct Daily_Quest {
  std::string name;
  std::string type;
  bool hasProgressBar = false;
  int maxValue = 0;
  int status = 0;
  int curValue = 0;

  /// `name` with every "{x}" replaced by " maxValue ".
  std::string Title() const;
};
ENGINE_JSON_RECORD(Daily_Quest, name, type, hasProgressBar, maxValue, status, curValue)

struct CommDaily_Quest_Section {
  std::string des;
  int banner_ad_ratio = 0;
  int inter_ad_ratio = 0;
  std::vector<Daily_Quest> quests;
};
ENGINE_JSON_RECORD(CommDaily_Quest_Section, des, banner_ad_ratio, inter_ad_ratio, quests)

struct CommSetting_Up_Section {
  std::string des;
  int banner_ad_ratio = 0;  // not read
  int inter_ad_ratio = 0;
};
ENGINE_JSON_RECORD(CommSetting_Up_Section, des, banner_ad_ratio, inter_ad_ratio)

struct CommLottery_Section {
  std::string des;
  int banner_ad_ratio = 0;  // not read
  int inter_ad_ratio = 0;
};
ENGINE_JSON_RECORD(CommLottery_Section, des, banner_ad_ratio, inter_ad_ratio)

struct tableWeight {
  std::string name;
  std::string type;
  int weight = 0;
};
ENGINE_JSON_RECORD(tableWeight, name, type, weight)

/// The wheel's sector weights, one per sector in the wheel's order.
struct TurnTableWeight {
  std::string name;
  std::vector<tableWeight> weights;

  /// The slot a draw 0..99 lands on: the first whose running sum of weights exceeds the draw, else 0.
  std::size_t SlotForDraw(int draw) const;
};
ENGINE_JSON_RECORD(TurnTableWeight, name, weights)

struct CommLucky_Turntable_Section {
  std::string des;
  int banner_ad_ratio = 0;
  int inter_ad_ratio = 0;
  int daily_limit_times = 0;
  std::shared_ptr<TurnTableWeight> turntable_weight;
};
ENGINE_JSON_RECORD(CommLucky_Turntable_Section, des, banner_ad_ratio, inter_ad_ratio, daily_limit_times,
                   turntable_weight)

/// Not read.
struct ChannelInfo {
  std::string channel;
  std::vector<int> version;
};
ENGINE_JSON_RECORD(ChannelInfo, channel, version)

struct CommGameUpdate {
  int latest_Code = 0;
  int force_Code = 0;
  std::string path;   // update package URL
  std::string title;  // update dialog title
  std::string des;    // update dialog text (shown, unlike other sections' des)
  std::vector<int> ios_review;
};
ENGINE_JSON_RECORD(CommGameUpdate, latest_Code, force_Code, path, title, des, ios_review)

struct CommWithdraw_New {
  std::string des;
  bool withdraw_refresh = false;
  int inter_ad_ratio = 0;
};
ENGINE_JSON_RECORD(CommWithdraw_New, des, withdraw_refresh, inter_ad_ratio)

struct CommConfigBean {
  std::shared_ptr<CommBlast_Section> Blast_Section;
  std::shared_ptr<CommPK_Section> PK_Section;
  std::shared_ptr<CommRedpack_Section> Redpack_Section;
  std::shared_ptr<CommPiggy_Bank_Section> Piggy_Bank_Section;
  std::shared_ptr<CommGolden_Egg_Section> Golden_Egg_Section;
  std::shared_ptr<CommDaily_Quest_Section> Daily_Quest_Section;
  std::shared_ptr<CommSetting_Up_Section> Setting_Up_Section;
  std::shared_ptr<CommLottery_Section> Lottery_Section;
  std::shared_ptr<CommLucky_Turntable_Section> Lucky_Turntable_Section;
  std::vector<ChannelInfo> channels;  // not read
  std::shared_ptr<CommGameUpdate> GameUpdate;
  std::shared_ptr<CommWithdraw_New> Withdraw_New;
  int ecpm_value = 0;       // not read
  int ecpm_time = 0;        // not read
  int rv_amount_limit = 0;  // daily cap of rewarded videos

  /// Review mode for the app's own version code: on when `GameUpdate` lists it in `ios_review`, and
  /// also when there is no `GameUpdate` section at all.
  bool IsIosReview(int versionCode) const;
};
ENGINE_JSON_RECORD(CommConfigBean, Blast_Section, PK_Section, Redpack_Section, Piggy_Bank_Section,
                   Golden_Egg_Section, Daily_Quest_Section, Setting_Up_Section, Lottery_Section,
                   Lucky_Turntable_Section, channels, GameUpdate, Withdraw_New, ecpm_value, ecpm_time,
                   rv_amount_limit)

}  // namespace candrel
