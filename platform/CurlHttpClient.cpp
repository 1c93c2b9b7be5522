// Each request is one easy handle in one multi handle. Poll runs curl_multi_perform once (it only
// does the I/O that is ready) and collects finished transfers into a ready list before any callback
// runs, then delivers the ready ones by id, looking each up again: a callback may start a request
// (it joins the multi handle and is reported by a later Poll) or cancel one (it is taken off either
// list and never reported). A request that cannot even be set up is reported as a transport failure
// by the next Poll, never from Start.

#include "platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
namespace {

void InitCurlOnce() {
  static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)init;
}

size_t Collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// curl's limit for a request's timeout. A limit of zero or less (or not a number) expires at once
// rather than becoming curl's 0, which means no limit at all.
long TimeoutMillis(double seconds) {
  constexpr double kLongest = 1e12;  // about 31 years: longer limits are no limit in practice
  if (!(seconds > 0)) return 1;
  return static_cast<long>(std::ceil(std::min(seconds * 1000.0, kLongest)));
}

bool IsNamed(const engine::HttpHeader& header, std::string_view name) {
  return std::equal(header.name.begin(), header.name.end(), name.begin(), name.end(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
  });
}

}  // namespace

struct CurlHttpClient::State {
  struct Transfer {
    engine::HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    engine::HttpDone done;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
      if (easy != nullptr) curl_easy_cleanup(easy);
      curl_slist_free_all(headers);
    }
  };
  struct Ready {
    engine::HttpRequestId id = 0;
    engine::HttpDone done;
    engine::HttpResponse response;
  };

  CURLM* multi = nullptr;
  std::unordered_map<engine::HttpRequestId, std::unique_ptr<Transfer>> running;
  std::vector<Ready> ready;
  engine::HttpRequestId nextId = 1;

  void Remove(Transfer& transfer) { curl_multi_remove_handle(multi, transfer.easy); }

  // Sets up the handle of one request; false when curl refuses an option.
  static bool Configure(Transfer& t, const engine::HttpRequest& request) {
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
      ok = ok && curl_easy_setopt(t.easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, t.error);
    set(CURLOPT_WRITEFUNCTION, &Collect);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t.received));
    set(CURLOPT_PRIVATE, static_cast<void*>(&t));
    // No cookie options are set, so curl's cookie engine stays off: nothing is kept from one answer
    // to the next request.
    if (request.timeoutSeconds) set(CURLOPT_TIMEOUT_MS, TimeoutMillis(*request.timeoutSeconds));

    const bool sendsBody = request.method != engine::HttpMethod::Get || request.body.has_value();
    if (sendsBody) {
      static const std::string kNoBody;
      const std::string& body = request.body ? *request.body : kNoBody;
      set(CURLOPT_POST, 1L);
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      set(CURLOPT_COPYPOSTFIELDS, body.c_str());  // after the size, so that the bytes are copied whole
      if (request.method != engine::HttpMethod::Post) {
        set(CURLOPT_CUSTOMREQUEST, std::string(engine::HttpMethodName(request.method)).c_str());
      }
    } else {
      set(CURLOPT_HTTPGET, 1L);
    }

    bool hasContentType = false;
    auto add = [&](const std::string& line) {
      curl_slist* grown = curl_slist_append(t.headers, line.c_str());
      if (grown == nullptr)
        ok = false;
      else
        t.headers = grown;
    };
    for (const engine::HttpHeader& header : request.headers) {
      hasContentType = hasContentType || IsNamed(header, "Content-Type");
      // "Name;" is curl's way of sending a header with an empty value ("Name:" would remove it).
      add(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
    }
    add("Expect:");
    if (sendsBody && !hasContentType) add("Content-Type:");
    set(CURLOPT_HTTPHEADER, t.headers);
    return ok;
  }

  // Moves the transfers curl reports finished from `running` to `ready`.
  void CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      char* owner = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
      auto* transfer = static_cast<Transfer*>(static_cast<void*>(owner));
      const CURLcode result = message->data.result;
      Ready finished{transfer->id, std::move(transfer->done), {}};
      if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        finished.response.status = static_cast<int>(status);
        finished.response.body = std::move(transfer->received);
      } else {
        finished.response.error = curl_easy_strerror(result);
        if (transfer->error[0] != '\0') finished.response.error += std::string(": ") + transfer->error;
      }
      Remove(*transfer);
      running.erase(transfer->id);  // frees the transfer and its handle
      ready.push_back(std::move(finished));
    }
  }
};

CurlHttpClient::CurlHttpClient() : state_(std::make_unique<State>()) {
  InitCurlOnce();
  state_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, transfer] : state_->running) state_->Remove(*transfer);
  state_->running.clear();
  if (state_->multi != nullptr) curl_multi_cleanup(state_->multi);
}

engine::HttpRequestId CurlHttpClient::Start(engine::HttpRequest request, engine::HttpDone done) {
  const engine::HttpRequestId id = state_->nextId++;
  auto transfer = std::make_unique<State::Transfer>();
  transfer->id = id;
  transfer->done = std::move(done);
  transfer->easy = state_->multi != nullptr ? curl_easy_init() : nullptr;
  std::string problem;
  if (transfer->easy == nullptr) {
    problem = "the HTTP client could not be set up";
  } else if (!State::Configure(*transfer, request)) {
    problem = "the request could not be set up";
  } else if (curl_multi_add_handle(state_->multi, transfer->easy) != CURLM_OK) {
    problem = "the request could not be started";
  }
  if (!problem.empty()) {
    State::Ready failed{id, std::move(transfer->done), {}};
    failed.response.error = std::move(problem);
    state_->ready.push_back(std::move(failed));
    return id;
  }
  state_->running.emplace(id, std::move(transfer));
  return id;
}

void CurlHttpClient::Cancel(engine::HttpRequestId id) {
  if (auto it = state_->running.find(id); it != state_->running.end()) {
    state_->Remove(*it->second);
    state_->running.erase(it);
    return;
  }
  std::erase_if(state_->ready, [id](const State::Ready& r) { return r.id == id; });
}

void CurlHttpClient::Poll() {
  if (state_->multi != nullptr && !state_->running.empty()) {
    int stillRunning = 0;
    curl_multi_perform(state_->multi, &stillRunning);
    state_->CollectFinished();
  }
  std::vector<engine::HttpRequestId> batch;
  for (const State::Ready& r : state_->ready) batch.push_back(r.id);
  for (engine::HttpRequestId id : batch) {
    auto& ready = state_->ready;
    auto it = std::find_if(ready.begin(), ready.end(), [id](const State::Ready& r) { return r.id == id; });
    if (it == ready.end()) continue;  // cancelled by an earlier callback
    State::Ready finished = std::move(*it);
    ready.erase(it);
    engine::DeliverHttp(finished.done, finished.response);
  }
}

std::size_t CurlHttpClient::PendingCount() const {
  return state_->running.size() + state_->ready.size();
}

void CurlHttpClient::Wait(int milliseconds) {
  if (state_->multi == nullptr || state_->running.empty()) return;
  curl_multi_poll(state_->multi, nullptr, 0, milliseconds, nullptr);
}

bool CurlHttpClient::FinishTransfers(double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (state_->multi != nullptr && !state_->running.empty()) {
    int stillRunning = 0;
    curl_multi_perform(state_->multi, &stillRunning);
    state_->CollectFinished();
    if (state_->running.empty()) break;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    curl_multi_poll(state_->multi, nullptr, 0, 10, nullptr);
  }
  return true;
}

}  // namespace platform
