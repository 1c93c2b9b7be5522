#pragma once
// The road of one request through the local server, without sockets: the headers pick the
// application's key, the body (or the GET's encrypted "en" parameter) is deciphered and read into the
// call's request record, and the call runs against the storage. The HTTP side (GameServer) and the
// fuzz target both go through HandleRequest; faults are the HTTP side's business.
//
// An "app_id" header that names no application is an HTTP 400 (there is no key to seal an envelope
// with); a path that is no call a 404; a wrong "iv" header or an unreadable body a logged error
// envelope.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "devserver/calls/CallContext.h"

namespace candrel::devserver {

struct ServerRequest {
  bool post = true;
  std::string_view path;  // with or without its leading "/"
  std::string_view appIdHeader;
  std::string_view ivHeader;
  std::optional<std::string_view> en;  // the GET's encrypted query, percent-decoded
  std::string_view body;
};

struct ServerAnswer {
  int status = 200;
  std::string text;                // the body of an answer that is not an envelope (status not 200)
  std::optional<CipherKeys> keys;  // the application's keys, to seal the envelope with
  int appId = 0;
  Envelope envelope;
};

/// What a request runs against. The storage and the log are the server's; `now` its clock.
struct ServerState {
  const ServerKeys& keys;
  Storage& storage;
  ServerLog& log;
  const ServerRules& rules;
  const ConfigDocuments& configs;
  std::int64_t now = 0;
  const WeChatOAuth* wechat = nullptr;  // the OAuth stand-in whose tokens a bind accepts
};

/// One call the server serves: its path (without the leading "/") and method.
struct ServedCall {
  std::string_view path;
  bool post;
};

/// The thirteen paths (login and bind share one).
std::span<const ServedCall> ServedCalls();

ServerAnswer HandleRequest(const ServerRequest& request, const ServerState& state);

}  // namespace candrel::devserver
