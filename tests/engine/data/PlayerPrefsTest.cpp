/*
 * Checks how PlayerPrefs keeps typed values in a JSON file across instances, and what it does when
 * that file is missing, damaged or cannot be written. The usual pattern is to change values in an
 * inner scope, let that instance close, then read the same path through a second one, so the
 * answer comes from disk and not from memory. The fixture supplies a fresh folder, a path inside
 * it and a log capture for counting errors.
 */
#include "engine/data/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PlayerPrefs;

class PlayerPrefsFile : public testing::Test {
 protected:
  void SetUp() override { file = dir.path() / "prefs.json"; }
  void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testsupport::TempDir dir;
  fs::path file;
  testsupport::LogCapture logs;
};

TEST_F(PlayerPrefsFile, ValuesSurviveASecondInstance) {
  {
    PlayerPrefs prefs(file);
    prefs.SetInt("coins", -42);
    prefs.SetFloat("volume", 0.1f);
    // JSON has no number for NaN, so it needs a form of its own in the file. NaN also differs from
    // itself, hence isnan below instead of an equality check.
    prefs.SetFloat("broken", std::nanf(""));
    prefs.SetString("name", "小明 \"quoted\"");
    prefs.SetInt("gone", 7);
    prefs.DeleteKey("gone");
    ASSERT_TRUE(prefs.Save());
  }
  PlayerPrefs again(file);
  EXPECT_EQ(again.GetInt("coins"), -42);
  EXPECT_EQ(again.GetFloat("volume"), 0.1f);
  EXPECT_TRUE(std::isnan(again.GetFloat("broken")));
  EXPECT_EQ(again.GetString("name"), "小明 \"quoted\"");
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsFile, PendingChangesAreWrittenWhenTheInstanceCloses) {
  {
    PlayerPrefs prefs(file);
    prefs.SetInt("level", 12);
  }
  // The first instance was not saved explicitly, so the 12 can only have reached the file when
  // that instance was destroyed.
  EXPECT_EQ(PlayerPrefs(file).GetInt("level"), 12);
}

