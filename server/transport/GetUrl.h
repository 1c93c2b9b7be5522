#pragma once
// A plain GET of an absolute URL whose answer is JSON: no headers, no cipher, no envelope, for outside
// web APIs (not the game server). A status of 200 whose body reads as T gives (true, the record);
// anything else, a failure, another status or a body that does not read as T, gives (false, none).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Object.h"
#include "server/transport/CommAnswer.h"

namespace candrel {

template <class T>
using GetUrlCallback = std::function<void(bool success, std::optional<T> data)>;

/// Starts a plain GET of `url` on the current engine's HTTP client; `done` runs exactly once, from a
/// later frame on the main thread, with the status (none on a transport failure) and the body, unless
/// `owner` dies first. False (logged, nothing sent, `done` never runs) when there is no engine.
bool StartPlainGet(std::string_view url, const engine::Object& owner,
                   std::function<void(std::optional<int> status, const std::string& body)> done);

/// Logs why the answer to a plain GET of `url` was not used; names the URL without its query, which
/// may carry secrets, and never quotes the body.
void LogPlainGetProblem(std::string_view url, const std::string& problem);

/// The GET described above; `callBack` runs exactly once unless `owner` dies first or there is no
/// engine (then false is returned).
template <class T>
bool getUrl(std::string_view url, GetUrlCallback<T> callBack, const engine::Object& owner) {
  auto done = [callBack = std::move(callBack), url = std::string(url)](std::optional<int> status,
                                                                       const std::string& body) {
    CommAnswerInput input;
    input.status = status;
    input.body = body;
    input.isEncryption = false;
    input.needWrap = false;
    CommResult<T> result = ReadCommAnswer<T>(input, CipherKeys{});
    if (!result.success && status)
      LogPlainGetProblem(url, result.problem);  // transport failures: logged already
    if (callBack) callBack(result.success, std::move(result.data));
  };
  return StartPlainGet(url, owner, std::move(done));
}

}  // namespace candrel
