#pragma once
// The cipher of every message to and from the game server: AES-128 in CBC mode with PKCS#7 padding,
// the ciphertext as standard Base64 without line breaks. The key is the current server's
// application key and the IV one text shared by both servers and both directions; both are
// deployment settings handed in from outside (SetKeys, or explicitly per call), never written in the
// code and never logged. Errors name what is wrong, never the key material.

#include <string>
#include <string_view>

namespace candrel {

/// The key and the IV: 16 bytes each (the UTF-8 bytes of 16-character ASCII texts).
struct CipherKeys {
  std::string key;
  std::string iv;

  /// Empty when both are usable; otherwise what is wrong with them.
  std::string Problem() const;
};

/// The outcome of Encrypt or Decipher: the text, or a description of the failure.
struct CipherResult {
  bool ok = false;
  std::string text;   // Encrypt: the Base64 ciphertext; Decipher: the plaintext
  std::string error;  // when !ok

  explicit operator bool() const { return ok; }
};

class AesCbcUtil {
 public:
  /// Makes `keys` the ones Encrypt(content) and Decipher(content) use, from now until the next
  /// SetKeys or process reset. Unusable keys are refused: the held ones stay and the problem is
  /// returned (empty on success).
  static std::string SetKeys(CipherKeys keys);
  /// Forgets the held keys.
  static void ClearKeys();
  /// Whether keys are held.
  static bool HasKeys();
  /// A copy of the held keys, empty ones when none are held (so that an answer is read with the
  /// keys its request went out with).
  static CipherKeys HeldKeys();
  /// The held IV text (sent as a request header), empty when none is held.
  static const std::string& IV();

  /// UTF-8 text → Base64 ciphertext with the held keys; fails when none are held.
  static CipherResult Encrypt(std::string_view content);
  /// Base64 ciphertext → UTF-8 text with the held keys. Fails on text that is not Base64, not a whole
  /// number of blocks, or badly padded (a wrong key usually shows as bad padding).
  static CipherResult Decipher(std::string_view content);

  static CipherResult Encrypt(std::string_view content, const CipherKeys& keys);
  static CipherResult Decipher(std::string_view content, const CipherKeys& keys);
};

}  // namespace candrel
