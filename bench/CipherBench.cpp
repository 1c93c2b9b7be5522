// The cipher of server messages on a 10 KB JSON document: AesCbcUtil's Encrypt (AES-128-CBC and
// Base64) and Decipher against bare EVP calls on the same bytes, which set the floor; the difference
// is Base64, the size checks and the copies.
#include <benchmark/benchmark.h>
#include <string>

#include "bench/RawEvp.h"
#include "server/transport/AesCbcUtil.h"
#include "server/transport/Base64.h"

namespace {

const candrel::CipherKeys kKeys{"5f0c9e2a7b3d8146", "1029384756473829"};

// About 10 KB of JSON of the shape the server sends: a list of records with Chinese text and money.
const std::string& Document() {
  static const std::string text = [] {
    std::string out = R"({"code":0,"message":"ok","data":{"list":[)";
    for (int i = 0; out.size() < 10'000; ++i) {
      if (i > 0) out += ",";
      out += R"({"id":)" + std::to_string(100000 + i) + R"(,"created_at":1766000000,"withdraw_value":0.30,)" +
             R"("status":2,"name":"提现到微信零钱"})";
    }
    return out + "]}}";
  }();
  return text;
}

std::string RawEvp(bool encrypt, const std::string& input) {
  return benchsupport::RawEvp(encrypt, input, kKeys);
}

void BM_EncryptToBase64_10KB(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(candrel::AesCbcUtil::Encrypt(Document(), kKeys));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_EncryptToBase64_10KB);

void BM_RawEvpEncrypt_10KB(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RawEvp(true, Document()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_RawEvpEncrypt_10KB);

void BM_DecipherFromBase64_10KB(benchmark::State& state) {
  const std::string cipher = candrel::AesCbcUtil::Encrypt(Document(), kKeys).text;
  for (auto _ : state) benchmark::DoNotOptimize(candrel::AesCbcUtil::Decipher(cipher, kKeys));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_DecipherFromBase64_10KB);

void BM_RawEvpDecrypt_10KB(benchmark::State& state) {
  const std::string cipher = RawEvp(true, Document());
  for (auto _ : state) benchmark::DoNotOptimize(RawEvp(false, cipher));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_RawEvpDecrypt_10KB);

}  // namespace
