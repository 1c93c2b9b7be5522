#pragma once
// Faults a test sets on one call of the local server, to see how the client copes. A status or an
// error code stands in for the call (it does not run); the other faults spoil or hold back the
// answer of a call that did run, as a network would.

#include <chrono>
#include <cstdint>
#include <string>

namespace candrel::devserver {

struct Fault {
  enum class Kind : std::uint8_t {
    HttpStatus,  // answers with `status` and a plain text body
    ErrorCode,   // answers with an envelope of `code` and `message`, encrypted as usual
    PlainJson,   // the envelope goes out as plain JSON, not as Base64 ciphertext
    Truncated,   // the Base64 text stops half-way, inside a group, as a complete HTTP answer
    Delayed,     // the answer is held back for `delay` (cut short when the server stops)
    Dropped,     // the connection closes after the answer's head, before any byte of its body
  };

  Kind kind = Kind::HttpStatus;
  int status = 500;
  int code = 0;
  std::string message;
  std::chrono::milliseconds delay{0};

  static Fault Status(int status) { return {Kind::HttpStatus, status, 0, {}, {}}; }
  static Fault Error(int code, std::string message) {
    return {Kind::ErrorCode, 200, code, std::move(message), {}};
  }
  static Fault PlainJson() { return {Kind::PlainJson, 200, 0, {}, {}}; }
  static Fault Truncated() { return {Kind::Truncated, 200, 0, {}, {}}; }
  static Fault Delayed(std::chrono::milliseconds delay) { return {Kind::Delayed, 200, 0, {}, delay}; }
  static Fault Dropped() { return {Kind::Dropped, 200, 0, {}, {}}; }
};

}  // namespace candrel::devserver
