// Plain HTTP headless: the engine's fake HTTP client answers, the fake device says whether there is a
// network, and downloads land in a temporary user data folder.

#include "server/transport/HttpUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/JsonRecord.h"
#include "engine/standins/FakeDevice.h"
#include "engine/standins/FakeHttpClient.h"
#include "framework/singletons/ProcessState.h"
#include "server/transport/GetUrl.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using candrel::HttpDownload;
using candrel::HttpUtils;
using engine::HttpHeader;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

// The field names double as the JSON keys, since the record macro below lists them as they stand.
// Renaming a field changes which key is read.
struct OAuthToken {
  std::string access_token;
  int expires_in = 0;
};
ENGINE_JSON_RECORD(OAuthToken, access_token, expires_in)

std::string Read(const fs::path& file) {
  // Binary mode here and in Write keeps bytes such as "\r\n" from being translated on platforms
  // that do so, which would break the exact comparisons of file contents.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be read at once. An existing file is cut to nothing first.
  std::ofstream(file, std::ios::binary) << text;
}

// Runs each test on a real engine with a fake HTTP client, a fake device and a temporary user
// folder. The usual course is to call the utility, answer the held request by its id, then run a
// frame, because callbacks are delivered by the engine's tick and not from inside Respond.
class HttpUtilsTest : public ::testing::Test {
 protected:
  HttpUtilsTest() : engine_(Settings()) {}
  // Runs after the constructor, so the engine already exists. Resetting both here and in TearDown
  // keeps the process-wide state of one test out of the next.
  void SetUp() override { candrel::ProcessState::ResetAll(); }
  void TearDown() override { candrel::ProcessState::ResetAll(); }

  // Called from the constructor's initializer list to build engine_. It also fills http_ and
  // device_, so it may only use members declared before engine_.
  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    auto http = std::make_unique<engine::FakeHttpClient>();
    // The raw pointer is taken before ownership moves into the settings. It serves to steer the
    // fake later and must not be deleted here.
    http_ = http.get();
    s.http = std::move(http);
    auto device = std::make_unique<engine::FakeDevice>();
    device_ = device.get();
    s.device = std::move(device);
    s.userDataDir = user_.path();
    return s;
  }
  HttpUtils& utils() { return *HttpUtils::Instance(); }
  void Frame() { engine_.Tick(1.0f / 60.0f); }
  // Every request waits until the test answers it.
  void HoldAll() {
    // An empty optional means no answer yet. Respond or TimeOut, given the request's id, settles
    // it later.
    http_->SetHandler([](const HttpRequest&) { return std::optional<HttpResponse>(); });
  }
  // Valid only once something has been sent, since back() on an empty list is undefined. Tests
  // that hold several requests save each id straight after its call, as the next request takes
  // over the last place.
  engine::HttpRequestId LastId() const { return http_->sent.entries().back().id; }
  const HttpRequest& LastSent() const { return http_->sent.entries().back().request; }

  testsupport::TempDir user_;
  engine::FakeHttpClient* http_ = nullptr;
  engine::FakeDevice* device_ = nullptr;
  // Has to stay the last member. Settings() reads user_ and sets http_ and device_ while this one
  // is being built; were it declared earlier, user_ would not exist yet and the two nullptr
  // initializers would wipe the pointers afterwards. It is also destroyed first, before the
  // temporary folder goes.
  engine::Engine engine_;
};

// Each text answer as it arrived.
struct Texts {
  std::vector<std::string> seen;
  // The callback holds a pointer to this object, so the recorder must stay in place until the last
  // answer has been delivered.
  candrel::HttpTextCallback Record() {
    return [this](const std::string& text) { seen.push_back(text); };
  }
};

