/*
 * Drives a fake HTTP client through a running engine. A test scripts answers by URL, through a
 * handler or by hand, starts requests on the engine's client and then ticks frames, because an
 * answer reaches its callback in a frame and not in the call that started or answered the request.
 * The engine owns the fake while the test keeps a raw pointer to it for scripting and for reading
 * what was sent, so that pointer is good only while the engine lives. Delivered answers are
 * collected as short texts whose order and number the tests compare.
 */
#include "engine/standins/FakeHttpClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace {

using engine::FakeHttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

// An engine whose HTTP client is a fake the test holds; the engine polls it every frame.
struct HttpWorld {
  HttpWorld() : engine(Settings()) {}
  engine::EngineSettings Settings() {
    engine::EngineSettings s;
    auto client = std::make_unique<FakeHttpClient>();
    // The raw pointer has to be taken before the move below, which leaves client empty.
    http = client.get();
    s.http = std::move(client);
    return s;
  }
  // Declared before engine on purpose: members are initialised in this order, so the null is
  // written first and Settings(), called while engine is built, then stores the real pointer. In
  // the other order the null would overwrite it.
  FakeHttpClient* http = nullptr;
  engine::Engine engine;
};

HttpRequest Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

// Each delivered answer, as "url status body" or "url failed: error".
struct Answers {
  std::vector<std::string> seen;
  engine::HttpDone For(std::string url) {
    // The url is copied into the callback, but this is kept as a plain pointer, so the Answers
    // object must stay in place for as long as its callbacks can still be called.
    return [this, url](HttpResponse& r) {
      // A response with a status counts as an answer whatever the number, so a 500 prints as
      // "other 500 from the handler"; one without a status is a failed transfer and prints its
      // error.
      seen.push_back(url +
                     (r.status ? " " + std::to_string(*r.status) + " " + r.body : " failed: " + r.error));
    };
  }
};

TEST(FakeHttpClient, AnswersOnceFromTheNextFrameAndRecordsTheRequestAsSent) {
  HttpWorld w;
  w.http->Answer("https://a.example/x", 200, "body");
  Answers answers;
  HttpRequest request = Get("https://a.example/x");
  request.method = HttpMethod::Post;
  request.headers = {{"lang", "cn"}, {"app_id", "66"}};
  request.body = "cipher";
  const auto id = w.engine.http().Start(request, answers.For("x"));

  EXPECT_TRUE(answers.seen.empty());  // never inside Start
  EXPECT_EQ(w.http->PendingCount(), 1u);
  ASSERT_EQ(w.http->sent.total(), 1u);
  // The log entry is a copy of the request as it was started, with its id, so method, headers and
  // body can be compared after the call.
  const auto& sent = w.http->sent.entries().back();
  EXPECT_EQ(sent.id, id);
  EXPECT_EQ(sent.request.method, HttpMethod::Post);
  EXPECT_EQ(sent.request.headers, request.headers);
  EXPECT_EQ(sent.request.body, "cipher");

  w.engine.Tick(1.0f / 60);
  EXPECT_EQ(answers.seen, std::vector<std::string>{"x 200 body"});
  // A further second of frames shows that the answer is not delivered again.
  w.engine.RunFor(1.0);
  EXPECT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(w.http->PendingCount(), 0u);
  w.engine.http().Cancel(id);  // a delivered id is ignored
}

TEST(FakeHttpClient, UnscriptedRequestsFailAndAHandlerMayAnswerOrHoldThem) {
  HttpWorld w;
  Answers answers;
  w.engine.http().Start(Get("https://nowhere.example/"), answers.For("unscripted"));
  w.engine.Tick(0.1f);
  EXPECT_EQ(answers.seen,
            std::vector<std::string>{"unscripted failed: no answer scripted for https://nowhere.example/"});

  // This URL would also reach the handler set next, which would give it a 500. The expected
  // "connection refused" shows that a scripted failure goes before the handler.
  w.http->FailTransport("https://down.example/", "connection refused");
  w.http->SetHandler([](const HttpRequest& request) -> std::optional<HttpResponse> {
    // An empty result leaves the request waiting until the test calls Respond with its id; a
    // response answers it.
    if (request.url.ends_with("/hold")) return std::nullopt;
    return HttpResponse{500, "from the handler", ""};
  });
  answers.seen.clear();
  w.engine.http().Start(Get("https://down.example/"), answers.For("down"));
  const auto held = w.engine.http().Start(Get("https://a.example/hold"), answers.For("hold"));
  w.engine.http().Start(Get("https://a.example/other"), answers.For("other"));
  // The other two requests have their answers already, though undelivered, so they are not listed
  // as waiting.
  EXPECT_EQ(w.http->Waiting(), std::vector<engine::HttpRequestId>{held});
  w.engine.RunFor(1.0);
  EXPECT_EQ(answers.seen,
            (std::vector<std::string>{"down failed: connection refused", "other 500 from the handler"}));

  ASSERT_TRUE(w.http->Respond(held, HttpResponse{200, "late", ""}));
  // The first Respond is not delivered yet, but it has used up the id, so a second one is refused
  // just like the id 9999 that was never given out.
  EXPECT_FALSE(w.http->Respond(held, HttpResponse{200, "twice", ""}));
  EXPECT_FALSE(w.http->Respond(9999, HttpResponse{200, "nobody", ""}));
  w.engine.RunFor(1.0);
  EXPECT_EQ(answers.seen.back(), "hold 200 late");
  EXPECT_EQ(answers.seen.size(), 3u);
}

