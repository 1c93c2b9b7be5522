// The desktop's analytics and attribution services: one readable JSON line per call in the user data
// folder, flushed as written, appended across runs, with no credential in them; the attribution
// service's answer after its delay.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "platform/desktop/FileAnalytics.h"
#include "platform/desktop/FileAttribution.h"
#include "support/TempDir.h"

namespace {

using engine::JsonValue;

// A last line without a line end is returned too, and a file that cannot be opened gives an empty
// list.
std::vector<std::string> RawLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every line of the file, each of which must be a JSON object.
std::vector<JsonValue> Lines(const std::filesystem::path& path) {
  std::vector<JsonValue> objects;
  for (const std::string& line : RawLines(path)) {
    JsonValue v;
    std::string error;
    // The expectation does not stop the loop, so an unreadable line still adds an entry and the
    // indexes stay in step with the file's lines.
    EXPECT_TRUE(engine::ParseJson(line, v, error) && v.IsObject()) << line;
    objects.push_back(v);
  }
  return objects;
}

// Gives any field as text to compare: strings as they are, other values as JSON, so the number 4
// becomes "4". A missing key gives "<missing>", which keeps it apart from an empty string.
std::string Text(const JsonValue& object, const char* key) {
  const JsonValue* v = object.Find(key);
  return v == nullptr ? "<missing>" : v->IsString() ? v->Text() : engine::WriteJson(*v);
}

// Handed to Start and then searched for in the raw lines, where it must not turn up.
constexpr const char* kProjectId = "5f0c3e9a2b7d4e18a6c1f03b9d2e7a45";

TEST(FileAnalytics, EachCallIsOneReadableLineReadableWhileTheServiceLives) {
  testsupport::TempDir dir;
  platform::FileAnalytics analytics(dir.path(), "desktop-0011");
  analytics.Start(kProjectId);
  analytics.SetSuperProperties(R"({"channel":"huawei","daily_rv":3})");
  analytics.Login("2002");
  analytics.Track("level_start", R"({"level_ID":4})");
  analytics.UserSet(R"({"Maxlevel_number":4})");
  analytics.UserSetOnce(R"({"weixin":"小明"})");
  analytics.UserAdd(R"({"ad_count_rv":1})");
  // Properties that cannot be parsed do not lose the event. They are kept as a string under
  // "unreadable", which leaves the line itself valid JSON.
  analytics.Track("odd", "{not json");
  analytics.Flush();

  // Read back before the service is gone: every line is already in the file.
  const std::vector<JsonValue> lines = Lines(dir.path() / platform::FileAnalytics::kFileName);
  // Nine calls leave eight lines: SetSuperProperties writes none of its own, and its values show
  // up under "super" in the tracked event.
  ASSERT_EQ(lines.size(), 8u);
  std::vector<std::string> calls;
  for (const JsonValue& l : lines) {
    calls.push_back(Text(l, "call"));
    EXPECT_EQ(Text(l, "sdk"), "analytics");
    EXPECT_EQ(Text(l, "time").size(), 24u) << "yyyy-MM-ddTHH:mm:ss.fffZ";
    EXPECT_EQ(Text(l, "distinct_id"), analytics.DistinctId());
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "login", "track", "user_set", "user_set_once",
                                             "user_add", "track", "flush"}));
  EXPECT_EQ(Text(lines[2], "event"), "level_start");
  EXPECT_EQ(Text(lines[2], "properties"), R"({"level_ID":4})");
  EXPECT_EQ(Text(lines[2], "super"), R"({"channel":"huawei","daily_rv":3})");
  EXPECT_EQ(Text(lines[2], "account_id"), "2002");
  EXPECT_EQ(Text(lines[4], "properties"), R"({"weixin":"小明"})");
  EXPECT_EQ(Text(lines[6], "properties"), R"({"unreadable":"{not json"})");
  EXPECT_EQ(analytics.DeviceId(), "desktop-0011");
  EXPECT_EQ(analytics.DistinctId().size(), 32u);

  for (const std::string& raw : RawLines(dir.path() / platform::FileAnalytics::kFileName))
    EXPECT_EQ(raw.find(kProjectId), std::string::npos) << "the project id is never written";
}