// Counts download answers, with null standing for a failure. Every call adds one to calls, and the
// null ones also to nulls, so one failed download reads as calls 1, nulls 1.
struct Downloads {
  int calls = 0;
  std::optional<HttpDownload> last;  // the last non-null one
  int nulls = 0;
  candrel::HttpDownloadCallback Record() {
    return [this](const HttpDownload* d) {
      ++calls;
      // The result is copied so that the test can look at it after the callback has returned.
      if (d != nullptr)
        last = *d;
      else
        ++nulls;
    };
  }
};

TEST_F(HttpUtilsTest, EachCallSendsItsMethodEncodedAddressHeadersInOrderBodyAndLimit) {
  HoldAll();
  Texts texts;
  Downloads downloads;
  const std::vector<HttpHeader> cookie = {{"Cookie", "Cookie"}};
  // Headers are compared as whole lists, so Cookie has to come before Content-Type.
  const std::vector<HttpHeader> textBody = {{"Cookie", "Cookie"},
                                            {"Content-Type", "text/plain;charset=utf-8"}};
  struct Case {
    const char* what;
    std::function<bool()> call;
    HttpMethod method;
    std::string url;
    std::vector<HttpHeader> headers;
    std::optional<std::string> body;
    double timeout;
  };
  // In the first case keys and values are both encoded: "k/ey" turns into k%2Fey, and "é" into its
  // two UTF-8 bytes %C3%A9, while "~-._" stays. An empty value still leaves "empty=". A post of
  // nothing carries an empty body, which is not the same as the absent body (nullopt) of a get.
  const std::vector<Case> cases = {
      {"get with pairs",
       [&] {
         return utils().Get("https://web.example/q",
                            {{"name", "a b&c=d"}, {"k/ey", "é~-._"}, {"empty", ""}, {"#x", "?"}},
                            texts.Record());
       },
       HttpMethod::Get, "https://web.example/q?name=a%20b%26c%3Dd&k%2Fey=%C3%A9~-._&empty=&%23x=%3F", cookie,
       std::nullopt, 30},
      {"get with no pairs", [&] { return utils().Get("https://web.example/q", {}, texts.Record()); },
       HttpMethod::Get, "https://web.example/q", cookie, std::nullopt, 30},
      {"get of a plain address", [&] { return utils().Get("https://web.example/q?raw=1", texts.Record()); },
       HttpMethod::Get, "https://web.example/q?raw=1", cookie, std::nullopt, 30},
      {"post", [&] { return utils().Post("https://web.example/p", "{\"a\":\"红包\"}", texts.Record()); },
       HttpMethod::Post, "https://web.example/p", textBody, std::string("{\"a\":\"红包\"}"), 30},
      {"post of nothing", [&] { return utils().Post("https://web.example/p", "", texts.Record()); },
       HttpMethod::Post, "https://web.example/p", textBody, std::string(), 30},
      {"put", [&] { return utils().Put("https://web.example/u", "v=1", texts.Record()); }, HttpMethod::Put,
       "https://web.example/u", textBody, std::string("v=1"), 30},
      {"download",
       [&] { return utils().DownloadFile("https://cdn.example/f.png", "f.png", downloads.Record()); },
       HttpMethod::Get, "https://cdn.example/f.png", cookie, std::nullopt, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.call());
    const HttpRequest& sent = LastSent();
    EXPECT_EQ(sent.method, c.method);
    EXPECT_EQ(sent.url, c.url);
    EXPECT_EQ(sent.headers, c.headers);
    EXPECT_EQ(sent.body, c.body);
    EXPECT_EQ(sent.timeoutSeconds, c.timeout);
  }
  // Seven calls make exactly seven requests, so none of them sends anything extra.
  EXPECT_EQ(http_->sent.total(), cases.size());
  EXPECT_EQ(HttpUtils::TIMEOUT, 30);
  EXPECT_EQ(HttpUtils::DOWNLOAD_TIMEOUT, 20);
}

