#pragma once
// The engine's HTTP client on libcurl's multi interface: transfers run without blocking and advance
// when the engine polls once per frame, on the main thread; no threads of its own. Headers go out in
// the given order exactly as given ("Expect:" is added so that a large body is sent at once, without
// waiting for "100 Continue", and curl's own form Content-Type is removed when none is given); the
// body goes out as raw bytes. TLS peers and host names are verified; only http and https are
// allowed; redirects are not followed; a request's timeout, when it has one, limits the whole
// transfer (curl's CURLE_OPERATION_TIMEDOUT, reported as a failure without status). Cookies are
// neither stored nor sent: curl's cookie engine is never switched on.

#include <cstddef>
#include <memory>

#include "engine/ports/HttpClient.h"

namespace platform {

class CurlHttpClient : public engine::IHttpClient {
 public:
  CurlHttpClient();
  /// Drops every transfer still running: no callback runs.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  engine::HttpRequestId Start(engine::HttpRequest request, engine::HttpDone done) override;
  void Cancel(engine::HttpRequestId id) override;
  void Poll() override;
  std::size_t PendingCount() const override;

  /// Blocks for at most `milliseconds` until some transfer can make progress. For programs without a
  /// frame loop (tools, tests of the adapter); the game never calls it.
  void Wait(int milliseconds);
  /// Blocks until every transfer started so far has finished, for at most `timeoutSeconds` of wall
  /// time; their answers are then delivered by the next Poll. Runs that must repeat exactly call it
  /// after each frame, so every answer lands in a fixed frame. False when some are still running.
  bool FinishTransfers(double timeoutSeconds);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
