// The one check of the data the game ships: every document and table in data/ loads, and they agree
// with each other and with the resources they name. Rule tests use their own documents
// (tests/fixtures/); this is where a designer's edit that breaks the game is caught.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/tables/EnemyTemplateMgr.h"
#include "battle/tables/ParticleTemplateMgr.h"
#include "battle/tables/SkillTemplateMgr.h"
#include "battle/tables/StateTemplateMgr.h"
#include "board/dressing/BgManager.h"
#include "board/model/GameConfiguration.h"
#include "board/model/Level.h"
#include "economy/DataManager.h"
#include "engine/data/Json.h"
#include "engine/data/JsonRecord.h"
#include "framework/tables/ErrorCodeTemplateMgr.h"
#include "framework/tables/TemplateMgr.h"
#include "support/LogCapture.h"
#include "support/ServerTestFiles.h"
#include "support/World.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ShippedData;

class ShippedWorld : public testsupport::World {
 public:
  ShippedWorld() : World(Setup()) {}

 private:
  // Static because it runs while the base class is still being constructed, when no member
  // function may yet be called on this object.
  static testsupport::WorldSetup Setup() {
    testsupport::WorldSetup s;
    s.commonConfig.clear();  // the test loads the shipped one itself
    return s;
  }
};

// The extension includes its dot, as in ".json". Subfolders are searched too, in no fixed order,
// so callers must judge each file by itself. A folder that does not exist makes the iterator
// throw.
std::vector<fs::path> FilesUnder(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
  return files;
}

/// "Levels/1" for data/Levels/1.json.
std::string ResourcePath(const fs::path& file) {
  // Only the last extension goes, so "a.b.json" gives "a.b", and generic_string writes '/' on
  // every platform.
  return fs::relative(file, ShippedData()).replace_extension().generic_string();
}

TEST(ShippedData, EveryDocumentParsesAndEveryLevelIsPlayable) {
  // Declared before the world so that messages logged while the world is being built are captured
  // as well.
  testsupport::LogCapture logs;
  ShippedWorld w;
  // Parses the raw text before anything is loaded as a resource. A failure does not stop the loop,
  // so one run lists every broken document with its own error.
  for (const fs::path& file : FilesUnder(ShippedData(), ".json")) {
    engine::JsonValue json;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(
        testsupport::ReadSourceFile("data/" + fs::relative(file, ShippedData()).generic_string()), json,
        error))
        << file << ": " << error;
  }

  std::set<int> ids;
  for (const fs::path& file : FilesUnder(ShippedData() / "Levels", ".json")) {
    candrel::Level level;
    std::string error;
    // Stops the test on failure, because the checks below would otherwise judge a level that was
    // not fully read.
    ASSERT_TRUE(engine::FromJson(*w.engine().resources().LoadJson(ResourcePath(file))->value, level, error))
        << file << ": " << error;
    EXPECT_EQ(level.Validate(), "") << file;
    // Compared as text, so the name must be the plain number: id 1 matches "1.json" but not
    // "01.json".
    EXPECT_EQ(std::to_string(level.id), file.stem().string()) << "a level's id is its file name";
    ids.insert(level.id);
  }
  EXPECT_TRUE(ids.count(1) && ids.count(2)) << "the board plays Levels/1 in the tutorial and Levels/2 after";

  candrel::GameConfiguration config;
  std::string error;
  ASSERT_TRUE(engine::FromJson(*w.engine().resources().LoadJson("game_configuration")->value, config, error))
      << error;

  // Every prefab and scene builds: its components are registered and its settings accepted.
  for (const char* folder : {"Scenes", "Prefabs", "Prefab", "Anim", "Particles", "Effects"}) {
    // The folders are optional, and walking a missing one would throw.
    if (!fs::exists(ShippedData() / folder)) continue;
    for (const fs::path& file : FilesUnder(ShippedData() / folder, ".json"))
      EXPECT_NE(w.engine().resources().LoadPrefab(ResourcePath(file)), nullptr) << file;
  }
  // Looks at the whole test, world construction included, and counts errors only; lesser messages
  // are tolerated here.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0)
      << (logs.entries().empty() ? "" : logs.entries().front().text);
}