TEST(FakeHttpClient, CallbacksThatStartOrCancelRequestsAreSafe) {
  HttpWorld w;
  w.http->Answer("https://a.example/1", 200, "one");
  w.http->Answer("https://a.example/2", 200, "two");
  w.http->Answer("https://a.example/3", 200, "three");
  Answers answers;
  engine::IHttpClient& http = w.engine.http();
  // Declared ahead of the first request because its callback captures it by reference. The real id
  // is stored after that request has started, which is early enough since callbacks wait for a
  // frame.
  engine::HttpRequestId second = 0;
  http.Start(Get("https://a.example/1"), [&](HttpResponse& r) {
    answers.seen.push_back("1 " + r.body);
    http.Cancel(second);                                       // ready in this same poll: dropped
    http.Start(Get("https://a.example/3"), answers.For("3"));  // answered at once: waits a frame
  });
  second = http.Start(Get("https://a.example/2"), answers.For("2"));

  // Both answers are ready here. The first callback cancels the second request before its turn,
  // and the request it starts for "3" is left for the next tick.
  w.engine.Tick(0.1f);
  EXPECT_EQ(answers.seen, std::vector<std::string>{"1 one"});
  w.engine.Tick(0.1f);
  EXPECT_EQ(answers.seen, (std::vector<std::string>{"1 one", "3 200 three"}));
  EXPECT_EQ(http.PendingCount(), 0u);
}

TEST(FakeHttpClient, AThrowingCallbackIsLoggedAndTheOthersOfTheFrameStillRun) {
  HttpWorld w;
  testsupport::LogCapture log;
  w.http->Answer("https://a.example/", 200, "ok");
  Answers answers;
  // Started before the well-behaved request, so the throw happens first and would swallow "after
  // 200 ok" if it escaped the delivery loop.
  w.engine.http().Start(Get("https://a.example/"), [](HttpResponse&) { throw std::runtime_error("boom"); });
  w.engine.http().Start(Get("https://a.example/"), answers.For("after"));
  w.engine.Tick(0.1f);
  EXPECT_EQ(answers.seen, std::vector<std::string>{"after 200 ok"});
  EXPECT_TRUE(log.Contains("HTTP callback"));
  EXPECT_TRUE(log.Contains("boom"));
}

TEST(HttpLifetime, AnAnswerForADeadRequesterIsDroppedAndADeadEngineDeliversNothing) {
  auto w = std::make_unique<HttpWorld>();
  w->http->SetHandler([](const HttpRequest&) { return std::optional<HttpResponse>(); });
  engine::Node* gone = w->engine.CreateNode("gone");
  engine::Node* kept = w->engine.CreateNode("kept");
  // Shared ownership makes the callbacks countable: each one holds a copy of the pointer, so the
  // use count tells at the end whether any callback still exists.
  auto calls = std::make_shared<std::vector<std::string>>();
  auto record = [&calls](std::string name) {
    // The inner lambda copies calls, which raises the count, while the outer one only refers to it
    // and adds nothing.
    return [calls, name](HttpResponse&) { calls->push_back(name); };
  };
  const auto a = w->engine.http().Start(Get("u"), engine::BoundTo(*gone, record("gone")));
  const auto b = w->engine.http().Start(Get("u"), engine::BoundTo(*kept, record("kept")));
  // Not bound to a node and never answered, so it is the one request still pending when the engine
  // is destroyed.
  w->engine.http().Start(Get("u"), record("never"));

  w->engine.Destroy(gone);
  w->engine.Tick(0.1f);  // the node is freed at the end of this frame
  // Responding works although the requester is gone, since the request itself is still waiting.
  // The binding drops the callback at delivery.
  ASSERT_TRUE(w->http->Respond(a, HttpResponse{200, "", ""}));
  ASSERT_TRUE(w->http->Respond(b, HttpResponse{200, "", ""}));
  w->engine.Tick(0.1f);
  EXPECT_EQ(*calls, std::vector<std::string>{"kept"});
  EXPECT_EQ(w->http->PendingCount(), 1u);

  w.reset();  // the engine goes with a request still pending
  EXPECT_EQ(*calls, std::vector<std::string>{"kept"});
  EXPECT_EQ(calls.use_count(), 1);  // and its callback was freed, not kept somewhere
}

}  // namespace

namespace {

TEST(FakeHttpClient, KeepsEachRequestsTimeoutAndTimesOutOnlyWaitingRequestsThatHaveOne) {
  HttpWorld w;
  w.http->SetHandler([](const HttpRequest&) { return std::optional<HttpResponse>(); });  // all wait
  Answers answers;
  HttpRequest limited = Get("https://a.example/limited");
  // The limit in seconds comes back in the error text in milliseconds: 0.25 gives 250.
  limited.timeoutSeconds = 0.25;
  const auto limitedId = w.engine.http().Start(limited, answers.For("limited"));
  const auto unlimitedId =
      w.engine.http().Start(Get("https://a.example/unlimited"), answers.For("unlimited"));
  EXPECT_EQ(w.http->sent.entries()[0].request.timeoutSeconds, 0.25);
  EXPECT_EQ(w.http->sent.entries()[1].request.timeoutSeconds, std::nullopt);

  EXPECT_FALSE(w.http->TimeOut(unlimitedId));  // no limit: it can only wait
  EXPECT_FALSE(w.http->TimeOut(999));
  // TimeOut succeeds once and turns the waiting request into a failed one; the failure then takes
  // the same route as an answer and is delivered by the next frame.
  ASSERT_TRUE(w.http->TimeOut(limitedId));
  EXPECT_FALSE(w.http->TimeOut(limitedId));  // already answered
  EXPECT_TRUE(answers.seen.empty());         // never before a Poll
  w.engine.Tick(0.016f);
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_EQ(answers.seen[0],
            "limited failed: Timeout was reached: the transfer took longer than 250 milliseconds");
  EXPECT_EQ(w.http->Waiting(), std::vector<engine::HttpRequestId>{unlimitedId});
}

}  // namespace
