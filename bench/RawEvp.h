#pragma once
// Bare EVP AES-128-CBC over a whole text, with no checks: the floor the cipher benchmarks compare
// the game's cipher and envelope against.
#include <openssl/evp.h>

#include <memory>
#include <string>

#include "server/transport/AesCbcUtil.h"

namespace benchsupport {

inline std::string RawEvp(bool encrypt, const std::string& input, const candrel::CipherKeys& keys) {
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                     EVP_CIPHER_CTX_free);
  const auto* key = reinterpret_cast<const unsigned char*>(keys.key.data());
  const auto* iv = reinterpret_cast<const unsigned char*>(keys.iv.data());
  EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0);
  std::string out(input.size() + 16, '\0');
  int written = 0, last = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  EVP_CipherUpdate(context.get(), bytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                   static_cast<int>(input.size()));
  EVP_CipherFinal_ex(context.get(), bytes + written, &last);
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace benchsupport
