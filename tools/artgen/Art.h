#pragma once
// The game's pictures, one function per kind. Colours are numbered 1..5 (red, blue, green, yellow,
// purple) like the tile resources.

#include "tools/artgen/Raster.h"

namespace candrel::artgen {

constexpr int kColours = 5;
constexpr int kTileSize = 128;
constexpr int kGaugeSize = 160;
constexpr int kEnergyFrames = 10;

/// Four tones of one tile colour, from highlight to the deepest shade.
struct Palette {
  Rgba light;
  Rgba base;
  Rgba dark;
  Rgba deep;
};
Palette ColourPalette(int colour);

// Board pieces.
Image Tile(int colour);
Image Rocket(bool vertical);
Image Bomb();
Image DiscoBall(int colour);
Image RedPacket();
Image Cell();

// Scenes: four distinct backgrounds and their matching board frames (1..4).
Image Background(int scene);
Image BoardFrame(int scene);
/// The shape of a frame's opening in white, for the lock's dim over the board.
Image BoardDim();

// The round energy gauge.
Image EnergyFrame(int colour, int frame);  // frame 1 (empty) .. kEnergyFrames (full)
Image EnergyForeground(int colour);
Image EnergyWater(int colour);

// Effects.
Image BreakBurst(int colour);
/// A horizontal rocket beam; the vertical one is its transpose.
Image LineBeam(int length, int thickness);
Image Explosion(bool large);
Image DiscoRays();
Image DiscoGlow();
Image DiscoTrail();
/// The disco ball's line to a tile, drawn along +x; the board stretches it to each tile.
Image DiscoBeam();
/// The bomb's expanding shock ring.
Image BlastRing();
Image DiscoSwap();  // the board-wide blast of two disco balls
Image RedBagGlow();
Image Trail();
Image Spark();
Image EnergyDone();
Image Light();
Image HintHand();
Image BoosterSpawn();

// Battle figures, one picture each (the hero and the dog face right, the enemies left).
Image Hero();
Image Sheep();
Image Slime();
Image Goblin();
Image Bat();
Image Skeleton();
Image Wolf();
Image Dragon();
Image Dog();

// Battle pieces: skill cards, level banners, the thunder effect and the health bar frame.
enum class SkillCard { kRed, kYellow, kBlue, kGreen, kPurple, kEnemy };
Image Bone();
Image Card(SkillCard card);
Image StartBanner();
Image WinBanner();
Image ThunderCloud();
Image Lightning();
Image HpFrame();

// Dialog pieces: frames of a given size, the title ribbon, buttons (normal and pressed), the close
// button, the wait spinner and the no-network mark.
Image DialogFrame(int width, int height);
Image DialogRibbon();
Image DialogButton(uint32_t colour, bool pressed);
Image CloseButton(bool pressed);
Image WaitSpinner();
Image NoNetwork();
Image LoadingTitle();

// Red packet dialogs: the packet fronts, the open seal (with the video badge or without), the video
// mark, and the prize dialog's frame, glow, coin pile and button.
enum class RedFront { kSuper, kLarge, kOrdinary };
Image RedPacketFront(RedFront kind);
Image RedOpenButton(bool video);
Image VideoMark(int size);
Image PrizeFrame();
Image PrizeGlow();
Image CoinPile();
Image PrizeButton(bool pressed);

// The withdrawal dialog: a tier cell (open, offered or done), the remaining-payouts badge, the done
// stamp and the balance panel.
enum class WithDrawCellLook { kOpen, kCurrent, kDone };
Image WithDrawCell(WithDrawCellLook look);
Image WithDrawBadge();
Image WithDrawDoneStamp();
Image WithDrawBalancePanel();

// The main screen: side-game buttons, badge, balance frame and coin, tier bar, withdraw entry, level
// plate.
enum class HomeIcon { kEgg, kWheel, kLottery, kTask, kPig, kPassRed, kSetting };
Image HomeButton(HomeIcon icon);
Image HomeBadge();
Image BalanceFrame();
Image Coin();
Image TierBar(bool fill);
Image WithdrawButton(bool pressed);
Image LevelPlate();

// The daily tasks: the row button of each task state.
enum class TaskState { kGo, kClaim, kDone };
Image TaskButton(TaskState state);
// The lucky wheel's disc (sectors clockwise from the top) and pointer; the lottery machine's body
// with its windows, a reel's backing and its symbols (0 the red packet, 1 the big prize).
Image WheelDisc();
Image WheelPointer();
Image LotteryBody();
Image LotteryReelBack();
Image LotterySymbol(int index);
// The piggy bank (the pig, its fill bar's track and fill) and the golden egg (whole, with a sash,
// cracking, the broken shell, the halo and glow, the prize looks of pools 0..2).
Image PiggyBank();
Image PigFillBar(bool fill);
Image GoldenEgg(bool sash);
Image CrackingEgg();
Image EggShell();
Image EggHalo();
Image EggGlow();
Image EggPrizeLook(int pool);

// The tutorial overlay: the pointing hand (fingertip at (0.3, 0.04) of the picture) and the tip panel.
Image GuideHand();
Image GuideTipsPanel();

}  // namespace candrel::artgen
