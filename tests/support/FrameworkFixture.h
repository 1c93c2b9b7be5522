#pragma once
// One fixture for the framework tests: a fresh engine per test over its own temporary data folder,
// the process state reset before and after, the debug log open and captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/util/DebugUtil.h"
#include "support/LogCapture.h"
#include "support/ProcessReset.h"
#include "support/TempDir.h"

namespace frameworktest {

inline engine::EngineSettings SettingsFor(const std::filesystem::path& dataRoot) {
  engine::EngineSettings settings;
  settings.dataRoot = dataRoot;
  return settings;
}

class FrameworkTest : public testing::Test {
 protected:
  FrameworkTest() : wasOpen_(candrel::DebugUtil::isOpenLog()), engine(SettingsFor(data.path())) {
    candrel::DebugUtil::SetOpenLog(true);
  }
  ~FrameworkTest() override { candrel::DebugUtil::SetOpenLog(wasOpen_); }

  /// Writes a shipped resource file, e.g. WriteData("Prefabs/Box.json", "{...}").
  void WriteData(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = data.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  bool wasOpen_;
  testsupport::LogCapture logs;  // outlives the engine, whose teardown may still log
  testsupport::ProcessReset reset;
  testsupport::TempDir data;
  engine::Engine engine;
};

}  // namespace frameworktest