// Covers the offline path for all five ways of calling: the call returns false at once, and the
// failure still reaches the callback, but on a later tick. Callers can therefore rely on the
// callback alone.
TEST_F(HttpUtilsTest, WithoutANetworkNothingIsSentAndEachCallbackHearsTheFailureOnceNextFrame) {
  device_->reachability = engine::NetworkReachability::NotReachable;
  EXPECT_FALSE(utils().CheckNetwork());
  testsupport::LogCapture logs;
  Texts texts;
  Downloads downloads;
  EXPECT_FALSE(utils().Get("https://web.example/q", {{"a", "1"}}, texts.Record()));
  EXPECT_FALSE(utils().Get("https://web.example/q", texts.Record()));
  EXPECT_FALSE(utils().Post("https://web.example/p", "x", texts.Record()));
  EXPECT_FALSE(utils().Put("https://web.example/p", "x", texts.Record()));
  EXPECT_FALSE(utils().DownloadFile("https://cdn.example/f", "f", downloads.Record()));
  EXPECT_EQ(http_->sent.total(), 0u);
  EXPECT_TRUE(texts.seen.empty());  // never from inside the call
  EXPECT_EQ(downloads.calls, 0);
  // The first frame delivers the failures; the second would show up any that were delivered twice.
  Frame();
  Frame();
  // Two gets, a post and a put give four empty texts. The download reports through its own
  // recorder with a null.
  EXPECT_EQ(texts.seen, std::vector<std::string>(4, ""));
  EXPECT_EQ(downloads.calls, 1);
  EXPECT_EQ(downloads.nulls, 1);
  EXPECT_TRUE(logs.Contains("no network"));

  // Mobile data and a local network both count as having a network.
  for (auto reachable : {engine::NetworkReachability::ReachableViaCarrierDataNetwork,
                         engine::NetworkReachability::ReachableViaLocalAreaNetwork}) {
    device_->reachability = reachable;
    EXPECT_TRUE(utils().CheckNetwork());
  }
}

TEST_F(HttpUtilsTest, OnlyA2xxAnswerGivesItsTextAndEveryFailureTheEmptyText) {
  HoldAll();
  struct Case {
    const char* what;
    std::optional<HttpResponse> answer;  // none: the request times out
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"200", HttpResponse{200, "hello", ""}, "hello"},
      {"201", HttpResponse{201, "made", ""}, "made"},
      {"204", HttpResponse{204, "", ""}, ""},
      {"302", HttpResponse{302, "moved", ""}, ""},
      {"404", HttpResponse{404, "not found page", ""}, ""},
      {"500", HttpResponse{500, "{\"error\":1}", ""}, ""},
      {"transport failure", HttpResponse{std::nullopt, "", "connection refused"}, ""},
      {"timeout", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // Eight answers times three methods, so get, post and put are held to the same rule.
    for (HttpMethod method : {HttpMethod::Get, HttpMethod::Post, HttpMethod::Put}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::string(engine::HttpMethodName(method)));
      Texts texts;
      if (method == HttpMethod::Get)
        utils().Get("https://web.example/x", texts.Record());
      else if (method == HttpMethod::Post)
        utils().Post("https://web.example/x", "b", texts.Record());
      else
        utils().Put("https://web.example/x", "b", texts.Record());
      if (c.answer)
        ASSERT_TRUE(http_->Respond(LastId(), *c.answer));
      else
        ASSERT_TRUE(http_->TimeOut(LastId()));
      Frame();
      Frame();
      // Comparing the whole list also proves there was exactly one callback. An empty 204 and a
      // failure both arrive as "", so the text alone does not tell a caller which it was.
      EXPECT_EQ(texts.seen, std::vector<std::string>{c.expected});
    }
  }
}

