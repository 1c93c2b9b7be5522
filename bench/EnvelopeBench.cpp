// The envelope of a server answer on the shipped "commonconfig" document, both ways: the server's
// sealing (record → JSON text → envelope → AES-128-CBC → Base64) and the client's reading (Base64 →
// decipher → envelope → CommConfigBean). Beside them, bare EVP over the same bytes and a plain parse
// of the same JSON text by the engine's parser; BM_EnvelopeReadVsFloor reports the read's time over
// their sum as the counter "ratio" (the goal is at most 1.5). Keys come from data/settings.json.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "bench/RawEvp.h"
#include "devserver/Wire.h"
#include "economy/GameSettings.h"
#include "engine/data/Json.h"
#include "engine/data/JsonRecord.h"
#include "server/records/CommConfigBean.h"
#include "server/transport/CommAnswer.h"
#include "support/SourceFile.h"

namespace {

using candrel::CommConfigBean;
using candrel::devserver::Envelope;

struct Fixture {
  candrel::CipherKeys keys;
  CommConfigBean record;
  std::string json;       // the envelope's JSON text
  std::string sealed;     // as it travels
  std::string rawCipher;  // bare EVP of `json`
};

const Fixture& Data() {
  static const Fixture fixture = [] {
    Fixture f;
    candrel::GameSettings settings;
    std::string error;
    if (!candrel::LayGameSettings(testsupport::ReadSourceFile("data/settings.json"), "data/settings.json",
                                  settings, error))
      throw std::runtime_error(error);
    f.keys = {settings.release.key, settings.iv};
    if (!engine::FromJsonText(testsupport::ReadSourceFile("data/server/commonconfig.json"), f.record, error))
      throw std::runtime_error("data/server/commonconfig.json: " + error);
    const Envelope envelope = candrel::devserver::Success(f.record);
    f.json = engine::ToJsonText(envelope);
    f.sealed = candrel::devserver::SealEnvelope(envelope, f.keys).value_or("");
    f.rawCipher = benchsupport::RawEvp(true, f.json, f.keys);
    return f;
  }();
  return fixture;
}

candrel::CommResult<CommConfigBean> Read(const std::string& body) {
  candrel::CommAnswerInput input;
  input.status = 200;
  input.body = body;
  return candrel::ReadCommAnswer<CommConfigBean>(input, Data().keys);
}

void Bytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Data().json.size()));
}

void BM_EnvelopeSeal_CommonConfig(benchmark::State& state) {
  const Fixture& f = Data();
  for (auto _ : state)
    benchmark::DoNotOptimize(candrel::devserver::SealEnvelope(candrel::devserver::Success(f.record), f.keys));
  Bytes(state);
}
BENCHMARK(BM_EnvelopeSeal_CommonConfig);

void BM_EnvelopeRead_CommonConfig(benchmark::State& state) {
  const Fixture& f = Data();
  if (!Read(f.sealed).success) state.SkipWithError("the sealed document does not read back");
  for (auto _ : state) benchmark::DoNotOptimize(Read(f.sealed));
  Bytes(state);
}
BENCHMARK(BM_EnvelopeRead_CommonConfig);

void BM_RawEvpEncrypt_CommonConfig(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(benchsupport::RawEvp(true, Data().json, Data().keys));
  Bytes(state);
}
BENCHMARK(BM_RawEvpEncrypt_CommonConfig);

void BM_RawEvpDecrypt_CommonConfig(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(benchsupport::RawEvp(false, Data().rawCipher, Data().keys));
  Bytes(state);
}
BENCHMARK(BM_RawEvpDecrypt_CommonConfig);

void BM_PlainJsonParse_CommonConfig(benchmark::State& state) {
  engine::JsonValue value;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(Data().json, value, error));
  Bytes(state);
}
BENCHMARK(BM_PlainJsonParse_CommonConfig);

// The three side by side in one loop, so that the ratio compares runs under the same load.
void BM_EnvelopeReadVsFloor(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Fixture& f = Data();
  Clock::duration read{}, evp{}, parse{};
  engine::JsonValue value;
  std::string error;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(Read(f.sealed));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(benchsupport::RawEvp(false, f.rawCipher, f.keys));
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(engine::ParseJson(f.json, value, error));
    const auto t3 = Clock::now();
    read += t1 - t0;
    evp += t2 - t1;
    parse += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  const auto us = [n](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
  state.counters["read_us"] = us(read);
  state.counters["evp_us"] = us(evp);
  state.counters["parse_us"] = us(parse);
  state.counters["ratio"] = us(read) / (us(evp) + us(parse));
}
BENCHMARK(BM_EnvelopeReadVsFloor);

}  // namespace
