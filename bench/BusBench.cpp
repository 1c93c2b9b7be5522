// Message bus: the cost of one send reaching 10 receivers, with the debug log closed (as shipped).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "framework/bus/MsgDispatcher.h"
#include "framework/util/DebugUtil.h"

namespace {

class BenchReceiver : public engine::Component, public candrel::IMsgReceiver {
  ENGINE_COMPONENT(BenchReceiver)
 public:
  // The benchmark sends two parameters, so each delivery adds 2; the sum gives the handler a
  // visible effect.
  void OnMsg(const candrel::ParamList& params) { sum += static_cast<int64_t>(params.size()); }
  int64_t sum = 0;
};

void BM_SendMsgTo10Receivers(benchmark::State& state) {
  // The log switch is shared by the process, so its old value is kept and put back at the end.
  const bool wasOpen = candrel::DebugUtil::isOpenLog();
  candrel::DebugUtil::SetOpenLog(false);
  engine::Engine engine;
  std::vector<BenchReceiver*> receivers;
  for (int i = 0; i < 10; ++i) {
    BenchReceiver* r = engine.CreateNode("Receiver")->AddComponent<BenchReceiver>();
    candrel::MsgDispatcher::RegisterMsg(r, "BENCH_MSG", &BenchReceiver::OnMsg);
    receivers.push_back(r);
  }
  const candrel::ParamList params = {1, 2.5f};
  for (auto _ : state) candrel::MsgDispatcher::SendMsg(nullptr, "BENCH_MSG", params);
  benchmark::DoNotOptimize(receivers.front()->sum);
  // Items are deliveries, not sends: one iteration counts as 10.
  state.SetItemsProcessed(state.iterations() * 10);
  // Registrations are made through static calls and outlast this function unless cleared; this
  // happens while the engine and its receivers still exist.
  candrel::MsgDispatcher::ClearAll();
  candrel::DebugUtil::SetOpenLog(wasOpen);
}
BENCHMARK(BM_SendMsgTo10Receivers);

}  // namespace
