#pragma once
// HTTP as the game sees it: a request goes out whole (method, URL, headers in order, raw body) and
// comes back as one callback on the main thread, delivered from the client's Poll, which the engine
// calls once per frame. A request without a timeout lasts until the transfer completes or fails; one
// with a timeout fails (no status, an error text) once that much time has passed without it finishing,
// whatever was received by then. The client keeps no cookies: nothing is stored from an answer or
// added to a request beyond its own headers. Callbacks that capture an object that may die are wrapped with
// BoundTo, so that an answer arriving after the requester is gone is dropped rather than delivered into freed
// memory; when the client itself is destroyed, nothing pending is delivered.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

enum class HttpMethod : std::uint8_t { Get, Post, Put };

inline std::string_view HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
  }
  return "GET";
}

struct HttpHeader {
  std::string name;
  std::string value;
  bool operator==(const HttpHeader&) const = default;
};

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  std::vector<HttpHeader> headers;  // sent in this order, names and values exactly as written
  std::optional<std::string> body;  // raw bytes; none: the request has no body
  /// The whole transfer's limit in seconds, connecting included; none: no limit.
  std::optional<double> timeoutSeconds;
};

struct HttpResponse {
  std::optional<int> status;  // none: the transfer failed before an answer came (no connection, TLS)
  std::string body;
  std::string error;  // with no status: what failed, for the log
};

/// Names a started request; 0 names none.
using HttpRequestId = std::uint64_t;
using HttpDone = std::function<void(HttpResponse& response)>;

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;

  /// Starts `request`. `done` runs exactly once, from a later Poll on the main thread, unless the
  /// request is cancelled or the client destroyed before its answer is delivered (then never). It
  /// never runs inside Start.
  virtual HttpRequestId Start(HttpRequest request, HttpDone done) = 0;
  /// Drops a request whose answer is not delivered yet: its `done` never runs. Ids of requests
  /// delivered, cancelled or never started are ignored.
  virtual void Cancel(HttpRequestId id) = 0;
  /// Advances transfers without blocking and delivers each finished one. A request that a callback
  /// starts is not delivered in the same Poll; one that a callback cancels is not delivered at all.
  virtual void Poll() = 0;
  /// Requests started and neither delivered nor cancelled.
  virtual std::size_t PendingCount() const = 0;
};

/// `done` made to run only while `owner` lives. Main thread only, like every life token.
inline HttpDone BoundTo(const Object& owner, HttpDone done) {
  return [life = owner.Life(), done = std::move(done)](HttpResponse& response) {
    if (life.Alive() && done) done(response);
  };
}

/// Runs one request's callback for a client: an exception it throws is logged and contained, so the
/// other answers of the same Poll are still delivered.
inline void DeliverHttp(const HttpDone& done, HttpResponse& response) {
  if (!done) return;
  try {
    done(response);
  } catch (...) {
    LogCurrentException("HTTP callback");
  }
}

}  // namespace engine
