/*
 * Checks the two loggers by reading back the level and text they hand to the engine log, which the
 * fixture captures. DebugUtil depends on a process-wide switch that decides whether it writes at
 * all, and its tests set that switch before logging. DebugUtils ignores the switch, maps its type
 * argument to a log level and wraps the message in a colour tag.
 */
#include <gtest/gtest.h>

#include "framework/util/DebugUtil.h"
#include "framework/util/DebugUtils.h"
#include "support/FrameworkFixture.h"

namespace {

using candrel::DebugUtil;
using candrel::DebugUtils;
using candrel::LogColor;
using candrel::LogType;
using engine::LogLevel;

using Loggers = frameworktest::FrameworkTest;

TEST_F(Loggers, DebugUtilWritesTagAndMessageOnlyWhileOpen) {
  DebugUtil::SetOpenLog(false);
  DebugUtil::Log("Tag：", "hidden", "red");
  DebugUtil::Log("Tag：", "hidden", 1.0f, 0.0f, 0.0f);
  // Both overloads, the named colour and the three floats, have to obey the closed switch.
  EXPECT_TRUE(logs.entries().empty());

  DebugUtil::SetOpenLog(true);
  DebugUtil::Log("Tag：", "shown", "red");
  DebugUtil::Log("Tag：", "also", 0.0f, 1.0f, 0.0f);
  ASSERT_EQ(logs.entries().size(), 2u);
  EXPECT_EQ(logs.entries()[0].level, LogLevel::Info);
  // Tag and message are joined by one space, and the colour leaves no trace in the captured text.
  EXPECT_EQ(logs.entries()[0].text, "Tag： shown");
  EXPECT_EQ(logs.entries()[1].text, "Tag： also");
}

// A plain test without the fixture, since it reads the switch as the process started with it.
TEST(DebugUtilBuild, TheLogStartsClosedOnlyInShippedBuilds) {
#ifdef NDEBUG
  constexpr bool kShipped = true;
#else
  constexpr bool kShipped = false;
#endif
  // Nothing before this test has switched it (the framework fixture restores the previous state).
  EXPECT_EQ(DebugUtil::isOpenLog(), !kShipped);
}

TEST_F(Loggers, DebugUtilsWrapsColoursAndPicksTheLevel) {
  struct Case {
    LogType type;
    LogColor color;
    LogLevel level;
    const char* text;
  };
  // The default colour adds no tag. In the last row, the out-of-range type 7 falls back to Info
  // and colour 9 to bare text.
  const Case cases[] = {
      {LogType::Normal, LogColor::Default, LogLevel::Info, "plain"},
      {LogType::Normal, LogColor::Green, LogLevel::Info, "<color=#00A000>plain</color>"},
      {LogType::Warning, LogColor::Blue, LogLevel::Warning, "<color=#00FFFF>plain</color>"},
      {LogType::Error, LogColor::Yellow, LogLevel::Error, "<color=#FFFF00>plain</color>"},
      {LogType::Error, LogColor::Red, LogLevel::Error, "<color=#FF0000>plain</color>"},
      {static_cast<LogType>(7), static_cast<LogColor>(9), LogLevel::Info, "plain"},
  };
  for (const Case& c : cases) DebugUtils::Log("plain", c.type, c.color);
  // Stops here on a wrong count, because the loop below indexes the entries by case number.
  ASSERT_EQ(logs.entries().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(logs.entries()[i].level, cases[i].level);
    EXPECT_EQ(logs.entries()[i].text, cases[i].text);
  }
}

TEST_F(Loggers, DebugUtilsWritesEvenWhenTheDebugLogIsClosed) {
  DebugUtil::SetOpenLog(false);
  // Passing no colour must also work; the warning arrives although the switch was closed just
  // before.
  DebugUtils::Log("kept", LogType::Warning);
  EXPECT_EQ(logs.Count(LogLevel::Warning), 1);
}

}  // namespace
