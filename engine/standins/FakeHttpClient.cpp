// Poll first notes which requests have answers, then delivers those that are still pending one by
// one, looking each up again: a callback may start requests (they wait for the next Poll, even when
// answered at once) or cancel others (they are skipped).

#include "engine/standins/FakeHttpClient.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Shares one map with FailTransport, so the latest call for a URL wins. Requests already started
// keep the answer they copied in Start.
void FakeHttpClient::Answer(const std::string& url, int status, std::string body) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  scripted_[url] = std::move(response);
}

void FakeHttpClient::FailTransport(const std::string& url, std::string error) {
  HttpResponse response;
  response.error = std::move(error);
  scripted_[url] = std::move(response);
}

// The pointer goes into `pending_` and holds only until that vector changes, so callers use it at
// once and don't keep it.
FakeHttpClient::Pending* FakeHttpClient::Find(HttpRequestId id) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
  return it == pending_.end() ? nullptr : &*it;
}

bool FakeHttpClient::Respond(HttpRequestId id, HttpResponse response) {
  Pending* pending = Find(id);
  // The first answer stands: a second Respond or TimeOut before the next Poll returns false and
  // changes nothing.
  if (pending == nullptr || pending->answer) return false;
  pending->answer = std::move(response);
  return true;
}

bool FakeHttpClient::TimeOut(HttpRequestId id) {
  Pending* pending = Find(id);
  if (pending == nullptr || pending->answer || !pending->timeoutSeconds) return false;
  HttpResponse response;
  // The limit is held in seconds and reported in whole milliseconds: 2.5 gives "2500
  // milliseconds".
  response.error = "Timeout was reached: the transfer took longer than " +
                   std::to_string(std::lround(*pending->timeoutSeconds * 1000.0)) + " milliseconds";
  pending->answer = std::move(response);
  return true;
}

std::vector<HttpRequestId> FakeHttpClient::Waiting() const {
  std::vector<HttpRequestId> ids;
  for (const Pending& p : pending_)
    if (!p.answer) ids.push_back(p.id);
  return ids;
}

HttpRequestId FakeHttpClient::Start(HttpRequest request, HttpDone done) {
  const HttpRequestId id = nextId_++;
  std::optional<HttpResponse> answer;
  if (auto it = scripted_.find(request.url); it != scripted_.end()) {
    // Copied, not moved, so the same script serves later requests for this URL too.
    answer = it->second;
  } else if (handler_) {
    answer = handler_(request);
  } else {
    HttpResponse failure;
    failure.error = "no answer scripted for " + request.url;
    answer = std::move(failure);
  }
  // Read before the next line moves `request` into the log.
  const std::optional<double> timeout = request.timeoutSeconds;
  sent.Add({id, std::move(request)});
  pending_.push_back({id, std::move(done), std::move(answer), timeout});
  return id;
}

void FakeHttpClient::Cancel(HttpRequestId id) {
  // The callback is destroyed without being called; an id that is not pending matches nothing.
  std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

void FakeHttpClient::Poll() {
  // Holds ids, not pointers or iterators, because callbacks can grow or shrink `pending_` during
  // delivery.
  std::vector<HttpRequestId> ready;
  for (const Pending& p : pending_)
    if (p.answer) ready.push_back(p.id);
  for (HttpRequestId id : ready) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) continue;  // cancelled by an earlier callback
    // The callback and response are moved out and the entry erased before delivery, so the
    // callback can change `pending_` freely and PendingCount no longer includes this request.
    // Dereferencing the answer is valid because an answer, once set, is never cleared.
    HttpDone done = std::move(it->done);
    HttpResponse response = std::move(*it->answer);
    pending_.erase(it);
    DeliverHttp(done, response);
  }
}

}  // namespace engine
