#pragma once
// An engine whose HTTP is the real libcurl adapter, for tests that talk to a local server over
// 127.0.0.1, and a wait for answers: frames run, with curl's sockets waited on between them, until a
// condition holds. The frame bound only turns a hang into a failure.

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "platform/CurlHttpClient.h"

namespace testsupport {

class CurlEngine {
 public:
  static constexpr int kFrameBound = 3000;

  explicit CurlEngine(engine::EngineSettings settings = {}) : engine_(WithCurl(std::move(settings), curl_)) {}

  engine::Engine& engine() { return engine_; }
  platform::CurlHttpClient& http() { return *curl_; }

  /// Runs frames until `done()` holds; false when the bound is reached first.
  template <class Done>
  bool RunUntil(Done done) {
    for (int frame = 0; frame < kFrameBound && !done(); ++frame) {
      curl_->Wait(10);
      engine_.Tick(1.0f / 60.0f);
    }
    return done();
  }

 private:
  static engine::EngineSettings WithCurl(engine::EngineSettings settings, platform::CurlHttpClient*& curl) {
    auto made = std::make_unique<platform::CurlHttpClient>();
    curl = made.get();
    settings.http = std::move(made);
    return settings;
  }

  platform::CurlHttpClient* curl_ = nullptr;
  engine::Engine engine_;
};

}  // namespace testsupport
