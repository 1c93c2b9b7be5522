/*
 * Ties each resource path to the function that makes its picture or clip, and renders a clip to
 * its final level. The sprite list holds callables rather than images, so building it draws
 * nothing; a picture is drawn when a caller invokes an entry's make. The sound list works the same
 * way: it joins the effects, the battle sounds and the two music loops, and Render then runs one
 * entry's make, fades it and sets its level. Nothing is cached or kept between calls, so every
 * call builds a fresh list and every make starts from scratch.
 */
#include "tools/artgen/Catalogue.h"

#include <string>
#include <utility>

#include "tools/artgen/Art.h"

namespace candrel::artgen {

namespace {

// Gives the plain decimal form used as a path segment, without zero padding: gauge frame 10
// becomes "10", which sorts before "2" when paths are ordered as text.
std::string N(int i) {
  return std::to_string(i);
}

}  // namespace

// Appends the entries in a fixed order and returns the list by value. Nothing checks for a path
// that is added twice, so a new entry needs a path not yet used here.
std::vector<SpriteAsset> SpriteCatalogue() {
  std::vector<SpriteAsset> list;
  // Both arguments are taken by value and moved into the entry. Art functions without parameters
  // can be passed by name, while those with parameters need a lambda that binds the arguments,
  // because make takes none.
  auto add = [&](std::string path, std::function<Image()> make) {
    list.push_back({std::move(path), std::move(make)});
  };
  // The loop variable is captured by value because make runs long after the loop has ended; a
  // reference would dangle. Colours count from 1, so the paths run from Sprites/Block/1 to
  // Sprites/Block/5.
  for (int c = 1; c <= kColours; ++c) add("Sprites/Block/" + N(c), [c] { return Tile(c); });

  // Prefabs name the rockets both ways.
  add("Sprites/Booster/rocket_h", [] { return Rocket(false); });
  add("Sprites/Booster/rocket_v", [] { return Rocket(true); });
  // These two repeat the pictures of rocket_h and rocket_v under the longer names, so a change to
  // Rocket reaches both sets.
  add("Sprites/Booster/rocket_horizontal", [] { return Rocket(false); });
  add("Sprites/Booster/rocket_vertical", [] { return Rocket(true); });
  add("Sprites/Booster/bomb", Bomb);
  for (int c = 1; c <= kColours; ++c) add("Sprites/Booster/disco_" + N(c), [c] { return DiscoBall(c); });
  add("Sprites/Booster/redbag", RedPacket);

  add("Sprites/Board/cell", Cell);
  add("Sprites/Board/dim", BoardDim);
  // The background pairs are named "Bg/n|Board/n" in the remote configuration and shown from the
  // Sprites/BlockBoard folder.
  for (int s = 1; s <= 4; ++s) {
    add("Sprites/BlockBoard/Bg/" + N(s), [s] { return Background(s); });
    add("Sprites/BlockBoard/Board/" + N(s), [s] { return BoardFrame(s); });
    // The same frame is listed under a second path: scene 2 yields both Sprites/BlockBoard/Board/2
    // and Sprites/Board/frame_2.
    add("Sprites/Board/frame_" + N(s), [s] { return BoardFrame(s); });
  }

  for (int c = 1; c <= kColours; ++c) {
    // Each colour has its own folder of ten fill steps, so Sprites/Energy/3/10 is the full gauge
    // of colour 3. With the badge and the water strip that makes 12 entries a colour, 60 in all.
    for (int f = 1; f <= kEnergyFrames; ++f) {
      add("Sprites/Energy/" + N(c) + "/" + N(f), [c, f] { return EnergyFrame(c, f); });
    }
    add("Sprites/Energy/img_energy_foreground_" + N(c), [c] { return EnergyForeground(c); });
    add("Sprites/Energy/Water/" + N(c), [c] { return EnergyWater(c); });
  }

  // Dialogs: the frames come in the two sizes the skins use, so that their corners keep their shape.
  add("Sprites/Dialog/frame", [] { return DialogFrame(900, 1000); });
  add("Sprites/Dialog/frame_small", [] { return DialogFrame(900, 640); });
  add("Sprites/Dialog/ribbon", DialogRibbon);
  // Both looks of a button get the same colour value, since DialogButton derives the darker
  // pressed shade itself. Changing a button's colour means changing it in both entries.
  add("Sprites/Dialog/btn_yellow", [] { return DialogButton(0xFFC531, false); });
  add("Sprites/Dialog/btn_yellow_pressed", [] { return DialogButton(0xFFC531, true); });
  add("Sprites/Dialog/btn_red", [] { return DialogButton(0xF0503C, false); });
  add("Sprites/Dialog/btn_red_pressed", [] { return DialogButton(0xF0503C, true); });
  add("Sprites/Dialog/btn_close", [] { return CloseButton(false); });
  add("Sprites/Dialog/btn_close_pressed", [] { return CloseButton(true); });
  add("Sprites/Dialog/spinner", WaitSpinner);
  add("Sprites/Dialog/no_network", NoNetwork);
  add("Sprites/Dialog/Red/img_red_super", [] { return RedPacketFront(RedFront::kSuper); });
  add("Sprites/Dialog/Red/img_red_large", [] { return RedPacketFront(RedFront::kLarge); });
  add("Sprites/Dialog/Red/img_red_ordinary", [] { return RedPacketFront(RedFront::kOrdinary); });
  // The numeric suffix stands for the flag: 1 is the seal without the video badge, 2 the one with
  // it.
  add("Sprites/Dialog/Red/ic_red_open_1", [] { return RedOpenButton(false); });
  add("Sprites/Dialog/Red/ic_red_open_2", [] { return RedOpenButton(true); });
  add("Sprites/Dialog/Red/video_icon", [] { return VideoMark(84); });
  add("Sprites/Dialog/Red/prize_frame", PrizeFrame);
  add("Sprites/Dialog/Red/prize_glow", PrizeGlow);
  add("Sprites/Dialog/WithDraw/cell", [] { return WithDrawCell(WithDrawCellLook::kOpen); });
  add("Sprites/Dialog/WithDraw/cell_current", [] { return WithDrawCell(WithDrawCellLook::kCurrent); });
  add("Sprites/Dialog/WithDraw/cell_done", [] { return WithDrawCell(WithDrawCellLook::kDone); });
  add("Sprites/Dialog/WithDraw/badge", WithDrawBadge);
  add("Sprites/Dialog/WithDraw/done", WithDrawDoneStamp);
  add("Sprites/Dialog/WithDraw/balance", WithDrawBalancePanel);
  add("Sprites/Dialog/Red/coins", CoinPile);
  add("Sprites/Dialog/Red/btn_getprize", [] { return PrizeButton(false); });
  add("Sprites/Dialog/Red/btn_getprize_pressed", [] { return PrizeButton(true); });
  add("Sprites/Dialog/Turntable/wheel", WheelDisc);
  add("Sprites/Dialog/Turntable/pointer", WheelPointer);
  add("Sprites/Dialog/Lottery/body", LotteryBody);
  add("Sprites/Dialog/Lottery/reel", LotteryReelBack);
  // Symbols count from 0, unlike colours and scenes, so the paths end in 0 to 5 and each number is
  // also the index passed to LotterySymbol.
  for (int i = 0; i < 6; ++i) add("Sprites/Dialog/Lottery/" + N(i), [i] { return LotterySymbol(i); });
  add("Sprites/Loading/title", LoadingTitle);
  add("Sprites/Dialog/Pig/pig", PiggyBank);
  add("Sprites/Dialog/Pig/fill_bg", [] { return PigFillBar(false); });
  add("Sprites/Dialog/Pig/fill", [] { return PigFillBar(true); });
  add("Sprites/Dialog/Egg/img_egg", [] { return GoldenEgg(false); });
  add("Sprites/Dialog/Egg/img_egg2", [] { return GoldenEgg(true); });
  add("Sprites/Dialog/Egg/img_egg_crack", CrackingEgg);
  add("Sprites/Dialog/Egg/shell", EggShell);
  add("Sprites/Dialog/Egg/halo", EggHalo);
  add("Sprites/Dialog/Egg/glow", EggGlow);
  for (int p = 0; p < 3; ++p) add("Sprites/Dialog/Egg/look_" + N(p), [p] { return EggPrizeLook(p); });

  for (int c = 1; c <= kColours; ++c) add("Sprites/Effects/break_" + N(c), [c] { return BreakBurst(c); });
  add("Sprites/Effects/line_h", [] { return LineBeam(512, 64); });
  // The vertical beam is the horizontal one with its axes swapped, so the two cannot drift apart
  // when LineBeam changes.
  add("Sprites/Effects/line_v", [] { return LineBeam(512, 64).Transposed(); });
  // The line prefabs stretch the beam over a whole row (7.5 x 0.6 tiles): a slimmer picture fits.
  add("Sprites/Effects/line_horizontal", [] { return LineBeam(600, 48); });
  // A 600 by 48 beam has a ratio of 12.5, the same as 7.5 by 0.6 tiles, while 512 by 64 gives only
  // 8 and would be distorted by the stretch.
  add("Sprites/Effects/line_vertical", [] { return LineBeam(600, 48).Transposed(); });
  add("Sprites/Effects/bomb", [] { return Explosion(false); });
  add("Sprites/Effects/bomb_large", [] { return Explosion(true); });
  // The bomb_blast pair repeats the two explosions above under other names.
  add("Sprites/Effects/bomb_blast", [] { return Explosion(false); });
  add("Sprites/Effects/bomb_blast_large", [] { return Explosion(true); });
  add("Sprites/Effects/color", DiscoRays);
  add("Sprites/Effects/disco_glow", DiscoGlow);
  add("Sprites/Effects/disco_trail", DiscoTrail);
  add("Sprites/Effects/disco_beam", DiscoBeam);
  add("Sprites/Effects/blast_ring", BlastRing);
  add("Sprites/Effects/disco_swap", DiscoSwap);
  add("Sprites/Effects/redbag_glow", RedBagGlow);
  add("Sprites/Effects/trail", Trail);
  add("Sprites/Effects/spark", Spark);
  add("Sprites/Effects/energy_done", EnergyDone);
  add("Sprites/Effects/light", Light);
  add("Sprites/Effects/hint_hand", HintHand);
  add("Sprites/Guide/hand", GuideHand);
  add("Sprites/Guide/tips_panel", GuideTipsPanel);
  add("Sprites/Effects/booster_spawn", BoosterSpawn);

  add("Sprites/Actors/Hero", Hero);
  add("Sprites/Actors/Sheep", Sheep);
  add("Sprites/Actors/Slime", Slime);
  add("Sprites/Actors/Goblin", Goblin);
  add("Sprites/Actors/Bat", Bat);
  add("Sprites/Actors/Skeleton", Skeleton);
  add("Sprites/Actors/Wolf", Wolf);
  add("Sprites/Actors/Dragon", Dragon);
  add("Sprites/Actors/Dog", Dog);
  add("Sprites/Battle/Bone", Bone);
  // Pairs the file name's ending with the card it shows, so a new card needs a row here as well as
  // its enum value.
  const std::pair<const char*, SkillCard> cards[] = {
      {"red", SkillCard::kRed},     {"yellow", SkillCard::kYellow}, {"blue", SkillCard::kBlue},
      {"green", SkillCard::kGreen}, {"purple", SkillCard::kPurple}, {"enemy", SkillCard::kEnemy}};
  for (const auto& [name, card] : cards) {
    // The path starts as a std::string because two character pointers cannot be added. The card is
    // captured by copy, as the table is local and gone by the time make runs.
    add(std::string("Sprites/Battle/Cards/card_") + name, [card] { return Card(card); });
  }
  add("Sprites/Battle/Banner/start", StartBanner);
  add("Sprites/Battle/Banner/win", WinBanner);
  add("Sprites/Battle/Effects/thunder_cloud", ThunderCloud);
  add("Sprites/Battle/Effects/lightning", Lightning);
  add("Sprites/Battle/hp_frame", HpFrame);

  // The path names do not always follow the enum: kWheel is written as btn_turntable.
  const std::pair<const char*, HomeIcon> homeButtons[] = {
      {"egg", HomeIcon::kEgg},        {"turntable", HomeIcon::kWheel}, {"lottery", HomeIcon::kLottery},
      {"task", HomeIcon::kTask},      {"pig", HomeIcon::kPig},         {"pass_red", HomeIcon::kPassRed},
      {"setting", HomeIcon::kSetting}};
  for (const auto& [name, icon] : homeButtons) {
    add(std::string("Sprites/Home/btn_") + name, [icon] { return HomeButton(icon); });
  }
  add("Sprites/Home/badge", HomeBadge);
  add("Sprites/Home/balance_frame", BalanceFrame);
  add("Sprites/Home/coin", Coin);
  add("Sprites/Home/tier_bar", [] { return TierBar(false); });
  add("Sprites/Home/tier_fill", [] { return TierBar(true); });
  add("Sprites/Dialog/Task/btn_go", [] { return TaskButton(TaskState::kGo); });
  add("Sprites/Dialog/Task/btn_claim", [] { return TaskButton(TaskState::kClaim); });
  add("Sprites/Dialog/Task/btn_done", [] { return TaskButton(TaskState::kDone); });
  // The task dialog's progress bar reuses the tier bar's track and fill under its own paths, so
  // restyling TierBar changes both places.
  add("Sprites/Dialog/Task/bar", [] { return TierBar(false); });
  add("Sprites/Dialog/Task/bar_fill", [] { return TierBar(true); });
  add("Sprites/Home/btn_withdraw", [] { return WithdrawButton(false); });
  add("Sprites/Home/btn_withdraw_pressed", [] { return WithdrawButton(true); });
  add("Sprites/Home/level_plate", LevelPlate);
  add("Sprites/Home/red_packet", RedPacket);
  return list;
}

// Collects the clips in the order effects, battle sounds, music. As with the sprites, no samples
// are made until an entry's make is called.
std::vector<SoundAsset> SoundCatalogue() {
  std::vector<SoundAsset> list = SoundEffects();
  // The loop keeps the returned temporary alive until it ends, and its entries can be moved out
  // because nobody else sees that vector.
  for (SoundAsset& a : BattleSounds()) list.push_back(std::move(a));
  // The music functions are stored, not called. The final true marks a loop, which makes Render
  // leave the clip's ends alone.
  list.push_back({"Sound/BGM", BoardMusic, -3, true});
  list.push_back({"Sound/Battle", BattleMusic, -3, true});
  return list;
}

Samples Render(const SoundAsset& asset) {
  Samples s = asset.make();
  // Loops skip the fade because their end runs straight into their start; fading both would leave
  // an audible dip at every repeat.
  if (!asset.loop) FadeEdges(s, 0.003f);
  // The level is set after the fade, so that it is measured on the samples as they will be
  // written. The other way round, a peak lying in a faded edge would leave the clip quieter than
  // peakDb.
  Normalize(s, asset.peakDb);
  return s;
}

}  // namespace candrel::artgen