TEST(ShippedData, RemoteConfigurationHasEverySectionAndNamesWhatExists) {
  testsupport::LogCapture logs;
  ShippedWorld w;
  std::string error;
  candrel::DataManager& data = candrel::DataManager::Instance();
  // ShippedWorld starts with no common configuration, so this load supplies the one examined
  // below.
  ASSERT_TRUE(data.LoadCommConfig(testsupport::ShippedCommonConfig(), error)) << error;
  ASSERT_TRUE(data.LoadCommWDConfig(testsupport::ReadSourceFile("data/server/newvalue.json"), error))
      << error;
  const candrel::CommConfigBean& config = data.CommConfig();
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the names of the missing sections.
  EXPECT_EQ(servertest::MissingConfigSections(config), std::vector<std::string>{});
  // Must stop the test: these sections are dereferenced below. Blast_Section is tested before its
  // member for the same reason.
  ASSERT_TRUE(config.PK_Section && config.Blast_Section && config.Blast_Section->special_generate &&
              config.GameUpdate && config.Lucky_Turntable_Section &&
              config.Lucky_Turntable_Section->turntable_weight);

  const auto& pk = *config.PK_Section;
  EXPECT_GE(pk.pieces_for_pk, 1);
  const auto& special = *config.Blast_Section->special_generate;
  // Equal thresholds pass: 5, 7, 7 is accepted, while 5, 9, 7 fails because the bomb would need
  // more than the disco ball.
  EXPECT_TRUE(special.rocket >= 2 && special.rocket <= special.bomb && special.bomb <= special.disco_ball)
      << "bigger groups earn bigger boosters";
  // Backgrounds are "scene|frame" pairs of shipped pictures.
  ASSERT_FALSE(pk.pk_bkgs.empty());
  for (const std::string& pair : pk.pk_bkgs) {
    const auto bar = pair.find('|');
    // Without a bar, bar + 1 would wrap to 0 and both substr calls would return the whole text, so
    // the pair has to be refused here. "a|b" splits into "a" and "b".
    ASSERT_NE(bar, std::string::npos) << pair;
    for (const std::string& picture : {pair.substr(0, bar), pair.substr(bar + 1)})
      EXPECT_FALSE(w.engine()
                       .resources()
                       .Locate(std::string(candrel::BgManager::kPicturePrefix) + picture, {".png"})
                       .empty())
          << pair;
  }

  // Every configured role has an enemy-table row and every row a role; each shows somewhere.
  std::set<std::string> roles;
  // Heroes and enemies go into one set, because the enemy table holds rows for both.
  for (const auto* list : {&pk.heros, &pk.enemies})
    for (const candrel::CommRole& role : *list) {
      roles.insert(role.name);
      EXPECT_GT(role.total_blood, 0) << role.name;
      // One value or a low and high pair. The size has to be settled first, as front and back need
      // an element. With one value both name the same element and the next check holds trivially;
      // {3, 5} passes it and {5, 3} does not.
      ASSERT_TRUE(role.attack_blood.size() == 1 || role.attack_blood.size() == 2) << role.name;
      EXPECT_LE(role.attack_blood.front(), role.attack_blood.back()) << role.name;
    }
  for (const candrel::CommRole& enemy : pk.enemies) EXPECT_FALSE(enemy.ShowLevels().empty()) << enemy.name;
  std::set<std::string> rows;
  // Collects the row names while checking rows against roles; the loop after it checks the other
  // direction, which needs the complete set.
  for (candrel::EnemyTemplate* enemy : candrel::EnemyTemplateMgr::Instance().AllItems()) {
    rows.insert(enemy->NameInConfig());
    EXPECT_TRUE(roles.count(enemy->NameInConfig()))
        << "enemy row " << enemy->Id() << " has no configured role";
  }
  for (const std::string& role : roles)
    EXPECT_TRUE(rows.count(role)) << "role " << role << " has no enemy row";

  int sum = 0;
  // The total must be exact: weights of 60 and 40 pass, 60 and 30 give 90 and fail.
  for (const auto& weight : config.Lucky_Turntable_Section->turntable_weight->weights) sum += weight.weight;
  EXPECT_EQ(sum, 100) << "the wheel's weights are percentages";
  EXPECT_FALSE(config.IsIosReview(config.GameUpdate->latest_Code)) << "the local game is not in review mode";
  EXPECT_FALSE(data.CommWDConfig().withdrawlist.empty());
  // Stricter than the document test: a captured message of any level fails it. Calling front() is
  // sound because gtest evaluates the streamed text only on failure, when there is an entry.
  EXPECT_TRUE(logs.entries().empty()) << logs.entries().front().text;
}

TEST(ShippedData, EveryTableLoadsAndItsReferencesResolve) {
  ShippedWorld w;
  std::vector<std::string> fatal;
  // Has to be installed before the AllItems calls below, so that table errors they raise are
  // collected in the list instead of going to another handler.
  candrel::TemplateMgr::SetFatalTableErrorHandler(
      [&fatal](const candrel::TableLoadError& e) { fatal.push_back(e.Message()); });
  // Called for the loading alone; the results are dropped, except the particles, which are walked
  // below.
  candrel::SkillTemplateMgr::Instance().AllItems();
  candrel::EnemyTemplateMgr::Instance().AllItems();
  candrel::StateTemplateMgr::Instance().AllItems();
  candrel::ErrorCodeTemplateMgr::Instance().AllItems();
  const auto& particles = candrel::ParticleTemplateMgr::Instance().AllItems();
  EXPECT_TRUE(fatal.empty()) << fatal.front();
  // Walks the folder rather than a list of names, so a newly added table is covered without
  // touching the test.
  for (const fs::path& table : FilesUnder(ShippedData() / "Templates", ".tsv"))
    EXPECT_NE(w.engine().resources().LoadText(ResourcePath(table)), nullptr) << table;
  using candrel::TableStatus;
  auto& tables = candrel::TemplateMgr::Instance();
  // An empty error list would also result if nothing had been loaded, so the status is asked for
  // separately.
  EXPECT_EQ(tables.StatusOf<candrel::SkillTemplate>(), TableStatus::Loaded);
  EXPECT_EQ(tables.StatusOf<candrel::EnemyTemplate>(), TableStatus::Loaded);
  EXPECT_EQ(tables.StatusOf<candrel::StateTemplate>(), TableStatus::Loaded);
  EXPECT_EQ(tables.StatusOf<candrel::ParticleTemplate>(), TableStatus::Loaded);
  for (candrel::ParticleTemplate* p : particles)
    EXPECT_NE(w.engine().resources().LoadPrefab(p->Path()), nullptr)
        << "particle " << p->Id() << ": " << p->Path();
  // A null entry is a skill reference that led to no skill row.
  for (candrel::EnemyTemplate* enemy : candrel::EnemyTemplateMgr::Instance().AllItems())
    for (candrel::SkillTemplate* skill : enemy->GetOwnSkills())
      EXPECT_NE(skill, nullptr) << "enemy " << enemy->Id();
}

}  // namespace
