// A request that cannot be encrypted (no keys held) is not sent: its caller hears the network
// failure of its method on the next frame, as if no answer had come, and the log says why. Neither
// the keys, the request text nor the answer's body is ever logged.

#include "server/transport/CommHttpClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "server/transport/CommUrl.h"

namespace candrel {
namespace {

// The answer of a request that never left.
CommAnswerInput NotSent(bool isGet) {
  CommAnswerInput input;
  input.isGet = isGet;
  return input;
}

}  // namespace

std::string CommHttpClient::checkUrl(std::string_view url) const {
  return CheckUrl(config_.baseUrl, url);
}

std::vector<engine::HttpHeader> CommHttpClient::getHeaders() const {
  return {
      {"lang", "cn"},
      {"iv", AesCbcUtil::IV()},
      {"Content-Type", "application/json;charset=utf-8"},
      {"Pkg-Name", config_.packageId},
      {"app_id", std::to_string(config_.appId)},
  };
}

std::optional<std::string> CommHttpClient::EncryptedQueryPath(std::string_view path, std::string_view query) {
  CipherResult cipher = AesCbcUtil::Encrypt(query);
  if (!cipher) {
    engine::LogError("CommHttpClient: the query of " + std::string(path) +
                     " cannot be encrypted: " + cipher.error);
    return std::nullopt;
  }
  return EncryptedQuery(path, cipher.text);
}

void CommHttpClient::Send(engine::HttpMethod method, std::string_view url, std::optional<std::string> param,
                          bool isEncryption, bool needWrap, Deliver deliver, const engine::Object* owner) {
  const bool isGet = method == engine::HttpMethod::Get;
  engine::HttpRequest request;
  request.method = method;
  request.url = checkUrl(url);
  request.headers = getHeaders();
  const std::string what = std::string(engine::HttpMethodName(method)) + " " + request.url;

  if (param) {
    if (isEncryption) {
      CipherResult cipher = AesCbcUtil::Encrypt(*param);
      if (!cipher) {
        engine::LogError("CommHttpClient: " + what + " not sent: " + cipher.error);
        engine::LifeRef requester = owner != nullptr ? owner->Life() : engine::LifeRef();
        const bool bound = owner != nullptr;
        engine().scheduler().NextFrame(this, [deliver = std::move(deliver), isGet, requester, bound] {
          if (!bound || requester.Alive()) deliver(NotSent(isGet), CipherKeys{});
        });
        return;
      }
      request.body = std::move(cipher.text);
    } else {
      request.body = std::move(*param);
    }
  }

  // The answer is read with the keys the request was sent with, whatever is held by then.
  auto onAnswer = [deliver = std::move(deliver), isGet, isEncryption, needWrap, what,
                   keys = AesCbcUtil::HeldKeys()](engine::HttpResponse& response) {
    CommAnswerInput input;
    input.status = response.status;
    input.body = response.body;
    input.isEncryption = isEncryption;
    input.needWrap = needWrap;
    input.isGet = isGet;
    std::string problem = deliver(input, keys);
    if (!problem.empty()) {
      if (!response.status && !response.error.empty()) problem += " (" + response.error + ")";
      engine::LogWarning("CommHttpClient: " + what + ": " + problem);
    }
  };
  engine::HttpDone done = engine::BoundTo(*this, std::move(onAnswer));
  if (owner != nullptr) done = engine::BoundTo(*owner, std::move(done));
  engine().http().Start(std::move(request), std::move(done));
}

}  // namespace candrel
