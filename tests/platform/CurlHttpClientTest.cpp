// The libcurl adapter against a listener of the test's own on 127.0.0.1 that keeps each request's
// raw bytes, so that what went on the wire is checked as it was sent, not as a server library
// would present it. The test waits on curl's sockets between polls; a generous bound turns a hang
// into a failure and is not part of any assertion.

#include "platform/CurlHttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

// Accepts connections one at a time, keeps each request's raw text and answers each with `reply`.
class RawListener {
 public:
  // The thread starts as the last step, when the other members are built and the port is known, so
  // Serve and Url can use them. If opening fails, no thread is started and the test is marked as
  // failed.
  explicit RawListener(std::string reply) : reply_(std::move(reply)) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The address leaves its port at 0, so the kernel picks a free one on bind. getsockname then
    // writes the chosen port back into the same struct.
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(socket_, 8) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "the listener could not be opened";
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // The order matters: the flag ends the loop in Serve, the join waits for it, and only then is
  // the socket closed, because Serve polls and accepts on it until it returns. joinable() is false
  // when the constructor gave up early.
  ~RawListener() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(socket_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Returns a copy made under the lock, since the listener's thread may still be appending.
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{socket_, POLLIN, 0};
      // The short wait lets the loop look at stop_ again about every 20 ms, so the destructor's
      // join is not held up by an idle socket.
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(socket_, nullptr, nullptr);
      if (client < 0) continue;
      std::string raw = ReadRequest(client);
      {
        // The request is stored before the reply is sent. A test that has its response in hand
        // will therefore find the matching request in Requests().
        std::lock_guard lock(mutex_);
        requests_.push_back(raw);
      }
      ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  // The head up to the blank line and then as many bytes as Content-Length says.
  static std::string ReadRequest(int client) {
    std::string raw;
    char chunk[4096];
    for (;;) {
      // A request may arrive in several pieces, so the whole text is searched again after each
      // read.
      const auto headEnd = raw.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        std::size_t length = 0;
        const auto at = raw.find("Content-Length: ");
        // Only a match inside the head counts, so a body holding the same words cannot change the
        // length. The name with its colon and space is 16 characters, and stoul stops at the
        // line's end: "Content-Length: 3" gives 3.
        if (at != std::string::npos && at < headEnd) length = std::stoul(raw.substr(at + 16));
        if (raw.size() >= headEnd + 4 + length) return raw;
      }
      pollfd readable{client, POLLIN, 0};
      // After ten seconds of silence the incomplete text is returned, and the test's own
      // comparisons then show what was lacking.
      if (::poll(&readable, 1, 10'000) <= 0) return raw;
      const auto got = ::recv(client, chunk, sizeof(chunk), 0);
      if (got <= 0) return raw;
      raw.append(chunk, static_cast<std::size_t>(got));
    }
  }

  std::string reply_;
  int socket_ = -1;
  int port_ = 0;
  // Atomic because the destructor sets it on the test's thread while Serve reads it on its own.
  std::atomic<bool> stop_ = false;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

// Builds a complete response whose length is counted from the body: Reply(500, "down") announces 4
// bytes. "Connection: close" matches Serve, which closes the socket after one answer, so the
// client must not try to reuse it.
std::string Reply(int status, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// Polls until no request is pending, waiting on the sockets in between.
void RunUntilDone(platform::CurlHttpClient& client) {
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (client.PendingCount() > 0 && std::chrono::steady_clock::now() < bound) {
    client.Poll();
    client.Wait(50);
  }
  // A fatal assertion in a helper leaves only the helper. The calling test goes on and reports its
  // own failed expectations as well.
  ASSERT_EQ(client.PendingCount(), 0u) << "the transfers did not finish";
}

// Counts the callbacks apart from the last response, so a missing delivery and a repeated one both
// show up.
struct Delivered {
  int calls = 0;
  HttpResponse response;
};

// The callback holds a reference, so the Delivered must stay alive and in place for as long as the
// callback may run. The response is copied because the one passed in belongs to the caller.
engine::HttpDone Record(Delivered& into) {
  return [&into](HttpResponse& r) {
    ++into.calls;
    into.response = r;
  };
}

TEST(CurlHttpClient, SendsTheMethodPathHeadersInOrderAndTheRawBody) {
  RawListener listener(Reply(200, "answer+/="));
  platform::CurlHttpClient client;
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = listener.Url("/en/user/login");
  request.headers = {{"lang", "cn"},
                     {"iv", "1029384756473829"},
                     {"Content-Type", "application/json;charset=utf-8"},
                     {"Pkg-Name", "com.candrel.test"},
                     {"app_id", "66"}};
  // The body is 24 + 4000 + 2 = 4026 bytes. With the head it exceeds one 4096-byte read, so
  // ReadRequest has to join pieces. The characters +, / and = would change under form encoding,
  // which the final comparison would catch.
  const std::string body = "q83vASNFZ4mrze8BI0VniQ+/" + std::string(4000, 'A') + "==";
  request.body = body;
  Delivered delivered;
  client.Start(request, Record(delivered));
  RunUntilDone(client);

  ASSERT_EQ(delivered.calls, 1);
  EXPECT_EQ(delivered.response.status, 200);
  EXPECT_EQ(delivered.response.body, "answer+/=");
  const std::vector<std::string> raw = listener.Requests();
  ASSERT_EQ(raw.size(), 1u);
  const std::string& text = raw[0];
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "POST /en/user/login HTTP/1.1");
  // Keeping two characters past the match leaves the last header its line end, so searches that
  // include "\r\n" also work on that line.
  const std::string head = text.substr(0, text.find("\r\n\r\n") + 2);
  const std::string expected =
      "lang: cn\r\niv: 1029384756473829\r\nContent-Type: application/json;charset=utf-8\r\n"
      "Pkg-Name: com.candrel.test\r\napp_id: 66\r\n";
  EXPECT_NE(head.find(expected), std::string::npos) << head;  // in order, nothing between them
  // libcurl can add "Expect: 100-continue" to a larger post and hold the body back for an interim
  // answer. This listener never sends one.
  EXPECT_EQ(head.find("Expect"), std::string::npos) << head;
  // This is the content type libcurl gives a post by default; it must not appear beside the one in
  // the request.
  EXPECT_EQ(head.find("x-www-form-urlencoded"), std::string::npos) << head;
  EXPECT_NE(head.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos) << head;
  EXPECT_EQ(text.substr(text.find("\r\n\r\n") + 4), body);
}

struct MethodCase {
  HttpMethod method;
  std::optional<std::string> body;
  const char* requestLine;
  const char* bodyLength;  // the Content-Length line, or null when none may be sent
};

TEST(CurlHttpClient, EachMethodGoesOutAsGivenWithOrWithoutABody) {
  // A post without a body still has to announce a length of 0, while a get announces none. The %2B
  // in the address must go out as written, neither decoded to + nor escaped a second time.
  const std::vector<MethodCase> cases = {
      {HttpMethod::Get, std::nullopt, "GET /a?en=x%2B HTTP/1.1", nullptr},
      {HttpMethod::Post, std::nullopt, "POST /a?en=x%2B HTTP/1.1", "Content-Length: 0\r\n"},
      {HttpMethod::Put, std::string("abc"), "PUT /a?en=x%2B HTTP/1.1", "Content-Length: 3\r\n"},
  };
  // A 500 is still an answer: the callback gets the status and the body, unlike a transport
  // failure, which has no status.
  RawListener listener(Reply(500, "down"));
  platform::CurlHttpClient client;
  // Sized in full before the loop, because Record keeps references to the elements and a growing
  // vector would move them.
  std::vector<Delivered> delivered(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    HttpRequest request;
    request.method = cases[i].method;
    request.url = listener.Url("/a?en=x%2B");
    request.headers = {{"lang", "cn"}};
    request.body = cases[i].body;
    client.Start(request, Record(delivered[i]));
    RunUntilDone(client);  // one at a time, so the listener's order is the cases' order
  }
  const std::vector<std::string> raw = listener.Requests();
  ASSERT_EQ(raw.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(delivered[i].calls, 1) << cases[i].requestLine;
    EXPECT_EQ(delivered[i].response.status, 500) << cases[i].requestLine;
    EXPECT_EQ(delivered[i].response.body, "down");
    EXPECT_EQ(raw[i].substr(0, raw[i].find("\r\n")), cases[i].requestLine);
    const bool hasLength = raw[i].find("Content-Length") != std::string::npos;
    // Checks both directions: the header is present when the case names a length and absent when
    // it has none.
    EXPECT_EQ(hasLength, cases[i].bodyLength != nullptr) << raw[i];
    if (cases[i].bodyLength) {
      EXPECT_NE(raw[i].find(cases[i].bodyLength), std::string::npos) << raw[i];
    }
    EXPECT_EQ(raw[i].substr(raw[i].find("\r\n\r\n") + 4), cases[i].body.value_or(""));
  }
}

TEST(CurlHttpClient, ARefusedConnectionIsOneFailureWithoutStatus) {
  // A port held bound but not listening refuses connections, and no other program can take it.
  const int held = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // With port 0 the kernel assigns a free port at bind, and getsockname below reads which one it
  // was.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);

  platform::CurlHttpClient client;
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/en/user/login";
  request.body = "x";
  Delivered delivered;
  client.Start(request, Record(delivered));
  EXPECT_EQ(delivered.calls, 0);  // never inside Start
  RunUntilDone(client);
  // Further polls after completion would bring out a second delivery of the same failure.
  for (int i = 0; i < 10; ++i) client.Poll();
  ::close(held);

  EXPECT_EQ(delivered.calls, 1);
  EXPECT_FALSE(delivered.response.status.has_value());
  // Leaving out the first letter accepts both "Connect" and "connect" in curl's message.
  EXPECT_NE(delivered.response.error.find("onnect"), std::string::npos) << delivered.response.error;
}

TEST(CurlHttpClient, OtherSchemesAndCancelledOrAbandonedRequestsNeverReachTheirCallbacks) {
  platform::CurlHttpClient client;
  Delivered file;
  // A file address is turned down, yet the caller still hears of it: one callback, with no status.
  client.Start(HttpRequest{HttpMethod::Get, "file:///etc/hostname", {}, std::nullopt, std::nullopt},
               Record(file));
  RunUntilDone(client);
  EXPECT_EQ(file.calls, 1);
  EXPECT_FALSE(file.response.status.has_value());

  RawListener listener(Reply(200, "late"));
  Delivered cancelled;
  const auto id = client.Start(
      HttpRequest{HttpMethod::Get, listener.Url("/c"), {}, std::nullopt, std::nullopt}, Record(cancelled));
  // Cancelled before the first poll. The request leaves the pending count at once, and the polls
  // that follow must not call back.
  client.Cancel(id);
  EXPECT_EQ(client.PendingCount(), 0u);
  for (int i = 0; i < 10; ++i) client.Poll();
  EXPECT_EQ(cancelled.calls, 0);

  // Declared outside the block so that it outlives the client and can be checked after the client
  // is destroyed.
  Delivered abandoned;
  {
    platform::CurlHttpClient doomed;
    doomed.Start(HttpRequest{HttpMethod::Get, listener.Url("/d"), {}, std::nullopt, std::nullopt},
                 Record(abandoned));
    // One poll gets the transfer going, so the client is destroyed with a request still pending.
    doomed.Poll();
  }
  EXPECT_EQ(abandoned.calls, 0);
}

// A request with a timeout fails once it passes; one without waits on. The listener takes the
// connection (the kernel completes it) but never reads or answers.
TEST(CurlHttpClient, ATimeoutEndsASilentTransferAsAFailureAndNoTimeoutKeepsWaiting) {
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(silent, 8), 0);
  ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/slow";

  platform::CurlHttpClient client;
  HttpRequest limited{HttpMethod::Get, url, {{"Cookie", "Cookie"}}, std::nullopt, 0.2};
  HttpRequest unlimited{HttpMethod::Get, url, {}, std::nullopt, std::nullopt};
  Delivered timedOut;
  Delivered waiting;
  client.Start(limited, Record(timedOut));
  const auto waitingId = client.Start(unlimited, Record(waiting));
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // RunUntilDone would not fit here: the request without a timeout stays pending, so the loop
  // waits for the limited one alone.
  while (timedOut.calls == 0 && std::chrono::steady_clock::now() < bound) {
    client.Poll();
    client.Wait(50);
  }
  for (int i = 0; i < 3; ++i) client.Poll();

  EXPECT_EQ(timedOut.calls, 1);
  EXPECT_FALSE(timedOut.response.status.has_value());
  EXPECT_NE(timedOut.response.error.find("imed out"), std::string::npos) << timedOut.response.error;
  EXPECT_EQ(waiting.calls, 0);
  EXPECT_EQ(client.PendingCount(), 1u);
  // The unlimited request would otherwise still be pending with a reference to `waiting`, which is
  // destroyed before the client because it was declared later.
  client.Cancel(waitingId);
  ::close(silent);
}

}  // namespace