TEST_F(PlayerPrefsFile, SettingAnotherTypeReplacesAndMismatchedGetGivesTheDefault) {
  PlayerPrefs prefs(file);
  prefs.SetInt("k", 5);
  prefs.SetString("k", "five");
  EXPECT_EQ(prefs.GetInt("k", -1), -1);
  EXPECT_EQ(prefs.GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(prefs.GetString("k"), "five");
  ASSERT_TRUE(prefs.Save());
  // The file keeps ints and strings in separate sections, so a stale int 5 left beside the string
  // would show up after this reload.
  PlayerPrefs again(file);
  EXPECT_EQ(again.GetString("k"), "five");
  EXPECT_EQ(again.GetInt("k", -1), -1);
}

TEST_F(PlayerPrefsFile, MissingFileIsEmptyWithoutError) {
  PlayerPrefs prefs(file);
  EXPECT_FALSE(prefs.HasKey("anything"));
  EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

// Each bad document is reported naming the file, kept aside, and the prefs start empty.
TEST_F(PlayerPrefsFile, UnreadableDocumentsAreMovedAsideAndTreatedAsEmpty) {
  // 4294967296 is 2^32, too big for a 32-bit int and 0 if cut to its low 32 bits; 1e300 lies far
  // beyond the largest float, about 3.4e38. The other rows break the syntax, the top-level shape,
  // a section's shape or a value's type.
  const std::string cases[] = {
      "not json at all",
      R"({"ints":{"a":1},"strings":{"b":"x")",  // truncated mid-write
      "",
      "[1,2,3]",
      R"({"ints":[1,2]})",
      R"({"ints":{"a":"one"}})",
      R"({"ints":{"a":1.5}})",
      R"({"ints":{"a":4294967296}})",
      R"({"floats":{"a":true}})",
      R"({"floats":{"a":1e300}})",
      R"({"strings":{"a":3}})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    logs.Clear();
    Write(file, text);
    PlayerPrefs prefs(file);
    // The truncated row holds a complete "a" before the break, and it must be absent too: a
    // document is taken whole or not at all.
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    ASSERT_EQ(logs.Count(LogLevel::Error), 1);
    EXPECT_TRUE(logs.Contains(file.string()));
    EXPECT_FALSE(fs::exists(file));
  }
  // Every bad file was kept under its own number.
  for (size_t n = 1; n <= std::size(cases); ++n) {
    // Numbers start at 1 and count up while the earlier copies remain, so cases[0] ends up in
    // prefs.json.corrupt-1 and the eleventh in prefs.json.corrupt-11.
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    ASSERT_TRUE(fs::exists(aside)) << aside;
    EXPECT_EQ(Read(aside), cases[n - 1]);
  }
}

TEST_F(PlayerPrefsFile, AfterACorruptFileTheNextSaveWritesAFreshDocument) {
  Write(file, "{{{{");
  {
    PlayerPrefs prefs(file);
    prefs.SetInt("x", 3);
    ASSERT_TRUE(prefs.Save());
  }
  logs.Clear();
  EXPECT_EQ(PlayerPrefs(file).GetInt("x"), 3);
  EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsFile, LeftoverTempFileFromAnInterruptedWriteIsIgnored) {
  {
    PlayerPrefs prefs(file);
    prefs.SetInt("stars", 9);
    ASSERT_TRUE(prefs.Save());
  }
  fs::path tmp = file;
  tmp += ".tmp";
  Write(tmp, R"({"ints":{"stars":1},"strin)");  // the crash happened halfway through the next write

  PlayerPrefs prefs(file);
  EXPECT_EQ(prefs.GetInt("stars"), 9);
  EXPECT_EQ(logs.Count(LogLevel::Error), 0);
  prefs.SetInt("stars", 10);
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(fs::exists(tmp));
  EXPECT_EQ(PlayerPrefs(file).GetInt("stars"), 10);
}

TEST_F(PlayerPrefsFile, SaveIntoAnUnwritableFolderIsReportedAndReturnsFalse) {
  // A regular file where the folder should be: no write can succeed there, even for root.
  const fs::path blocker = dir.path() / "blocker";
  Write(blocker, "x");
  PlayerPrefs prefs(blocker / "prefs.json");
  prefs.SetInt("a", 1);
  // Discards whatever the constructor logged about this path, so the counts start from Save.
  logs.Clear();
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(logs.Count(LogLevel::Error), 1);
  EXPECT_TRUE(logs.Contains("blocker"));
  EXPECT_EQ(prefs.GetInt("a"), 1);  // the value stays in memory
  prefs.FlushIfDirty();
  prefs.FlushIfDirty();
  EXPECT_EQ(logs.Count(LogLevel::Error), 1) << "frames after a failure do not retry until the next change";
  // A new change allows one more attempt, which fails again and raises the count from 1 to 2.
  prefs.SetInt("a", 2);
  prefs.FlushIfDirty();
  EXPECT_EQ(logs.Count(LogLevel::Error), 2);
}

TEST_F(PlayerPrefsFile, SaveCreatesTheUserDataFolder) {
  PlayerPrefs prefs(dir.path() / "new" / "folder" / "prefs.json");
  prefs.SetInt("a", 1);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(PlayerPrefs(dir.path() / "new" / "folder" / "prefs.json").GetInt("a"), 1);
}

TEST_F(PlayerPrefsFile, MemoryOnlyPrefsTouchNoFile) {
  PlayerPrefs prefs;
  prefs.SetString("a", "b");
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.GetString("a"), "b");
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Invalid UTF-8 cannot be saved as it is, and any rewriting could merge two keys: it is refused.
TEST_F(PlayerPrefsFile, InvalidUtf8KeysAndValuesAreRefusedAndChangeNothing) {
  const std::string replacement = "key\xEF\xBF\xBD";  // the text a lossy rewrite would give
  struct Case {
    const char* label;
    std::string key;
    std::string value;
  };
  // Four rows spoil the key and the fifth pairs a valid key with a spoiled value, so both
  // arguments of SetString are checked. E4 B8 lacks the third byte its lead byte calls for, C0 AF
  // spells "/" in two bytes where one is enough, and ED A0 80 encodes U+D800.
  const Case cases[] = {
      {"stray byte in the key", "key\xFF", "v"},
      {"truncated sequence in the key", "key\xE4\xB8", "v"},
      {"overlong encoding in the key", "key\xC0\xAF", "v"},
      {"surrogate in the key", "key\xED\xA0\x80", "v"},
      {"stray byte in the value", replacement, "bad\xFE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(file);
    logs.Clear();
    {
      PlayerPrefs prefs(file);
      prefs.SetString(replacement, "kept");
      prefs.SetInt("coins", 5);
      ASSERT_TRUE(prefs.Save());
      prefs.SetString(c.key, c.value);
      if (c.key != replacement) {
        prefs.SetInt(c.key, 1);
        prefs.SetFloat(c.key, 2.0f);
        EXPECT_FALSE(prefs.HasKey(c.key));
      }
      EXPECT_EQ(prefs.GetString(replacement), "kept");
      // A bad key is refused by SetString, SetInt and SetFloat with one error each, making 3. For
      // the bad value only SetString is refused, making 1.
      EXPECT_EQ(logs.Count(LogLevel::Error), c.key != replacement ? 3 : 1);
      EXPECT_TRUE(logs.Contains("not valid UTF-8"));
    }
    PlayerPrefs again(file);
    EXPECT_EQ(again.GetString(replacement), "kept");
    EXPECT_EQ(again.GetInt("coins"), 5);
  }
}

// A crash during a save leaves "<file>.tmp"; the real file (or its absence) wins and the leftover goes.
TEST_F(PlayerPrefsFile, StaleTempFileIsRemovedAtLoad) {
  fs::path tmp = file;
  tmp += ".tmp";
  for (bool realFile : {true, false}) {
    SCOPED_TRACE(realFile ? "with the real file" : "without the real file");
    fs::remove(file);
    if (realFile) Write(file, R"({"ints":{"stars":9}})");
    // This leftover is complete, valid JSON, so adopting it would yield 1. Without a real file the
    // expected -1 is the caller's default, which shows the leftover was not used as a replacement.
    Write(tmp, R"({"ints":{"stars":1}})");
    PlayerPrefs prefs(file);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_EQ(prefs.GetInt("stars", -1), realFile ? 9 : -1);
  }
  EXPECT_EQ(logs.Count(LogLevel::Error), 0);
}

}  // namespace
