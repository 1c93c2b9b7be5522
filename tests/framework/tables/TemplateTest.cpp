/*
 * Tests how tab-separated tables under Templates/ become typed records, and how the managers,
 * lookups and item bags built on them behave. Probe record types declare their columns in a
 * property table; the fixture writes table text, and the first request for the rows makes
 * TemplateMgr derive the path from the type name, parse the cells and store them through the
 * setters. The outcome, whether loaded, missing or failed, is remembered until the process state
 * is reset, so new text needs a reset before it is asked for. Fatal failures go to a handler that
 * collects them in the fixture, where tests compare line, column, value and reason. The bag tests
 * use the same probe table, because setting an item's template Id looks up a record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/singletons/ProcessState.h"
#include "framework/tables/BagBase4Data.h"
#include "framework/tables/BagBase4Template.h"
#include "framework/tables/ErrorCodeTemplateMgr.h"
#include "framework/tables/TemplateMgr.h"
#include "support/FrameworkFixture.h"

namespace templatetest {

// The int8_t base and the gap between 0 and 5 matter to the conversion tests: 7 fits the base
// without having a name, while 200 does not fit at all.
enum class Temper : std::int8_t { Calm = 0, Angry = 5 };

}  // namespace templatetest

// Enumeration names come before any use of the enumeration as a column.
CANDREL_ENUM_NAMES(templatetest::Temper, {"Calm", templatetest::Temper::Calm},
                   {"Angry", templatetest::Temper::Angry})

namespace templatetest {

/// A record with a column of every kind the loader handles, and the ways a store can fail.
class ProbeTemplate : public candrel::TemplateBase {
 public:
  // A non-empty default lets tests tell a cell that was never there (Name stays "unset") from a
  // cell that is present but empty (Name becomes "").
  ProbeTemplate() { mName = "unset"; }
  CANDREL_RECORD_PROPERTY(std::string, Name);
  CANDREL_RECORD_PROPERTY(std::int32_t, Power);
  CANDREL_RECORD_PROPERTY(float, Speed);
  CANDREL_RECORD_PROPERTY(double, Range);
  CANDREL_RECORD_PROPERTY(bool, Boss);
  CANDREL_RECORD_PROPERTY(char, Grade);
  CANDREL_RECORD_PROPERTY(std::uint64_t, Seed);
  CANDREL_RECORD_PROPERTY(Temper, Mood);
  CANDREL_RECORD_PROPERTY(engine::Decimal, Reward);
  CANDREL_RECORD_PROPERTY(std::vector<int>, Tags);  // no cell converts to a list

  std::int32_t Level() const { return mLevel; }
  /// Refuses negative levels: such a cell cannot be stored.
  bool SetLevel(std::int32_t value) {
    // Returning false is how a setter reports refusal to the loader. The cell "-3" is a valid
    // Int32, so it converts and fails only here, which makes the whole table fail.
    if (value < 0) return false;
    mLevel = value;
    return true;
  }
  bool Trap() const { return false; }
  void SetTrap(bool armed) {
    if (armed) throw std::runtime_error("trap sprung");
  }
  /// Derived, so read-only.
  std::int32_t Rank() const { return mPower / 10; }

  std::string mCache = "untouched";  // a plain field: never a column

  static const candrel::PropertyTable& Properties() {
    // Lists just the record's own columns; the tests load Id as well without it being named here.
    // The static local is built on the first call and shared by later ones.
    static const candrel::PropertyTable table = candrel::TemplateColumns<ProbeTemplate>({
        CANDREL_PROPERTY(ProbeTemplate, Name),
        CANDREL_PROPERTY(ProbeTemplate, Power),
        CANDREL_PROPERTY(ProbeTemplate, Speed),
        CANDREL_PROPERTY(ProbeTemplate, Range),
        CANDREL_PROPERTY(ProbeTemplate, Boss),
        CANDREL_PROPERTY(ProbeTemplate, Grade),
        CANDREL_PROPERTY(ProbeTemplate, Seed),
        CANDREL_PROPERTY(ProbeTemplate, Mood),
        CANDREL_PROPERTY(ProbeTemplate, Reward),
        CANDREL_PROPERTY(ProbeTemplate, Tags),
        CANDREL_PROPERTY(ProbeTemplate, Level),
        CANDREL_PROPERTY(ProbeTemplate, Trap),
        CANDREL_READONLY_PROPERTY(ProbeTemplate, Rank),
    });
    return table;
  }

 private:
  std::int32_t mLevel = 0;
};

class ProbeTemplateMgr : public candrel::BagBase4Template<ProbeTemplate, ProbeTemplateMgr> {};

/// A record whose table is never shipped.
class AbsentTemplate : public candrel::TemplateBase {
 public:
  static const candrel::PropertyTable& Properties() {
    // An empty list is enough, since the tests need only the type name, from which the path
    // Templates/absents is derived.
    static const candrel::PropertyTable table = candrel::TemplateColumns<AbsentTemplate>({});
    return table;
  }
};

class AbsentTemplateMgr : public candrel::BagBase4Template<AbsentTemplate, AbsentTemplateMgr> {};

/// A record whose setter asks for another table while its own is loading.
class NestedTemplate : public candrel::TemplateBase {
 public:
  std::uint32_t Link() const { return 0; }
  // Runs while the nesteds table is being loaded, so this request re-enters TemplateMgr in the
  // middle of a load. The cell value itself is ignored; what is recorded is whether the inner
  // request got a table.
  void SetLink(std::uint32_t) {
    sawProbes = candrel::TemplateMgr::Instance().GetTemplates<ProbeTemplate>() != nullptr;
  }
  // Starts true so that false proves two things: the setter ran, and the nested request returned
  // null.
  bool sawProbes = true;

  static const candrel::PropertyTable& Properties() {
    static const candrel::PropertyTable table =
        candrel::TemplateColumns<NestedTemplate>({CANDREL_PROPERTY(NestedTemplate, Link)});
    return table;
  }
};

/// An owned item of a probe row.
class HeroItem : public candrel::DataBase<ProbeTemplate> {
 public:
  CANDREL_RECORD_PROPERTY(std::int32_t, Level);
  CANDREL_RECORD_PROPERTY(std::string, Title);

  // DataColumns takes the item's own columns. Sorting by Id or asking for Template by name works
  // on top of these two without listing them here.
  static const candrel::PropertyTable& Properties() {
    static const candrel::PropertyTable table = candrel::DataColumns<HeroItem>({
        CANDREL_PROPERTY(HeroItem, Level),
        CANDREL_PROPERTY(HeroItem, Title),
    });
    return table;
  }
};

class HeroBag : public candrel::BagBase4Data<HeroItem, ProbeTemplate> {};

}  // namespace templatetest

namespace {

using candrel::ErrorCodeTemplate;
using candrel::ErrorCodeTemplateMgr;
using candrel::TableLoadError;
using candrel::TableStatus;
using candrel::TemplateMgr;
using candrel::TemplateValue;
using candrel::ValueTypeOf;
using engine::Decimal;
using templatetest::AbsentTemplate;
using templatetest::AbsentTemplateMgr;
using templatetest::HeroBag;
using templatetest::HeroItem;
using templatetest::NestedTemplate;
using templatetest::ProbeTemplate;
using templatetest::ProbeTemplateMgr;
using templatetest::Temper;

/// Fresh table singletons per test, with a fatal handler that records instead of quitting.
class TemplateTables : public frameworktest::FrameworkTest {
 protected:
  // Installs the recording handler before the test body runs, so a fatal table error in the test
  // lands in `fatal`.
  TemplateTables() { Reset(); }
  // The handler captures this fixture, so no table may be loaded through it once the fixture is
  // gone.
  ~TemplateTables() override { candrel::ProcessState::ResetAll(); }
  /// Forgets every table singleton (with the rest of the process state) and records fatal errors.
  void Reset() {
    // The reset comes first so that the handler is installed on the fresh state. `fatal` is
    // deliberately not emptied here: it keeps collecting across several ShipProbes calls, and a
    // test that wants a clean list must clear it.
    candrel::ProcessState::ResetAll();
    TemplateMgr::SetFatalTableErrorHandler([this](const TableLoadError& e) { fatal.push_back(e); });
  }
  /// Ships `text` as the probe table and forgets every loaded table.
  void ShipProbes(const std::string& text) {
    // Loaded, failed and missing results are all remembered, so without this reset the new text
    // would never be read. Tests fetch Instance() and row pointers again after this call instead
    // of carrying them over.
    Reset();
    WriteData("Templates/probes.tsv", text);
  }
  // Asking the manager for its items is what triggers the load. The reference is to the manager's
  // own list, so use it before the next reset.
  const std::vector<ProbeTemplate*>& Probes() { return ProbeTemplateMgr::Instance().AllItems(); }

  std::vector<TableLoadError> fatal;
};

// A plain copy of the three columns that the loading cases compare, so expected rows can be
// written as literals and compared as vectors. The stream operator gives readable output when a
// comparison fails.
struct RowView {
  std::uint32_t id;
  std::string name;
  std::int32_t power;
  friend bool operator==(const RowView&, const RowView&) = default;
  friend std::ostream& operator<<(std::ostream& os, const RowView& r) {
    return os << "{" << r.id << ", \"" << r.name << "\", " << r.power << "}";
  }
};

TEST_F(TemplateTables, TablePathComesFromTheRecordTypeName) {
  struct Case {
    const char* typeName;
    const char* path;
  };
  // The rule is traceable from the cases: take the part after the last "::" or ".", drop each
  // "Template", lower the case and add "s". So a::b::TemplateTemplateParticle gives "particles",
  // with both occurrences gone, and EnemyTemplate gives "enemys", because the plural is a bare
  // "s".
  for (const Case& c : {Case{"candrel::SkillTemplate", "Templates/skills"},
                        Case{"candrel::EnemyTemplate", "Templates/enemys"},
                        Case{"Game.Battle.StateTemplate", "Templates/states"},
                        Case{"ErrorCodeTemplate", "Templates/errorcodes"},
                        Case{"a::b::TemplateTemplateParticle", "Templates/particles"}}) {
    EXPECT_EQ(TemplateMgr::TablePathFor(c.typeName), c.path) << c.typeName;
  }
  // The typed form must agree with the text form, namespace removed. The path has no extension;
  // the files the tests write add ".tsv".
  EXPECT_EQ(TemplateMgr::TablePathOf<ErrorCodeTemplate>(), "Templates/errorcodes");
  EXPECT_EQ(TemplateMgr::TablePathOf<ProbeTemplate>(), "Templates/probes");
}

TEST_F(TemplateTables, LoadingRulesForLinesCellsAndHeaders) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<RowView> rows;
  };
  // One trailing tab is swallowed, so "1\t5\t" has two cells and Name keeps "unset", while
  // "1\t5\t\t" has three and Name becomes "". The comment mark counts on data lines only: "#Id" as
  // a header is a column that matches no property, so the row keeps Id 0. A line starting with a
  // tab is dropped whole, even when cells follow. The unreadable "1x" leaves Power at 0 and the
  // load still succeeds.
  const std::vector<Case> cases = {
      {"line feeds", "Id\tName\tPower\n1\ta\t10\n2\tb\t20\n", {{1, "a", 10}, {2, "b", 20}}},
      {"carriage returns too", "Id\tName\tPower\r\n1\ta\t10\r\n2\tb\t20\r\n", {{1, "a", 10}, {2, "b", 20}}},
      {"header case ignored", "ID\tname\tPOWER\n1\ta\t10\n", {{1, "a", 10}}},
      {"columns in any order", "Power\tId\tName\n10\t1\ta\n", {{1, "a", 10}}},
      {"comments skipped", "Id\tName\n# note\t9\n1\ta\n#2\tb\n", {{1, "a", 0}}},
      {"a line starting with a tab is dropped", "Id\tName\n1\ta\n\t2\tb\n", {{1, "a", 0}}},
      {"blank lines dropped", "Id\tName\n\n1\ta\n\n\n2\tb", {{1, "a", 0}, {2, "b", 0}}},
      {"one trailing tab adds no cell", "Id\tPower\tName\n1\t5\t\n", {{1, "unset", 5}}},
      {"two trailing tabs leave one empty cell", "Id\tPower\tName\n1\t5\t\t\n", {{1, "", 5}}},
      {"trailing tab on the header", "Id\tName\t\n1\ta\t\n", {{1, "a", 0}}},
      {"short rows keep defaults", "Id\tName\tPower\n1\n2\tb\n", {{1, "unset", 0}, {2, "b", 0}}},
      {"missing column keeps defaults", "Id\tName\n1\ta\n", {{1, "a", 0}}},
      {"unknown columns and cells past the header ignored",
       "Id\tColour\tName\n1\tred\ta\t77\t88\n",
       {{1, "a", 0}}},
      {"letters in a number column read 0", "Id\tName\tPower\n1\ta\t1x\n", {{1, "a", 0}}},
      {"header with a comment mark is still the header", "#Id\tName\n1\ta\n", {{0, "a", 0}}},
      {"byte order mark", "\xEF\xBB\xBFId\tName\n3\tc\n", {{3, "c", 0}}},
      {"only a header", "Id\tName\n", {}},
  };
  for (const Case& c : cases) {
    // Resets as well as writes, so each case loads from scratch in spite of the remembered result
    // of the one before.
    ShipProbes(c.text);
    std::vector<RowView> rows;
    for (const ProbeTemplate* p : Probes()) rows.push_back({p->Id(), p->Name(), p->Power()});
    EXPECT_EQ(rows, c.rows) << c.what;
    // Holds for the header-only case too: a table with no rows is Loaded, which is different from
    // Missing.
    EXPECT_EQ(TemplateMgr::Instance().StatusOf<ProbeTemplate>(), TableStatus::Loaded) << c.what;
  }
  // One check covers all cases, because the list is not emptied between them.
  EXPECT_TRUE(fatal.empty());
}

TEST_F(TemplateTables, EveryColumnKindLoadsAndPlainFieldsStayUntouched) {
  // Shows the lenient side of loading. Spaces around 7 are trimmed, "+3" passes the Level setter,
  // the Seed is the largest uint64_t, and the Tags cell, which no conversion handles, is skipped
  // without a fatal error.
  ShipProbes(
      "Id\tSpeed\tRange\tBoss\tGrade\tSeed\tMood\tReward\tTags\tLevel\tmCache\n"
      " 7 \t2.5\t-1e-3\ttrue\tS\t18446744073709551615\tAngry\t0.10\t1,2\t+3\tcached\n");
  ASSERT_EQ(Probes().size(), 1u);
  const ProbeTemplate& p = *Probes()[0];
  EXPECT_EQ(p.Id(), 7u);
  EXPECT_EQ(p.Speed(), 2.5f);
  // Exact comparison is right here: "-1e-3" and the literal -0.001 must round to the same double.
  EXPECT_EQ(p.Range(), -0.001);
  EXPECT_TRUE(p.Boss());
  EXPECT_EQ(p.Grade(), 'S');
  EXPECT_EQ(p.Seed(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(p.Mood(), Temper::Angry);
  // The scale is kept: a Decimal read from "0.10" prints its trailing zero, which a double could
  // not remember.
  EXPECT_EQ(p.Reward().ToString(), "0.10");
  EXPECT_TRUE(p.Tags().empty());
  EXPECT_EQ(p.Level(), 3);
  EXPECT_EQ(p.mCache, "untouched");
}

TEST_F(TemplateTables, FatalFailuresNameTableLineColumnAndValue) {
  struct Case {
    const char* what;
    std::string text;
    // Counted in physical lines from 1, with the header and comment lines included.
    int line;
    std::string column, value, reason;
  };
  const std::vector<Case> cases = {
      {"duplicate Id", "Id\tName\n1\ta\n# between\n1\tb\n", 4, "Id", "1", "duplicate Id (first on line 2)"},
      {"duplicate Id under a lower-case header", "id\tName\n5\ta\n5\tb\n", 3, "id", "5",
       "duplicate Id (first on line 2)"},
      {"no Id column: every row is Id 0", "Name\na\nb\n", 3, "Id", "", "duplicate Id (first on line 2)"},
      {"a value the setter refuses", "Id\tLevel\n1\t4\n2\t-3\n", 3, "Level", "-3",
       "the value cannot be stored in property Level (Int32)"},
      {"a read-only column", "Id\tRank\n1\t3\n", 2, "Rank", "3", "property Rank (Int32) is read-only"},
      {"an exception while building", "Id\tTrap\n1\tfalse\n2\tTrue\n", 3, "", "", "trap sprung"},
  };
  for (const Case& c : cases) {
    ShipProbes(c.text);
    // ShipProbes leaves earlier errors in place, so the count of one below needs this clear. The
    // logs are cleared for the same reason.
    fatal.clear();
    logs.Clear();
    EXPECT_EQ(TemplateMgr::Instance().GetTemplates<ProbeTemplate>(), nullptr) << c.what;
    ASSERT_EQ(fatal.size(), 1u) << c.what;
    const TableLoadError& e = fatal[0];
    EXPECT_EQ(e.table, "Templates/probes") << c.what;
    EXPECT_EQ(e.line, c.line) << c.what;
    EXPECT_EQ(e.column, c.column) << c.what;
    EXPECT_EQ(e.value, c.value) << c.what;
    EXPECT_EQ(e.reason, c.reason) << c.what;
    EXPECT_TRUE(logs.Contains(e.Message())) << c.what;
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1) << c.what;
    // The failure is remembered: the table stays absent and the handler is not called again.
    EXPECT_TRUE(ProbeTemplateMgr::Instance().AllItems().empty()) << c.what;
    EXPECT_EQ(TemplateMgr::Instance().StatusOf<ProbeTemplate>(), TableStatus::Failed) << c.what;
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(TemplateMgr::Instance().ErrorOf<ProbeTemplate>(), nullptr);
    EXPECT_EQ(TemplateMgr::Instance().ErrorOf<ProbeTemplate>()->line, c.line);
    // Still one after AllItems, StatusOf and ErrorOf have all asked about the failed table.
    EXPECT_EQ(fatal.size(), 1u) << c.what;
  }
  // The last case has neither column nor value, so the message leaves those parts out instead of
  // printing empty quotes.
  EXPECT_EQ(fatal.back().Message(), "Templates/probes line 3: trap sprung");
}

TEST_F(TemplateTables, FatalMessageReadsAsOneLine) {
  ShipProbes("Id\n1\n1\n");
  // The result is unused; the call is made to trigger the load and its failure.
  TemplateMgr::Instance().GetTemplates<ProbeTemplate>();
  ASSERT_EQ(fatal.size(), 1u);
  EXPECT_EQ(fatal[0].Message(),
            "Templates/probes line 3, column \"Id\", value \"1\": duplicate Id (first on line 2)");
}

TEST_F(TemplateTables, AMissingTableIsLoggedOnceAndStaysAbsent) {
  TemplateMgr& mgr = TemplateMgr::Instance();
  // No file exists for this type yet. A missing table gives null and a log line, not a call to the
  // fatal handler, as the last check confirms.
  EXPECT_EQ(mgr.GetTemplates<AbsentTemplate>(), nullptr);
  EXPECT_TRUE(logs.Contains("查无此表：  Templates/absents"));
  EXPECT_EQ(mgr.StatusOf<AbsentTemplate>(), TableStatus::Missing);
  logs.Clear();
  WriteData("Templates/absents.tsv", "Id\n1\n");  // too late: the absence is remembered
  // The list form returns an empty list where GetTemplates returns null, so callers can loop
  // without a check.
  EXPECT_TRUE(mgr.GetTemplateList<AbsentTemplate>().empty());
  EXPECT_EQ(AbsentTemplateMgr::Instance().FindItemById(1), nullptr);
  // Neither the list request nor the manager's lookup may log the absence a second time.
  EXPECT_FALSE(logs.Contains("查无此表"));
  EXPECT_TRUE(fatal.empty());
}

TEST_F(TemplateTables, ATableAskedForDuringAnotherLoadIsRefusedNotRemembered) {
  // The probe table must really exist, so that a null inside the setter can come only from the
  // refusal and not from a missing file.
  ShipProbes("Id\n1\n");
  WriteData("Templates/nesteds.tsv", "Id\tLink\n1\t1\n");
  TemplateMgr& mgr = TemplateMgr::Instance();
  // Loading nesteds calls SetLink for row 1, which asks for the probes while this load is still
  // running.
  const auto* nested = mgr.GetTemplates<NestedTemplate>();
  ASSERT_NE(nested, nullptr);
  EXPECT_FALSE(nested->Find(1)->sawProbes);
  EXPECT_TRUE(logs.Contains("Templates/probes requested while another table loads"));
  // NotLoaded, rather than Missing or Failed, is what allows the next request to load the table
  // normally.
  EXPECT_EQ(mgr.StatusOf<ProbeTemplate>(), TableStatus::NotLoaded);
  EXPECT_NE(mgr.GetTemplates<ProbeTemplate>(), nullptr);
  EXPECT_TRUE(fatal.empty());
}

TEST_F(TemplateTables, ReadValueConvertsEveryKind) {
  struct Case {
    candrel::ValueType type;
    std::string text;
    // Empty means the text must be refused. A refused cell is not fatal by itself; it becomes so
    // only when a converted value cannot be stored.
    std::optional<TemplateValue> expected;
  };
  const auto none = std::nullopt;
  const auto temper = ValueTypeOf<Temper>();
  // Enumeration values travel as a number plus the enumInfo describing their names, so "Angry" and
  // "5" must produce equal values.
  const auto angry = TemplateValue(candrel::EnumValue{temper.enumInfo, 5});
  // Numbers, booleans, decimals and enumerations are trimmed, while char and string cells are
  // taken as they are, so " " is a valid char. A number must use the whole cell and fit its type:
  // int8_t takes "127" and refuses "128". Unsigned types accept "-0" but not "-1". Floating values
  // that are too large are refused ("1e39" as float), and those that are too small become zero
  // ("1e-50"). Enumerations take a name in its exact case or a number: the unnamed 7 passes, while
  // 200 overflows int8_t and is refused.
  const std::vector<Case> cases = {
      {ValueTypeOf<bool>(), "True", true},
      {ValueTypeOf<bool>(), "false", false},
      {ValueTypeOf<bool>(), "  tRuE ", true},
      {ValueTypeOf<bool>(), "1", none},
      {ValueTypeOf<bool>(), "yes", none},
      {ValueTypeOf<bool>(), "", none},
      {ValueTypeOf<char>(), "x", 'x'},
      {ValueTypeOf<char>(), " ", ' '},
      {ValueTypeOf<char>(), "xy", none},
      {ValueTypeOf<char>(), "", none},
      {ValueTypeOf<char32_t>(), "龙", U'龙'},
      {ValueTypeOf<char32_t>(), "龙龙", none},
      {ValueTypeOf<char32_t>(), "\xE9", none},
      {ValueTypeOf<std::int8_t>(), "127", std::int8_t{127}},
      {ValueTypeOf<std::int8_t>(), "-128", std::int8_t{-128}},
      {ValueTypeOf<std::int8_t>(), "128", none},
      {ValueTypeOf<std::int8_t>(), " +5 ", std::int8_t{5}},
      {ValueTypeOf<std::int8_t>(), "- 5", none},
      {ValueTypeOf<std::int16_t>(), "-32768", std::int16_t{-32768}},
      {ValueTypeOf<std::int16_t>(), "32768", none},
      {ValueTypeOf<std::int32_t>(), "\t-42 ", std::int32_t{-42}},
      {ValueTypeOf<std::int32_t>(), "2147483647", std::int32_t{2147483647}},
      {ValueTypeOf<std::int32_t>(), "-2147483649", none},
      {ValueTypeOf<std::int32_t>(), "5a", none},
      {ValueTypeOf<std::int32_t>(), "1 2", none},
      {ValueTypeOf<std::int32_t>(), "1.0", none},
      {ValueTypeOf<std::int32_t>(), "", none},
      {ValueTypeOf<std::int32_t>(), "+", none},
      {ValueTypeOf<std::int64_t>(), "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {ValueTypeOf<std::int64_t>(), "9223372036854775808", none},
      {ValueTypeOf<long long>(), "99999999999999999999999", none},
      {ValueTypeOf<std::uint8_t>(), "255", std::uint8_t{255}},
      {ValueTypeOf<std::uint8_t>(), "256", none},
      {ValueTypeOf<std::uint8_t>(), "+7", std::uint8_t{7}},
      {ValueTypeOf<std::uint8_t>(), "-0", std::uint8_t{0}},
      {ValueTypeOf<std::uint8_t>(), "-1", none},
      {ValueTypeOf<std::uint16_t>(), "65535", std::uint16_t{65535}},
      {ValueTypeOf<std::uint32_t>(), " 12 ", std::uint32_t{12}},
      {ValueTypeOf<std::uint32_t>(), "4294967295", std::uint32_t{4294967295u}},
      {ValueTypeOf<std::uint32_t>(), "4294967296", none},
      {ValueTypeOf<std::uint64_t>(), "18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
      {ValueTypeOf<std::uint64_t>(), "18446744073709551616", none},
      {ValueTypeOf<float>(), "1.5", 1.5f},
      {ValueTypeOf<float>(), " -0.25 ", -0.25f},
      {ValueTypeOf<float>(), "+.5", 0.5f},
      {ValueTypeOf<float>(), "1e3", 1000.0f},
      {ValueTypeOf<float>(), "3", 3.0f},
      {ValueTypeOf<float>(), "1,5", none},
      {ValueTypeOf<float>(), "inf", none},
      {ValueTypeOf<float>(), "nan", none},
      {ValueTypeOf<float>(), "0x10", none},
      {ValueTypeOf<float>(), "1e39", none},
      {ValueTypeOf<float>(), "1e-50", 0.0f},
      {ValueTypeOf<float>(), "", none},
      {ValueTypeOf<double>(), "0.1", 0.1},
      {ValueTypeOf<double>(), "1e308", 1e308},
      {ValueTypeOf<double>(), "1e309", none},
      {ValueTypeOf<double>(), "-1e-400", -0.0},
      {ValueTypeOf<double>(), "1.", 1.0},
      {ValueTypeOf<Decimal>(), "0.1", Decimal::FromScaled(1, 1)},
      {ValueTypeOf<Decimal>(), " -12.50 ", Decimal::FromScaled(-1250, 2)},
      {ValueTypeOf<Decimal>(), "abc", none},
      {ValueTypeOf<Decimal>(), "", none},
      {ValueTypeOf<std::string>(), " a b ", std::string(" a b ")},
      {ValueTypeOf<std::string>(), "", std::string()},
      {temper, "Angry", angry},
      {temper, " Angry ", angry},
      {temper, "5", angry},
      {temper, "7", TemplateValue(candrel::EnumValue{temper.enumInfo, 7})},
      {temper, "angry", none},
      {temper, "200", none},
      {temper, "", none},
      {ValueTypeOf<std::vector<int>>(), "1,2", none},
  };
  for (const Case& c : cases) {
    // A static call on text alone, so no table has to be shipped for these cases.
    const std::optional<TemplateValue> got = TemplateMgr::ReadValue(c.type, c.text);
    EXPECT_EQ(got, c.expected) << candrel::ValueKindName(c.type.kind) << " \"" << c.text << "\" gave "
                               << (got ? candrel::ValueText(*got) : "nothing");
  }
}

TEST_F(TemplateTables, DecimalCellsKeepEveryDigit) {
  // 29 significant digits, far more than a double can hold, so any detour through floating point
  // would show.
  const auto value = TemplateMgr::ReadValue(ValueTypeOf<Decimal>(), "12345678901234567890.123456789");
  ASSERT_TRUE(value.has_value());
  const Decimal& d = std::get<Decimal>(*value);
  EXPECT_EQ(d.ToString(), "12345678901234567890.123456789");
  // Taking away the whole part leaves 0.123456789, which is 123456789 at scale 9. This checks the
  // numeric value and not just the printed text.
  EXPECT_EQ(d - Decimal::Parse("12345678901234567890").value(), Decimal::FromScaled(123456789, 9));
}

TEST_F(TemplateTables, LookupsByIdAndByPropertyValue) {
  ShipProbes("Id\tName\tPower\tBoss\n1\ta\t10\tfalse\n2\tb\t20\ttrue\n3\tc\t20\tfalse\n4\td\t30\tfalse\n");
  TemplateMgr& mgr = TemplateMgr::Instance();
  ASSERT_NE(mgr.GetTemplateById<ProbeTemplate>(3), nullptr);
  EXPECT_EQ(mgr.GetTemplateById<ProbeTemplate>(3)->Name(), "c");
  logs.Clear();
  EXPECT_EQ(mgr.GetTemplateById<ProbeTemplate>(9), nullptr);
  EXPECT_TRUE(logs.Contains("Templates/probes: no row with Id 9"));

  struct Case {
    const char* what;
    ProbeTemplate* found;
    const char* name;
  };
  // When nothing matches, the last row comes back, here "d", so a non-null result does not prove a
  // match. The value's type must equal the column's: Power is Int32, so an int64_t 10 misses row 1
  // and yields "d". Property names are case-sensitive here, unlike header names. Power 20 is held
  // by rows 2 and 3, and the earlier one, "b", is returned.
  const Case cases[] = {
      {"first of two matches", mgr.GetTemplateByPropValue<ProbeTemplate>("Power", std::int32_t{20}), "b"},
      {"boolean", mgr.GetTemplateByPropValue<ProbeTemplate>("Boss", true), "b"},
      {"Id needs its own kind", mgr.GetTemplateByPropValue<ProbeTemplate>("Id", std::uint32_t{1}), "a"},
      {"no match gives the last", mgr.GetTemplateByPropValue<ProbeTemplate>("Power", std::int32_t{99}), "d"},
      {"another kind never matches", mgr.GetTemplateByPropValue<ProbeTemplate>("Power", std::int64_t{10}),
       "d"},
      {"strings are not value types", mgr.GetTemplateByPropValue<ProbeTemplate>("Name", std::string("a")),
       "d"},
      {"names are exact", mgr.GetTemplateByPropValue<ProbeTemplate>("power", std::int32_t{10}), "d"},
      {"unknown property", mgr.GetTemplateByPropValue<ProbeTemplate>("Nope", std::int32_t{10}), "d"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.found, nullptr) << c.what;
    EXPECT_EQ(c.found->Name(), c.name) << c.what;
  }
  // This resets the tables, so the next line asks for Instance() again instead of using `mgr`.
  // With no rows there is no last one to fall back on, and the result is null.
  ShipProbes("Id\tPower\n");
  EXPECT_EQ(TemplateMgr::Instance().GetTemplateByPropValue<ProbeTemplate>("Power", std::int32_t{1}), nullptr);
}

TEST_F(TemplateTables, ManagerListsRowsInFileOrderAndFindsById) {
  ShipProbes("Id\tName\n30\tc\n10\ta\n20\tb\n");
  ProbeTemplateMgr& bag = ProbeTemplateMgr::Instance();
  EXPECT_EQ(&ProbeTemplateMgr::Instance(), &bag);
  ASSERT_EQ(bag.AllItems().size(), 3u);
  EXPECT_EQ(bag[0]->Name(), "c");
  // An index equal to the size gives null instead of reading past the end.
  EXPECT_EQ(bag[3], nullptr);
  EXPECT_EQ(bag.FindItemById(20)->Name(), "b");
  EXPECT_EQ(bag.FindItemById(21), nullptr);
  EXPECT_EQ(bag.FindItemById(-1), nullptr);
  // The list is the manager's own: changing it changes what the finders see, not the table.
  ProbeTemplate* first = bag[0];
  // The list goes from c, a, b to b, a, b, so Id 30 can no longer be found through the manager.
  EXPECT_TRUE(bag.SetAt(0, bag[2]));
  EXPECT_EQ(bag.FindItemById(30), nullptr);
  // SetAt replaces existing entries and does not append: with three items, index 3 is refused.
  EXPECT_FALSE(bag.SetAt(3, first));
  // TemplateMgr still finds the row and returns the same pointer, so the manager's list points at
  // the table's records rather than at copies.
  EXPECT_EQ(TemplateMgr::Instance().GetTemplateById<ProbeTemplate>(30), first);
  bag.SetAllItems({first});
  EXPECT_EQ(bag.FindItemById(30), first);
  EXPECT_EQ(bag.FindItemById(20), nullptr);
}

TEST_F(TemplateTables, SetAtBeforeFillingWritesNothing) {
  ShipProbes("Id\n1\n");
  ProbeTemplateMgr& bag = ProbeTemplateMgr::Instance();
  // SetAt does not load the list itself. It is still empty here, so index 0 is out of range; had
  // it been filled first, the null would have replaced row 1.
  EXPECT_FALSE(bag.SetAt(0, nullptr));
  ASSERT_NE(bag[0], nullptr);
  EXPECT_EQ(bag[0]->Id(), 1u);
}

class ErrorCodes : public TemplateTables {
 protected:
  void ShipErrorCodes(const std::string& text) {
    // Needed before writing, as in ShipProbes, or a remembered result would hide the new text.
    Reset();
    WriteData("Templates/errorcodes.tsv", text);
  }
};

TEST_F(ErrorCodes, TheShippedTableLoadsAndMatchesTheServerFailures) {
  // Reads the table from the source tree in binary mode, so its line endings and UTF-8 bytes reach
  // the loader unchanged.
  std::ifstream in(std::filesystem::path(CANDREL_SOURCE_DIR) / "data/Templates/errorcodes.tsv",
                   std::ios::binary);
  ASSERT_TRUE(in);
  ShipErrorCodes(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  ErrorCodeTemplateMgr& mgr = ErrorCodeTemplateMgr::Instance();
  // Guards the loop below, which would pass without checking anything if no rows had loaded.
  ASSERT_FALSE(mgr.AllItems().empty());
  EXPECT_TRUE(fatal.empty());
  for (const ErrorCodeTemplate* row : mgr.AllItems()) {
    EXPECT_FALSE(row->Content().empty()) << row->Id();
    EXPECT_FALSE(row->Message().empty())
        << row->Id();  // no catch-all: unmatched failures keep their fallback
  }
  struct Case {
    const char* failure;
    std::int32_t code;
  };
  // Order in the file matters to these pairs. A row whose Message is 网络错误 also matches "http_网络错误"
  // as a suffix, so the row with code -1 has to stand before it.
  for (const Case& c : {Case{"10000003_token expired", 10000003}, Case{"10000025_设备异常", 10000025},
                        Case{"10000027_limit", 10000027}, Case{"http_网络错误", -1}, Case{"eee_解析错误", -2},
                        Case{"网络错误", -3}, Case{"解析错误", -4}}) {
    const ErrorCodeTemplate* row = mgr.FindErrorByMsg(c.failure);
    ASSERT_NE(row, nullptr) << c.failure;
    EXPECT_EQ(row->ErrorCode(), c.code) << c.failure;
    // Compares pointers: looking up by code must reach the same row as looking up by text, so no
    // earlier row may carry the same code.
    EXPECT_EQ(mgr.FindErrorByCode(c.code), row) << c.failure;
  }
  EXPECT_EQ(mgr.FindErrorByMsg("success"), nullptr);
  EXPECT_EQ(mgr.FindErrorByCode(0), nullptr);
}

TEST_F(ErrorCodes, MessagesMatchWhenEqualAsPrefixOrAsSuffixInFileOrder) {
  // The row's Message is tested against the start and the end of the incoming text. Row 4 equals
  // "limit reached" exactly, yet row 2 is a prefix of it and comes first, so B wins. "the limit of
  // today" has the word in the middle and matches nothing.
  ShipErrorCodes(
      "Id\tErrorCode\tMessage\tContent\n"
      "1\t100\t余额不足\tA\n"
      "2\t200\tlimit\tB\n"
      "3\t300\t_timeout\tC\n"
      "4\t300\tlimit reached\tD\n");
  ErrorCodeTemplateMgr& mgr = ErrorCodeTemplateMgr::Instance();
  struct Case {
    const char* msg;
    const char* content;  // null: no row
  };
  for (const Case& c : {Case{"余额不足", "A"}, Case{"余额不足，请稍后", "A"}, Case{"limit reached", "B"},
                        Case{"daily limit", "B"}, Case{"http_timeout", "C"},
                        Case{"the limit of today", nullptr}, Case{"", nullptr}}) {
    const ErrorCodeTemplate* row = mgr.FindErrorByMsg(c.msg);
    if (c.content == nullptr) {
      EXPECT_EQ(row, nullptr) << c.msg;
    } else {
      ASSERT_NE(row, nullptr) << c.msg;
      EXPECT_EQ(row->Content(), c.content) << c.msg;
    }
  }
  // Rows 3 and 4 share code 300; the first in the file is returned.
  EXPECT_EQ(mgr.FindErrorByCode(300)->Content(), "C");
  EXPECT_EQ(mgr.FindErrorByCode(400), nullptr);
}

TEST_F(ErrorCodes, AnEmptyMessageRowFirstMatchesEverything) {
  // An empty Message is a prefix of any text, so row 1 wins even for "limit", which row 2 equals.
  // File order decides, not the closeness of the match.
  ShipErrorCodes("Id\tErrorCode\tMessage\tContent\n1\t0\t\t通用\n2\t100\tlimit\tB\n");
  ErrorCodeTemplateMgr& mgr = ErrorCodeTemplateMgr::Instance();
  for (const char* msg : {"limit", "anything at all", ""}) {
    ASSERT_NE(mgr.FindErrorByMsg(msg), nullptr) << msg;
    EXPECT_EQ(mgr.FindErrorByMsg(msg)->Content(), "通用") << msg;
  }
}

class Bags : public TemplateTables {
 protected:
  // Ships the probe table before any item is made, because items look up their record when the
  // template Id is set.
  Bags() { ShipProbes("Id\tName\n1\tsword\n2\tshield\n3\tbow\n"); }
  static std::unique_ptr<HeroItem> Item(std::uint32_t id, std::uint32_t templateId, std::uint32_t number,
                                        std::int32_t level = 0, std::string title = "") {
    auto item = std::make_unique<HeroItem>();
    item->SetId(id);
    // Triggers the template lookup; an Id with no row leaves Template() null and logs it, but the
    // item is still usable.
    item->SetTemplateId(templateId);
    item->SetNumber(number);
    item->SetLevel(level);
    item->SetTitle(std::move(title));
    return item;
  }
  // Returns the Ids in the bag's current order, so tests can check both contents and sorting with
  // one comparison.
  std::vector<std::uint32_t> Ids() const {
    std::vector<std::uint32_t> ids;
    for (const auto& item : bag.AllItems()) ids.push_back(item->Id());
    return ids;
  }
  // As a member of the derived fixture, the bag and its items are destroyed before the base
  // destructor resets the tables their templates come from.
  HeroBag bag;
};

TEST_F(Bags, SettingTheTemplateIdLooksTheRecordUp) {
  auto item = Item(1, 2, 1);
  ASSERT_NE(item->Template(), nullptr);
  EXPECT_EQ(item->Template()->Name(), "shield");
  logs.Clear();
  // Changing to an unknown Id clears the earlier record instead of leaving "shield" in place.
  item->SetTemplateId(9);
  EXPECT_EQ(item->Template(), nullptr);
  EXPECT_TRUE(logs.Contains("no row with Id 9"));
}

TEST_F(Bags, AddingASameTemplateItemRaisesItsNumber) {
  EXPECT_TRUE(bag.AddItem(Item(1, 1, 2)));
  EXPECT_TRUE(bag.AddItem(Item(2, 2, 1)));
  // Template 1 is already held by item 1, so the numbers add up to 2 + 5 = 7 and no entry with Id
  // 3 appears.
  EXPECT_TRUE(bag.AddItem(Item(3, 1, 5)));
  EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(bag.FindItemByTemplateId(1)->Number(), 7u);
  EXPECT_FALSE(bag.AddItem(nullptr));
  // Two entries now fill the bag. The size check comes before the merge, so even an item that
  // would need no new entry is refused and the number stays 7.
  bag.SetBagSize(2);
  EXPECT_FALSE(bag.AddItem(Item(4, 3, 1)));  // full, even for a merge
  EXPECT_FALSE(bag.AddItem(Item(5, 1, 1)));
  EXPECT_EQ(bag.FindItemByTemplateId(1)->Number(), 7u);
  EXPECT_TRUE(bag.ContainsById(2));
  EXPECT_FALSE(bag.ContainsById(3));
  EXPECT_TRUE(bag.ContainsByTemplateId(2));
  EXPECT_FALSE(bag.ContainsByTemplateId(3));
}

TEST_F(Bags, RemovingTakesAtMostTheHeldNumber) {
  struct Case {
    std::uint32_t id, number;
    bool removed;
    std::optional<std::uint32_t> left;  // nullopt: the entry is gone
  };
  // Each case starts with 5 held. Taking 2 leaves 3, taking 5 removes the entry, and asking for 6
  // is refused without taking part of it. Taking 0 succeeds and changes nothing, and an unknown Id
  // is refused.
  for (const Case& c : {Case{1, 2, true, 3u}, Case{1, 5, true, std::nullopt}, Case{1, 6, false, 5u},
                        Case{1, 0, true, 5u}, Case{9, 1, false, 5u}}) {
    // A new bag for each case, so one removal does not affect the next.
    HeroBag fresh;
    fresh.AddItem(Item(1, 1, 5));
    EXPECT_EQ(fresh.RemoveItemById(c.id, c.number), c.removed) << c.id << " " << c.number;
    const HeroItem* held = fresh.FindItemById(1);
    EXPECT_EQ(held ? std::optional<std::uint32_t>(held->Number()) : std::nullopt, c.left) << c.number;
  }
  bag.AddItem(Item(1, 3, 2));
  bag.AddItem(Item(2, 2, 2));
  // Item 1 holds two of template 3: asking for three fails and leaves both, so the next call can
  // still remove exactly two.
  EXPECT_FALSE(bag.RemoveItemByTemplateId(3, 3));
  EXPECT_TRUE(bag.RemoveItemByTemplateId(3, 2));
  EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{2}));
}

TEST_F(Bags, SortingByNumbersAndTextsBothWays) {
  bag.AddItem(Item(1, 1, 1, 5, "delta"));
  bag.AddItem(Item(2, 2, 1, 1, "alpha"));
  bag.AddItem(Item(3, 3, 1, 9, "charlie"));
  using Sort = HeroBag::SortType;
  // Levels are 5, 1 and 9 for items 1, 2 and 3, so ascending order is 2, 1, 3. Each sort
  // rearranges the bag in place and starts from the order the previous one left.
  bag.SortBagByProperty("Level", Sort::Ascending);
  EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{2, 1, 3}));
  bag.SortBagByProperty("Level", Sort::Descending);
  EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{3, 1, 2}));
  bag.SortBagByProperty("Title", Sort::Ascending);
  EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{2, 3, 1}));
  bag.SortBagByProperty("Id", Sort::Descending);
  EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{3, 2, 1}));
  // A reference-typed property, or no property at all, compares equal: the order stays.
  bag.SortBagByProperty("Template", Sort::Ascending);
  EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{3, 2, 1}));
  bag.SortBagByProperty("Nope", Sort::Ascending);
  EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{3, 2, 1}));
  // Fixes the numeric values of the sort directions, so reordering the enumerators breaks this
  // test.
  EXPECT_EQ(static_cast<int>(Sort::Ascending), 0);
  EXPECT_EQ(static_cast<int>(Sort::Descending), 1);
}

TEST_F(Bags, EmptyTextsCompareEqualWithoutBreakingTheSort) {
  // Empty titles make the order inconsistent (equal to everything); the sort must still keep every item.
  const char* titles[] = {"k", "", "c", "x", "", "a", "q", "", "m", "b", "", "z", "d", "", "e", "y", "f"};
  std::uint32_t id = 1;
  for (const char* t : titles) {
    // A different template Id for each item keeps AddItem from merging them. None of these Ids is
    // in the probe table, so the items have no record, which sorting by Title does not need.
    auto item = Item(id, 100 + id, 1, 0, t);
    bag.AddItem(std::move(item));
    ++id;
  }
  // "k" equals "" and "" equals "c", yet "c" sorts before "k". Such a comparison is not a strict
  // weak ordering, which std::sort requires, so the bag's sort must not depend on one.
  bag.SortBagByProperty("Title", HeroBag::SortType::Ascending);
  std::vector<std::uint32_t> ids = Ids();
  // Sorting the Ids and comparing them with 1 to 17 checks that no item was lost or doubled; the
  // order the bag ended up in is left open.
  std::sort(ids.begin(), ids.end());
  std::vector<std::uint32_t> all(std::size(titles));
  std::iota(all.begin(), all.end(), 1u);
  EXPECT_EQ(ids, all);
}

}  // namespace
