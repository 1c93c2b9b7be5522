#pragma once
// Process-wide flags shared by the board, the battle, the tutorial and the dialogs.

#include <memory>
#include <string>

#include "framework/singletons/Singleton.h"
#include "server/records/CommConfigBean.h"

namespace candrel {

class GameMgr : public FrameWork::Singleton<GameMgr> {
 public:
  bool IsGuide = false;
  bool IsBombAnim = false;
  bool IsSkilling = false;
  int RedBagIdx = -1;
  int BlockClickCount = 0;
  /// Cached board settings; when unset, BlastSection() reads the remote configuration.
  std::shared_ptr<CommBlast_Section> blastSection;
  std::string GMTips = "GM工具提示内容:{0}";

  /// The board settings, or null before the remote configuration has arrived.
  const CommBlast_Section* BlastSection() const;

  /// Review mode: the app's version code is listed for review in the remote configuration, or that
  /// configuration has no update section.
  bool IsIosReview() const;

  /// Tutorial progress: the user record's "guideStep"; setting it saves and uploads the record.
  int GuideStep() const;
  void SetGuideStep(int step);

  /// At start-up: a finished tutorial (step above 8) is marked 13; otherwise the tutorial starts
  /// again from step 0 on level 1. With `skipTutorial` (developer and test runs that start at the
  /// board) an unfinished tutorial is marked done instead.
  void InitGuide();
  bool skipTutorial = false;

 private:
  friend class FrameWork::Singleton<GameMgr>;
  GameMgr() = default;
};

}  // namespace candrel