// A callback is tied to the node passed as its owner, and also to the utility's own node. The
// first half destroys the owner with three callbacks pending, the second destroys the utility with
// a request that has no owner.
TEST_F(HttpUtilsTest, NoCallbackRunsAfterItsOwnerOrTheUtilityHasGone) {
  HoldAll();
  Texts texts;
  Downloads downloads;
  engine::Node* dialog = engine_.CreateNode("Dialog");
  utils().Get("https://web.example/a", texts.Record(), dialog);
  // Saved now because the download below becomes the last request.
  const auto heldId = LastId();
  utils().DownloadFile("https://cdn.example/f", "owned.bin", downloads.Record(), dialog);
  const auto downloadId = LastId();
  // The network goes only after two requests are out, so the post takes the other path, a failure
  // queued for the next frame, and all three kinds of pending callback are covered.
  device_->reachability = engine::NetworkReachability::NotReachable;
  utils().Post("https://web.example/b", "x", texts.Record(), dialog);  // would answer next frame
  engine_.DestroyImmediate(dialog);
  http_->Respond(heldId, HttpResponse{200, "late", ""});
  http_->Respond(downloadId, HttpResponse{200, "late", ""});
  Frame();
  Frame();
  EXPECT_TRUE(texts.seen.empty());
  EXPECT_EQ(downloads.calls, 0);
  // The late 200 must not leave a file either, since nobody would hear about it.
  EXPECT_FALSE(fs::exists(user_.path() / "owned.bin"));

  device_->reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  utils().Get("https://web.example/c", texts.Record());
  const auto orphanId = LastId();
  // No owner was passed for this request, so only the loss of the utility's node can stop the
  // callback.
  engine_.DestroyImmediate(utils().node());
  http_->Respond(orphanId, HttpResponse{200, "late", ""});
  Frame();
  EXPECT_TRUE(texts.seen.empty());
}

TEST_F(HttpUtilsTest, ADownloadReplacesTheFileWholeAndReportsStatusPathAndSize) {
  HoldAll();
  // The explicit length of 13 keeps the zero byte and the text behind it. Without it the string
  // would end after six bytes, and the test would miss a body being cut at a zero.
  const std::string body("\x89PNG\r\n\0binary", 13);
  fs::create_directories(user_.path() / "cache");
  Write(user_.path() / "cache" / "pic.png", "old picture");
  Downloads downloads;
  // The file name comes from the second argument alone; the address and its "?v=2" play no part in
  // it.
  ASSERT_TRUE(utils().DownloadFile("https://cdn.example/p.png?v=2", "cache/pic.png", downloads.Record()));
  ASSERT_TRUE(http_->Respond(LastId(), HttpResponse{200, body, ""}));
  Frame();
  ASSERT_EQ(downloads.calls, 1);
  ASSERT_TRUE(downloads.last.has_value());
  EXPECT_EQ(downloads.last->status, 200);
  EXPECT_EQ(downloads.last->path, user_.path() / "cache" / "pic.png");
  EXPECT_EQ(downloads.last->bytes, body.size());
  EXPECT_EQ(Read(user_.path() / "cache" / "pic.png"), body);
  // No neighbour with ".tmp" added to the name may remain once the download has been reported.
  EXPECT_FALSE(fs::exists(user_.path() / "cache" / "pic.png.tmp"));

  // Folders missing on the way are made; an empty body is an empty file.
  ASSERT_TRUE(utils().DownloadFile("https://cdn.example/e", "a/b/./empty.txt", downloads.Record()));
  // A 204 is a success here although it has no body: the file is created with 0 bytes, and the "."
  // in the path drops out.
  ASSERT_TRUE(http_->Respond(LastId(), HttpResponse{204, "", ""}));
  Frame();
  ASSERT_EQ(downloads.calls, 2);
  EXPECT_EQ(downloads.last->status, 204);
  EXPECT_EQ(downloads.last->bytes, 0u);
  EXPECT_TRUE(fs::is_regular_file(user_.path() / "a" / "b" / "empty.txt"));
}

