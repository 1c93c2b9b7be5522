#pragma once
// Resets the process state (ProcessState::ResetAll) when made and when gone. Declared as a member
// before an engine, it also resets what the engine's teardown makes again.

#include "framework/singletons/ProcessState.h"

namespace testsupport {

struct ProcessReset {
  ProcessReset() { candrel::ProcessState::ResetAll(); }
  ~ProcessReset() { candrel::ProcessState::ResetAll(); }
  ProcessReset(const ProcessReset&) = delete;
  ProcessReset& operator=(const ProcessReset&) = delete;
};

}  // namespace testsupport
