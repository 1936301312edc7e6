#pragma once
// The string cipher of the locked values: a lock text is
//   Base64( salt[32] | iv[32] | Rijndael-256-CBC-PKCS#7(key, iv, UTF-8 plain) )
// with key = PBKDF2-HMAC-SHA1(UTF-8 pass phrase, salt, 1000 iterations, 32 bytes), salt and IV
// fresh from OpenSSL's random source for every encryption, standard Base64 ('+', '/', '=' padding,
// no line breaks). A plain text of up to 31 bytes makes 96 stored bytes, a 128-character text.
// This is the form .NET's RijndaelManaged (BlockSize = KeySize = 256) with Rfc2898DeriveBytes
// produces, so texts move between the two unchanged.
//
// Nothing here logs pass phrases, plain texts or keys; key material and plain buffers are wiped
// before they are released. Each Encrypt or Decrypt costs one key derivation (2000 SHA-1
// compressions per 20 bytes of key, so 4000); safe on any thread.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace inward {

// PBKDF2-HMAC-SHA1 (RFC 2898) as a byte stream, like .NET's Rfc2898DeriveBytes: successive
// GetBytes calls continue one derivation (GetBytes(32) then GetBytes(32) gives bytes 0..31 and
// 32..63 of a 64-byte PBKDF2 output). The HMAC pad states are computed once, in the constructor,
// each iteration costs exactly two SHA-1 compressions, and two output blocks are computed side
// by side when a request needs both.
class Pbkdf2Sha1 {
public:
  // `iterations` below 1 counts as 1.
  Pbkdf2Sha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations);
  ~Pbkdf2Sha1();  // wipes the pad states and buffered bytes
  Pbkdf2Sha1(const Pbkdf2Sha1&) = delete;
  Pbkdf2Sha1& operator=(const Pbkdf2Sha1&) = delete;

  void GetBytes(std::span<std::uint8_t> out);

private:
  template <int L>
  void Blocks(std::uint32_t first, std::uint8_t* out);
  std::array<std::uint32_t, 5> innerState{}, outerState{};
  std::vector<std::uint8_t> salt;  // followed by room for the block index
  int iterations;
  std::uint32_t blockIndex = 0;  // blocks computed so far
  std::array<std::uint8_t, 40> buffer{};
  std::size_t bufferSize = 0, bufferUsed = 0;
};

class StringCipher {
public:
  static constexpr int iterations = 1000;
  static constexpr std::size_t saltBytes = 32;
  static constexpr std::size_t ivBytes = 32;

  // The lock text of `plain` under `passPhrase`. nullopt only when OpenSSL's random source fails
  // (logged with OpenSSL's reason). Any pass phrase works, the empty one included.
  static std::optional<std::string> Encrypt(std::string_view plain, std::string_view passPhrase);
  // The plain text of a lock text, or nullopt for: text that FromBase64 refuses, fewer than
  // 96 stored bytes or a cipher part that is not whole blocks, wrong pass phrase or tampered
  // bytes (caught by the PKCS #7 padding check; a wrong key passes it by chance about once in 256
  // tries and then yields garbage, as in .NET). Ill-formed UTF-8 in the result becomes U+FFFD.
  // Nothing is logged.
  static std::optional<std::string> Decrypt(std::string_view text, std::string_view passPhrase);

  // Encrypt with the given salt and IV: deterministic, for known-answer tests.
  static std::string EncryptWith(std::string_view plain, std::string_view passPhrase,
                                 std::span<const std::uint8_t, saltBytes> salt, std::span<const std::uint8_t, ivBytes> iv);

  // Standard Base64 with padding, no line breaks.
  static std::string ToBase64(std::span<const std::uint8_t> bytes);
  // Decoding as .NET's Convert.FromBase64String: space, tab, CR and LF are skipped anywhere;
  // of the rest, only the 64 letters, length a multiple of 4, '=' only as one or two final
  // characters. nullopt otherwise.
  static std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);
};

}  // namespace inward