TEST(FileAnalytics, AReopenAppendsKeepsTheInstallIdAndSendsAFirstTimeEventOnce) {
  testsupport::TempDir dir;
  const auto file = dir.path() / platform::FileAnalytics::kFileName;
  std::string id;
  {
    platform::FileAnalytics analytics(dir.path(), "d");
    id = analytics.DistinctId();
    analytics.TrackFirst("First_Reg", R"({"device_id":"d"})", "d");
    // The last argument is the key that makes an event a first one. The same event with the same
    // key writes nothing the second time.
    analytics.TrackFirst("First_Reg", R"({"device_id":"d"})", "d");
    analytics.Track("a", "{}");
  }
  // A run that stopped in the middle of a line.
  std::ofstream(file, std::ios::app) << R"({"time":"2025-01-01T00:00:00.000Z","sdk":"anal)";
  {
    platform::FileAnalytics analytics(dir.path(), "d");
    EXPECT_EQ(analytics.DistinctId(), id);
    // The key was used before the reopen, so this writes nothing: what has been sent is remembered
    // across instances. The next call has a new key and does write.
    analytics.TrackFirst("First_Reg", R"({"device_id":"d"})", "d");
    analytics.TrackFirst("First_Reg", "{}", "other-device");
    analytics.Track("b", "{}");
  }
  const std::vector<std::string> raw = RawLines(file);
  // Two lines from the first instance, the broken one, and two from the second. If the reopened
  // service did not begin on a fresh line, its first entry would be joined to the broken text and
  // only four would remain.
  ASSERT_EQ(raw.size(), 5u);
  std::vector<std::string> events;
  // Index 2 is left out because it is the broken line, which cannot be parsed.
  for (size_t i : {0u, 1u, 3u, 4u}) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(engine::ParseJson(raw[i], v, error)) << raw[i];
    events.push_back(Text(v, "call") + ":" + Text(v, "event"));
  }
  EXPECT_EQ(events, (std::vector<std::string>{"track_first:First_Reg", "track:a", "track_first:First_Reg",
                                              "track:b"}));
  EXPECT_NE(raw[2].find("\"sdk\":\"anal"), std::string::npos) << "the broken line stays as it was";
}

TEST(FileAnalytics, ATimedEventCarriesItsDurationOnce) {
  testsupport::TempDir dir;
  platform::FileAnalytics analytics(dir.path(), "d");
  // Starts the timer without writing a line. The first track of that name takes the duration and
  // uses the timer up, so the second has none.
  analytics.TimeEvent("level_finish");
  analytics.Track("level_finish", R"({"level_ID":1})");
  analytics.Track("level_finish", R"({"level_ID":2})");
  const std::vector<JsonValue> lines = Lines(dir.path() / platform::FileAnalytics::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  const JsonValue* duration = lines[0].Find("properties")->Find("#duration");
  ASSERT_NE(duration, nullptr);
  // Only the sign is checked, since the two calls may fall within the same clock tick.
  EXPECT_GE(*duration->AsDouble(), 0.0);
  EXPECT_EQ(lines[1].Find("properties")->Find("#duration"), nullptr);
}

TEST(FileAttribution, AnswersOnceAfterItsDelayAndNeverWritesTheKey) {
  testsupport::TempDir dir;
  engine::EngineSettings settings;
  // The service is given its answer and a delay of 1.5 seconds. The engine owns it from here on
  // and is what moves its time forward.
  settings.attribution = std::make_unique<platform::FileAttribution>(
      dir.path(), R"({"af_status":"Non-organic","media_source":"m"})", 1.5);
  engine::Engine e(std::move(settings));
  std::vector<std::string> answers;
  engine::AttributionStart options;
  options.devKey = "SecretDevKey42";
  options.outOfStore = "huawei";
  e.attribution().Start(options, [&answers](std::string data) { answers.push_back(std::move(data)); });
  e.attribution().SetCustomerUserId("2002");
  e.attribution().TrackEvent("red_pack_show", R"({"red_pack_type":"通关奖励"})");
  // The run stops at 1.4 seconds, just short of the delay, and the next one reaches 1.6. The
  // margin on both sides keeps rounding in the 0.1 steps from deciding the result.
  e.RunFor(1.4, 0.1f);
  EXPECT_TRUE(answers.empty());
  e.RunFor(0.2, 0.1f);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], R"({"af_status":"Non-organic","media_source":"m"})");
  // Running well past the delay shows that the answer is not repeated.
  e.RunFor(5, 0.1f);
  EXPECT_EQ(answers.size(), 1u);

  const auto file = dir.path() / platform::FileAttribution::kFileName;
  const std::vector<JsonValue> lines = Lines(file);
  // One line each for the start, the customer id, the event and the delayed answer, in that order.
  // The customer id set earlier is carried by the event that follows it.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Text(lines[0], "call"), "start");
  EXPECT_EQ(Text(lines[0], "out_of_store"), "huawei");
  EXPECT_EQ(Text(lines[2], "event"), "red_pack_show");
  EXPECT_EQ(Text(lines[2], "customer_user_id"), "2002");
  EXPECT_EQ(Text(lines[3], "call"), "conversion");
  EXPECT_EQ(Text(lines[3], "data"), R"({"af_status":"Non-organic","media_source":"m"})");
  // The raw text is searched rather than the parsed fields, so the key would be found under any
  // name.
  for (const std::string& raw : RawLines(file)) EXPECT_EQ(raw.find("SecretDevKey42"), std::string::npos);
}

}  // namespace
