/*
 * Checks a typed key-value store that sits on top of the engine's prefs. The tests write through
 * one side and read through the other, which pins both the returned value and the form in which it
 * is stored. Booleans and switches are kept as ints and longs as decimal text, so changing a
 * format would make values saved earlier unreadable.
 */
#include "framework/resources/ProfileManager.h"

#include <gtest/gtest.h>

#include "support/FrameworkFixture.h"

namespace {

using candrel::ProfileManager;
using engine::LogLevel;

using Profile = frameworktest::FrameworkTest;

TEST_F(Profile, LivesOnTheSingletonRootAndUsesTheEnginePrefs) {
  ProfileManager* profile = ProfileManager::Instance();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->node()->name(), "MonoSingletionRoot");
  profile->SaveInt("coins", 12);
  profile->SaveString("name", "阿明");
  profile->SaveFloat("volume", 0.25f);
  EXPECT_EQ(engine.prefs().GetInt("coins"), 12);
  EXPECT_EQ(engine.prefs().GetString("name"), "阿明");
  EXPECT_EQ(profile->GetFloat("volume"), 0.25f);
  EXPECT_TRUE(profile->HasKey("coins"));
  profile->DeleteKey("coins");
  EXPECT_FALSE(profile->HasKey("coins"));
  // This call leaves "name" in place; DeleteAll is the one that removes it.
  profile->DeleteUserAll();
  EXPECT_TRUE(profile->HasKey("name"));
  profile->DeleteAll();
  EXPECT_FALSE(profile->HasKey("name"));
}

TEST_F(Profile, BooleansReadTrueOnlyForAStoredOne) {
  ProfileManager* profile = ProfileManager::Instance();
  struct Case {
    int stored;
    bool expected;
  };
  // The default passed below is true, so each false result comes from the stored number. Only
  // exactly 1 counts as true; 2 and -1 do not.
  for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    engine.prefs().SetInt("flag", c.stored);
    EXPECT_EQ(profile->GetBoolean("flag", true), c.expected) << c.stored;
  }
  profile->SaveBoolean("flag", true);
  EXPECT_EQ(engine.prefs().GetInt("flag"), 1);
  EXPECT_TRUE(profile->GetBoolean("absent", true));
  EXPECT_FALSE(profile->GetBoolean("absent", false));
}

TEST_F(Profile, LongsAreStoredAsDecimalText) {
  ProfileManager* profile = ProfileManager::Instance();
  // The default lies outside the 32-bit range, so it would come back changed if it were narrowed
  // on the way.
  EXPECT_EQ(profile->GetLong("absent", -9000000000), -9000000000);
  profile->SaveLong("big", 1234567890123);
  EXPECT_EQ(engine.prefs().GetString("big"), "1234567890123");
  EXPECT_EQ(profile->GetLong("big", 0), 1234567890123);
  EXPECT_EQ(logs.Count(LogLevel::Error), 0);

  // A text that is not entirely a 64-bit integer gives the default and one logged error. "12abc"
  // is not read as 12, and the last number is above the largest value, 9223372036854775807.
  for (const char* bad : {"12abc", "", "1.5", "99999999999999999999"}) {
    logs.Clear();
    engine.prefs().SetString("bad", bad);
    EXPECT_EQ(profile->GetLong("bad", 77), 77) << bad;
    EXPECT_EQ(logs.Count(LogLevel::Error), 1) << bad;
  }
  engine.prefs().SetInt("int", 5);  // another type: the default, as text, parses back
  EXPECT_EQ(profile->GetLong("int", 8), 8);
}

TEST_F(Profile, SwitchesDefaultOnAndStoreAsInts) {
  ProfileManager* profile = ProfileManager::Instance();
  // Member pointers let one loop put the three getter and setter pairs through the same steps.
  struct Switch {
    const char* key;
    bool (ProfileManager::*get)() const;
    void (ProfileManager::*set)(bool);
  };
  const Switch switches[] = {
      {"SoundState", &ProfileManager::SoundState, &ProfileManager::SetSoundState},
      {"MusicState", &ProfileManager::MusicState, &ProfileManager::SetMusicState},
      {"ServerRelease", &ProfileManager::ServerRelease, &ProfileManager::SetServerRelease},
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.key);
    // Nothing has been stored yet, so this reads the built-in default, which is on.
    EXPECT_TRUE((profile->*s.get)());
    (profile->*s.set)(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine.prefs().GetInt(s.key, -1), 0);
    EXPECT_FALSE((profile->*s.get)());
    // As with the booleans, any stored number other than 1 reads as off.
    engine.prefs().SetInt(s.key, 2);
    EXPECT_FALSE((profile->*s.get)());
    (profile->*s.set)(true);
    EXPECT_EQ(engine.prefs().GetInt(s.key, -1), 1);
    EXPECT_TRUE((profile->*s.get)());
  }
}

}  // namespace
