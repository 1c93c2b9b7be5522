// OpenSSL's EVP interface does the cipher; this file only checks sizes before and after. Every
// length is checked against int (EVP's length type) before it is handed over, and a ciphertext is
// refused before decryption unless it is a whole, non-empty number of blocks, so EVP never sees input
// it could misread. The held keys are process-wide state with a registered reset.

#include "server/transport/AesCbcUtil.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <optional>

#include "framework/singletons/ProcessState.h"
#include "server/transport/Base64.h"

namespace candrel {
namespace {

// Serves as the AES block size and also as the required length of key and IV, which are 16 bytes
// each in AES-128-CBC.
constexpr std::size_t kBlock = 16;

// An empty optional means that no keys are held. The function-local static is built on first use,
// so it does not depend on the order in which other files' globals are initialised.
std::optional<CipherKeys>& Held() {
  static std::optional<CipherKeys> keys;
  return keys;
}

void ResetHeld() {
  Held().reset();
}

// Lets unique_ptr free the context on each early return in Run.
struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

CipherResult Failure(std::string error) {
  CipherResult result;
  result.error = std::move(error);
  return result;
}

CipherResult Success(std::string text) {
  CipherResult result;
  result.ok = true;
  result.text = std::move(text);
  return result;
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* Bytes(std::string& text) {
  return reinterpret_cast<unsigned char*>(text.data());
}

// Runs one whole encryption or decryption of `input`; the error on failure, the output in `out`.
std::optional<std::string> Run(bool encrypt, std::string_view input, const CipherKeys& keys,
                               std::string& out) {
  // Keeps both the int cast of the size and the size plus one block, used for the buffer below,
  // within INT_MAX.
  if (input.size() > static_cast<std::size_t>(INT_MAX) - kBlock) return "the text is too long to encrypt";
  Context context(EVP_CIPHER_CTX_new());
  if (!context) return "the cipher could not be set up";
  const unsigned char* key = Bytes(keys.key);
  const unsigned char* iv = Bytes(keys.iv);
  // EVP takes bare pointers and reads 16 bytes from each, so keys must have passed Problem()
  // before Run is called. PKCS#7 padding is EVP's default and needs no call of its own.
  const int ready = encrypt ? EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key, iv)
                            : EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key, iv);
  if (ready != 1) return "the cipher could not be set up";
  // Padding adds 1 to 16 bytes, so a 16-byte text encrypts to 32; one spare block covers the worst
  // case in both directions.
  out.resize(input.size() + kBlock);
  int written = 0;
  const int inputSize = static_cast<int>(input.size());
  const int updated = encrypt
                          ? EVP_EncryptUpdate(context.get(), Bytes(out), &written, Bytes(input), inputSize)
                          : EVP_DecryptUpdate(context.get(), Bytes(out), &written, Bytes(input), inputSize);
  if (updated != 1) return "the cipher failed";
  int last = 0;
  // The final step writes the block that Update held back, directly after the bytes already
  // written. Encrypting 20 bytes gives 16 from Update and 16 here; decrypting those 32 gives 16
  // and then 4, and the resize below cuts the buffer to 20.
  const int finished = encrypt ? EVP_EncryptFinal_ex(context.get(), Bytes(out) + written, &last)
                               : EVP_DecryptFinal_ex(context.get(), Bytes(out) + written, &last);
  if (finished != 1)
    return encrypt ? "the cipher failed" : "the ciphertext's padding is wrong (corrupt, or another key)";
  out.resize(static_cast<std::size_t>(written + last));
  return std::nullopt;
}

}  // namespace

std::string CipherKeys::Problem() const {
  // Emptiness is tested before size so that an unset key is reported differently from one of the
  // wrong length.
  if (key.empty()) return "the cipher key is not set";
  if (key.size() != kBlock) return "the cipher key is " + std::to_string(key.size()) + " bytes, not 16";
  if (iv.empty()) return "the cipher IV is not set";
  if (iv.size() != kBlock) return "the cipher IV is " + std::to_string(iv.size()) + " bytes, not 16";
  return {};
}

std::string AesCbcUtil::SetKeys(CipherKeys keys) {
  std::string problem = keys.Problem();
  if (!problem.empty()) return problem;
  // The reset is registered before the keys are stored, so they are not held without it.
  ProcessState::Register(&ResetHeld);  // registering again is harmless
  Held() = std::move(keys);
  return {};
}

void AesCbcUtil::ClearKeys() {
  Held().reset();
}

bool AesCbcUtil::HasKeys() {
  return Held().has_value();
}

CipherKeys AesCbcUtil::HeldKeys() {
  return Held() ? *Held() : CipherKeys{};
}

// The reference points into the held keys: SetKeys changes the text behind it, and ClearKeys or a
// reset ends its life. A caller that needs the value for longer must copy it.
const std::string& AesCbcUtil::IV() {
  static const std::string kNone;
  return Held() ? Held()->iv : kNone;
}

CipherResult AesCbcUtil::Encrypt(std::string_view content) {
  if (!Held()) return Failure("no cipher keys are set");
  return Encrypt(content, *Held());
}

CipherResult AesCbcUtil::Decipher(std::string_view content) {
  if (!Held()) return Failure("no cipher keys are set");
  return Decipher(content, *Held());
}

// Empty content is valid: padding makes it one full block, which travels as 24 Base64 characters.
CipherResult AesCbcUtil::Encrypt(std::string_view content, const CipherKeys& keys) {
  std::string problem = keys.Problem();
  if (!problem.empty()) return Failure(std::move(problem));
  std::string cipher;
  if (auto error = Run(true, content, keys, cipher)) return Failure(std::move(*error));
  return Success(base64::Encode(cipher));
}

// Undoes Encrypt in reverse order, Base64 first and then the cipher, with each stage reporting its
// own failure.
CipherResult AesCbcUtil::Decipher(std::string_view content, const CipherKeys& keys) {
  std::string problem = keys.Problem();
  if (!problem.empty()) return Failure(std::move(problem));
  std::optional<std::string> cipher = base64::Decode(content);
  if (!cipher) return Failure("the text is not Base64");
  // Zero bytes would pass the modulo test, yet even an empty plaintext encrypts to one block, so
  // emptiness is refused separately.
  if (cipher->empty() || cipher->size() % kBlock != 0) {
    return Failure("the ciphertext is " + std::to_string(cipher->size()) +
                   " bytes, not a whole number of 16-byte blocks");
  }
  std::string plain;
  if (auto error = Run(false, *cipher, keys, plain)) return Failure(std::move(*error));
  return Success(std::move(plain));
}

}  // namespace candrel
