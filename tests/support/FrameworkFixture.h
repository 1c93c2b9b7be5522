#pragma once
// One fixture for the framework tests: a fresh engine per test over its own temporary data folder,
// the bus emptied, the debug log open and captured.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/util/DebugUtil.h"
#include "support/LogCapture.h"

namespace frameworktest {

/// A folder that exists while the object lives.
class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("candrel-fw-" + std::to_string(::getpid()) + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline engine::EngineSettings SettingsFor(const std::filesystem::path& dataRoot) {
  engine::EngineSettings settings;
  settings.dataRoot = dataRoot;
  return settings;
}

class FrameworkTest : public testing::Test {
 protected:
  FrameworkTest() : wasOpen_(candrel::DebugUtil::isOpenLog()), engine(SettingsFor(data.path())) {
    candrel::MsgDispatcher::ClearAll();
    candrel::DebugUtil::SetOpenLog(true);
  }
  ~FrameworkTest() override {
    candrel::MsgDispatcher::ClearAll();
    candrel::DebugUtil::SetOpenLog(wasOpen_);
  }

  /// Writes a shipped resource file, e.g. WriteData("Prefabs/Box.json", "{...}").
  void WriteData(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = data.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  bool wasOpen_;
  testsupport::LogCapture logs;  // outlives the engine, whose teardown may still log
  TempFolder data;
  engine::Engine engine;
};

}  // namespace frameworktest