// Each failure must give one null callback, leave no temporary file and keep the old content byte
// for byte.
TEST_F(HttpUtilsTest, AFailedDownloadWritesNothingAndLeavesTheOldFileAsItWas) {
  HoldAll();
  Write(user_.path() / "kept.bin", "old");
  // A regular file named like a folder makes "blocker/x.bin" impossible to create, so a request
  // that succeeds with 200 can still fail when it is stored.
  Write(user_.path() / "blocker", "a file where a folder would go");
  struct Case {
    const char* what;
    const char* path;
    std::optional<HttpResponse> answer;  // none: the request times out
  };
  const std::vector<Case> cases = {
      {"404", "kept.bin", HttpResponse{404, "missing", ""}},
      {"500", "kept.bin", HttpResponse{500, "error page", ""}},
      {"301", "kept.bin", HttpResponse{301, "elsewhere", ""}},
      {"transport failure", "kept.bin", HttpResponse{std::nullopt, "", "reset"}},
      {"timeout", "kept.bin", std::nullopt},
      {"a file where its folder would be", "blocker/x.bin", HttpResponse{200, "new", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LogCapture logs;
    Downloads downloads;
    // True even for the blocked path: the return value only says that the request went out, and a
    // storage failure is told later through the null callback.
    ASSERT_TRUE(utils().DownloadFile("https://cdn.example/k", c.path, downloads.Record()));
    if (c.answer)
      ASSERT_TRUE(http_->Respond(LastId(), *c.answer));
    else
      ASSERT_TRUE(http_->TimeOut(LastId()));
    Frame();
    EXPECT_EQ(downloads.calls, 1);
    EXPECT_EQ(downloads.nulls, 1);
    EXPECT_EQ(Read(user_.path() / "kept.bin"), "old");
    EXPECT_FALSE(fs::exists(user_.path() / "kept.bin.tmp"));
    EXPECT_EQ(Read(user_.path() / "blocker"), "a file where a folder would go");
    // The log has to name the address, so that a failure can be traced to its download.
    EXPECT_TRUE(logs.Contains("https://cdn.example/k"));
  }
}

// The path is checked before anything is sent, so a refusal costs no request. It reaches the
// callback as a null on the next frame, like any other failure.
TEST_F(HttpUtilsTest, ANameThatCouldLeaveTheUserFolderIsRefusedWithoutARequest) {
  testsupport::TempDir outside;
  // "link/x" looks like a plain relative path and has no "..", yet it leads outside through this
  // link. Looking at the text of the path alone would miss it.
  fs::create_directory_symlink(outside.path(), user_.path() / "link");
  fs::create_directories(user_.path() / "folder");
  // "a/../../x" climbs out by way of a folder, "a/.." comes back to the user folder itself, and
  // "folder" already exists as a folder. The last name is built with its length, as its zero byte
  // would otherwise end the string at "a".
  const std::vector<std::string> refused = {
      "",        "/etc/passwd", (outside.path() / "x").string(),
      "../x",    "a/../../x",   "a/..",
      "..",      "link/x",      "folder",
      "folder/", ".",           std::string("a\0b", 3),
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE("'" + path + "'");
    testsupport::LogCapture logs;
    Downloads downloads;
    EXPECT_FALSE(utils().DownloadFile("https://cdn.example/evil", path, downloads.Record()));
    // The counter is never cleared, so zero here covers every earlier path as well.
    EXPECT_EQ(http_->sent.total(), 0u);
    Frame();
    EXPECT_EQ(downloads.calls, 1);
    EXPECT_EQ(downloads.nulls, 1);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 1);
  }
  // Proves that nothing was written through the link or to the absolute path.
  EXPECT_TRUE(fs::is_empty(outside.path()));
}

TEST_F(HttpUtilsTest, WithoutAUserDataFolderADownloadIsRefused) {
  engine::EngineSettings s;
  s.http = std::make_unique<engine::FakeHttpClient>();
  engine::Engine noFolder(std::move(s));
  // Resetting after the second engine is built lets Instance() give a utility that works with that
  // engine. This is why noFolder, and not the fixture's engine, is ticked below.
  candrel::ProcessState::ResetAll();
  testsupport::LogCapture logs;
  Downloads downloads;
  EXPECT_FALSE(HttpUtils::Instance()->DownloadFile("https://cdn.example/f", "f", downloads.Record()));
  noFolder.Tick(0.016f);
  EXPECT_EQ(downloads.nulls, 1);
  EXPECT_TRUE(logs.Contains("no user data folder"));
}

// getUrl is stricter than the utility's own Get: only status 200 counts, not every 2xx, and the
// text must also read as the record. It sends no Cookie header, and its callback is tied to the
// node passed last.
TEST_F(HttpUtilsTest, GetUrlReadsA200AnswerAsTheRecordAndEverythingElseAsAFailure) {
  HoldAll();
  engine::Node* login = engine_.CreateNode("LoginManager");
  struct Case {
    const char* what;
    HttpResponse answer;
    std::string expected;  // "ok token expires" or "fail"
  };
  // The unknown key "scope" is ignored. An empty object is a success with default fields, which
  // prints as "ok", a blank, an empty token, another blank and 0, hence the two blanks in "ok  0".
  // A text where a number belongs fails the whole record.
  const std::vector<Case> cases = {
      {"200 record", {200, R"({"access_token":"T0K","expires_in":7200,"scope":"x"})", ""}, "ok T0K 7200"},
      {"200 missing keys keep defaults", {200, R"({})", ""}, "ok  0"},
      {"201 is not 200", {201, R"({"access_token":"T0K"})", ""}, "fail"},
      {"404", {404, R"({"access_token":"T0K"})", ""}, "fail"},
      {"200 not JSON", {200, "<html>", ""}, "fail"},
      {"200 wrong type", {200, R"({"expires_in":"soon"})", ""}, "fail"},
      {"transport failure", {std::nullopt, "", "refused"}, "fail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> seen;
    ASSERT_TRUE(candrel::getUrl<OAuthToken>(
        "https://api.weixin.example/sns/oauth2?code=1",
        [&](bool success, std::optional<OAuthToken> data) {
          // The flag and the data must agree. If only one of them is set the result is
          // "inconsistent", which matches no expected value and so fails the case.
          seen.push_back(success && data ? "ok " + data->access_token + " " + std::to_string(data->expires_in)
                                         : (success || data ? "inconsistent" : "fail"));
        },
        *login));
    const HttpRequest& sent = LastSent();
    EXPECT_EQ(sent.method, HttpMethod::Get);
    EXPECT_EQ(sent.url, "https://api.weixin.example/sns/oauth2?code=1");
    EXPECT_TRUE(sent.headers.empty());
    EXPECT_EQ(sent.body, std::nullopt);
    ASSERT_TRUE(http_->Respond(LastId(), c.answer));
    // Respond itself must not run the callback; it waits for the frame.
    EXPECT_TRUE(seen.empty());
    Frame();
    Frame();
    EXPECT_EQ(seen, std::vector<std::string>{c.expected});
  }

  std::vector<std::string> texts;
  // Asking for std::string hands over the body as it is, so "plain" succeeds although it is not
  // JSON.
  candrel::getUrl<std::string>(
      "https://api.weixin.example/t",
      [&](bool ok, std::optional<std::string> d) { texts.push_back(ok ? *d : "fail"); }, *login);
  http_->Respond(LastId(), HttpResponse{200, "plain", ""});
  candrel::getUrl<OAuthToken>(
      "https://api.weixin.example/gone",
      [&](bool, std::optional<OAuthToken>) { texts.push_back("after death"); }, *login);
  const auto lateId = LastId();
  // Delivers the first answer while its owner is still alive. The second request is still
  // unanswered at this point, so destroying the node afterwards affects that one alone.
  Frame();
  engine_.DestroyImmediate(login);
  http_->Respond(lateId, HttpResponse{200, "{}", ""});
  Frame();
  EXPECT_EQ(texts, std::vector<std::string>{"plain"});
}

}  // namespace
