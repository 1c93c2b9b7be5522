#pragma once
// The network watcher: from Init on, the device's network is checked at once and then every half
// second of real time for the rest of the run. Losing it shows the no-network dialog; getting it
// back destroys the dialog and sends "MSG_NETWORK_RETRY" (the loading panel restarts its login
// chain on it; later only the dialog closes).

#include "engine/core/Object.h"
#include "framework/singletons/Singleton.h"

namespace candrel {

class NetWorkeTemp : public FrameWork::Singleton<NetWorkeTemp> {
 public:
  static constexpr double kCheckSeconds = 0.5;

  bool isInit = false;
  /// True while the no-network dialog is shown.
  bool isOpen = false;

  /// Starts the checks on the current engine; later calls do nothing.
  void Init();
  bool IsOpen() const { return isOpen; }
  bool IsNoNetwork() const { return isOpen; }

 private:
  friend class FrameWork::Singleton<NetWorkeTemp>;
  NetWorkeTemp() = default;
  void Check();

  engine::Object mLife;  // owns the timer
};

}  // namespace candrel
