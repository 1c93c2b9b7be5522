#pragma once
// The HTTP client of headless runs and tests: it records every request and answers from a script.
// A request's answer is decided when it starts: the answer scripted for its exact URL, else the
// handler's, else a transport failure (so an unscripted call fails at once instead of hanging). A
// handler may return nullopt to keep the request pending until the test calls Respond. Answers are
// delivered by the next Poll, never by Start, in the order the requests were started. A request's
// timeout is kept with it (and in `sent`); the fake never measures time, so a test makes a request
// time out with TimeOut, the answer the real client gives when the limit passes.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ports/HttpClient.h"
#include "engine/standins/RecentLog.h"

namespace engine {

class FakeHttpClient : public IHttpClient {
 public:
  /// The answer to a request, or nullopt to leave it pending.
  using Handler = std::function<std::optional<HttpResponse>(const HttpRequest& request)>;

  struct Sent {
    HttpRequestId id = 0;
    HttpRequest request;
  };

  /// Answers every later request for exactly `url` with `status` and `body`.
  void Answer(const std::string& url, int status, std::string body);
  /// Fails every later request for exactly `url` before any answer (no status).
  void FailTransport(const std::string& url, std::string error = "connection refused");
  /// Decides the requests no URL script matches.
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  /// Gives a pending request its answer, delivered by the next Poll; false when `id` is not pending
  /// or already has one.
  bool Respond(HttpRequestId id, HttpResponse response);
  /// Gives a pending request that has a timeout and no answer yet the answer of a timed-out transfer
  /// (no status, an error saying so), delivered by the next Poll; false when `id` is not such a
  /// request (one without a timeout never times out).
  bool TimeOut(HttpRequestId id);
  /// Pending requests that have no answer yet, oldest first.
  std::vector<HttpRequestId> Waiting() const;

  HttpRequestId Start(HttpRequest request, HttpDone done) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;
  std::size_t PendingCount() const override { return pending_.size(); }

  /// Every request started, oldest first (cancelled ones included).
  RecentLog<Sent> sent;

 private:
  struct Pending {
    HttpRequestId id = 0;
    HttpDone done;
    std::optional<HttpResponse> answer;
    std::optional<double> timeoutSeconds;
  };

  Pending* Find(HttpRequestId id);

  std::map<std::string, HttpResponse> scripted_;
  Handler handler_;
  std::vector<Pending> pending_;
  HttpRequestId nextId_ = 1;
};

}  // namespace engine
