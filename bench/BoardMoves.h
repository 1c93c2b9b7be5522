#pragma once
// Moves on the real board for the benchmarks: finding a group to tap and, when boosters have filled
// the board, setting them off (or reshuffling) until a group is there again.

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "framework/views/DialogMgr.h"
#include "game/GameMgr.h"
#include "server/records/CommConfigBean.h"
#include "support/BoardWorld.h"

namespace benchsupport {

/// The board keeps dropping its red packet tiles but offers no packet dialog or interstitial after a
/// move: a dialog's opening is measured on its own (bench/DialogBench.cpp), and taps would land on it.
inline void NoOffersAfterMoves() {
  if (const candrel::CommBlast_Section* blast = candrel::GameMgr::Instance().BlastSection()) {
    auto quiet = std::make_shared<candrel::CommBlast_Section>(*blast);
    quiet->blast_redpack.clear();
    quiet->blast_inter.clear();
    candrel::GameMgr::Instance().blastSection = std::move(quiet);
  }
}

/// The first cell of a group of two or more, or -1. Reuses `group` so that the search allocates nothing.
inline int FindGroup(testsupport::BoardWorld& w, std::vector<engine::Node*>& group) {
  for (int idx = 0; idx < 49; ++idx) {
    group.clear();
    w.scene().GetMatches(w.scene().tileEntities[idx], group);
    if (group.size() >= 2) return idx;
  }
  return -1;
}

/// A cell to tap for a move, setting off boosters or reshuffling first when no group is left; -1
/// when there is still none.
inline int NextMove(testsupport::BoardWorld& w, std::vector<engine::Node*>& group) {
  // A red packet the last move offered is answered between moves, as a player would (dialogs are
  // measured on their own, bench/DialogBench.cpp); with it open, taps would land on it.
  if (!candrel::DialogMgr::Instance().dialogsDethList().empty()) {
    candrel::DialogMgr::Instance().CloseAllDialog();
    w.RunFor(1.0);
  }
  int idx = FindGroup(w, group);
  for (int tries = 0; tries < 49 && idx < 0; ++tries) {
    for (int cell = 0; cell < 49; ++cell)
      if (candrel::GameScene::IsBoosterBlock(w.scene().tileEntities[cell]) &&
          !candrel::GameScene::IsRedBag(w.scene().tileEntities[cell])) {
        w.Tap(cell);
        w.RunFor(3.0);
        break;
      }
    if (FindGroup(w, group) < 0) {
      w.engine().routines().Start(&w.scene(), w.scene().RegenerateLevel());
      w.RunFor(2.1);
    }
    idx = FindGroup(w, group);
  }
  return idx;
}

/// Taps `idx` and lets the board settle for a second; the heap allocations made meanwhile. The hint
/// timer is held back so that it never fires between moves.
inline uint64_t TapAndSettle(testsupport::BoardWorld& w, int idx) {
  const uint64_t before = CountedAllocations();
  w.Tap(idx);
  w.RunFor(1.0);
  const uint64_t made = CountedAllocations() - before;
  w.scene().accTime = 0;
  return made;
}

}  // namespace benchsupport
