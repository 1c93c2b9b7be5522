/*
 * Turns one HTTP request into an answer by finding its route, choosing the application's keys,
 * deciphering the input and running the matching call. The order matters: until the keys are known
 * no encrypted envelope can be made, so an unknown path or application gets a plain-text status,
 * and later failures become envelopes. The route table ties each path and method to a function of
 * one common signature, which the Post template provides for calls taking a JSON record.
 */
#include "devserver/calls/RequestHandler.h"

#include <exception>

#include "devserver/calls/DataCalls.h"
#include "devserver/calls/MoneyCalls.h"
#include "devserver/calls/UserCalls.h"
#include "server/transport/CommPaths.h"

namespace candrel::devserver {
namespace {

// Holds references only, so it is valid just for the HandleRequest call that builds it.
struct Input {
  const ServerRequest& request;
  const CipherKeys& keys;
  const CallContext& ctx;
};

// The request record of a POST call, or the envelope that says it cannot be read.
template <class T>
std::optional<Envelope> Open(const Input& in, T& record) {
  std::string problem;
  if (OpenRequest(in.request.body, in.keys, record, problem)) return std::nullopt;
  return in.ctx.Refuse(ServerCodes::kBadRequest, "请求无法解析", problem);
}

// A POST call of request record T.
template <class T, Envelope (*Call)(const T&, const CallContext&)>
Envelope Post(const Input& in) {
  // `Call` is a template argument, so each instantiation is a plain function that fits Route::run.
  // The call never runs on a record that could not be read.
  T record;
  if (auto refused = Open(in, record)) return *refused;
  return Call(record, in.ctx);
}

Envelope ServerTime(const Input& in) {
  return ServerTimeCall(in.ctx);
}

Envelope Config(const Input& in) {
  if (!in.request.en) {
    return in.ctx.Refuse(ServerCodes::kBadRequest, "请求无法解析", "no encrypted query");
  }
  CipherResult query = AesCbcUtil::Decipher(*in.request.en, in.keys);
  if (!query) return in.ctx.Refuse(ServerCodes::kBadRequest, "请求无法解析", "the query: " + query.error);
  // ConfigCall works on views into query.text, which stays alive here until the envelope is
  // returned.
  return ConfigCall(query.text, in.ctx);
}

struct Route {
  ServedCall call;
  Envelope (*run)(const Input& in);
};

const Route kRoutes[] = {
    {{CommPaths::URL_LOGIN, true}, &Post<CommLoginRequest, &LoginCall>},
    {{CommPaths::URL_CONFIG, false}, &Config},
    {{CommPaths::URL_UPDATE_USER, true}, &Post<UpdateUserRequest, &UpdateUserCall>},
    {{CommPaths::URL_USER_DATA, true}, &Post<UserDataSaveRequest, &SaveUserDataCall>},
    {{CommPaths::URL_GET_USER_DATA, true}, &Post<UserDataGetRequest, &GetUserDataCall>},
    {{CommPaths::URL_USER_CACHE, true}, &Post<CacheUserSaveRequest, &SaveCacheCall>},
    {{CommPaths::URL_GET_USER_CACHE, true}, &Post<CacheUserGetRequest, &GetCacheCall>},
    {{CommPaths::URL_SERVER, false}, &ServerTime},
    {{CommPaths::URL_RESETUSER, true}, &Post<ResetUserRequest, &ResetUserCall>},
    {{CommPaths::URL_WD_CACHE, true}, &Post<WithDrawRequest, &WithdrawCall>},
    {{CommPaths::URL_WD_LIST, true}, &Post<WithDrawListRequest, &WithdrawListCall>},
    {{CommPaths::URL_CHECK_AD, true}, &Post<CheckAdRequest, &CheckAdCall>},
    {{CommPaths::URL_SERVER_REWARD, true}, &Post<ServerRewardRequest, &ServerRewardCall>},
};

// Exposes the paths and methods without the handlers. A new route needs its index added here, and
// this array must stay below kRoutes, from which it is initialised.
const ServedCall kServed[] = {
    kRoutes[0].call,  kRoutes[1].call,  kRoutes[2].call,  kRoutes[3].call, kRoutes[4].call,
    kRoutes[5].call,  kRoutes[6].call,  kRoutes[7].call,  kRoutes[8].call, kRoutes[9].call,
    kRoutes[10].call, kRoutes[11].call, kRoutes[12].call,
};
// Compares only the number of entries, so take care that each index appears once.
static_assert(std::size(kServed) == std::size(kRoutes));

}  // namespace

std::span<const ServedCall> ServedCalls() {
  return kServed;
}

ServerAnswer HandleRequest(const ServerRequest& request, const ServerState& state) {
  std::string_view path = request.path;
  // Drops a single leading slash, so "/en/user/login" is matched as "en/user/login".
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const Route* route = nullptr;
  for (const Route& candidate : kRoutes) {
    // The method is part of the match: a GET to a path served only by POST finds no route and gets
    // the 404.
    if (candidate.call.path == path && candidate.call.post == request.post) route = &candidate;
  }
  const std::string what = std::string(request.post ? "POST " : "GET ") + std::string(path);
  ServerAnswer answer;
  if (route == nullptr) {
    state.log.Warning(what + ": no such call");
    answer.status = 404;
    answer.text = "no such call";
    return answer;
  }
  answer.keys = state.keys.For(request.appIdHeader, answer.appId);
  if (!answer.keys) {
    state.log.Warning(what + ": the app_id header names no known application");
    answer.status = 400;
    answer.text = "unknown application";
    return answer;
  }
  // `what` is held as a view, so the string above must outlive the context.
  const CallContext ctx{what,      answer.appId, state.now,     state.storage,
                        state.log, state.rules,  state.configs, state.wechat};
  // Checked before any deciphering. The refusal can already be an envelope, since the keys come
  // from the server's settings and not from this header.
  if (request.ivHeader != state.keys.iv) {
    answer.envelope =
        ctx.Refuse(ServerCodes::kBadRequest, "请求无法解析", "the iv header is not the server's");
    return answer;
  }
  // Keeps a throwing call from escaping to the HTTP layer; the exception's text goes to the log
  // and the player sees only the general failure.
  try {
    answer.envelope = route->run(Input{request, *answer.keys, ctx});
  } catch (const std::exception& e) {
    // Decimal arithmetic and the JSON writer may throw on values out of their range.
    state.log.Error(what + " threw: " + e.what());
    answer.envelope = Failure(ServerCodes::kServerFailure, "服务器繁忙");
  }
  return answer;
}

}  // namespace candrel::devserver
