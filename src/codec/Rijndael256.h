#pragma once
// Rijndael with a 256-bit block and a 256-bit key (14 rounds): the cipher of the lock texts, as
// .NET's RijndaelManaged computes it with BlockSize = KeySize = 256. This is not AES (whose block
// is 128 bits), so OpenSSL cannot do it and we carry our own table-driven implementation.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace inward {

class Rijndael256 {
public:
  static constexpr std::size_t blockBytes = 32;
  static constexpr std::size_t keyBytes = 32;

  explicit Rijndael256(std::span<const std::uint8_t, keyBytes> key);
  // The expanded keys are wiped on destruction.
  ~Rijndael256();
  Rijndael256(const Rijndael256&) = delete;
  Rijndael256& operator=(const Rijndael256&) = delete;

  // One block (ECB, no padding). `in` and `out` may be the same buffer.
  void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
  void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

  // CBC with PKCS #7 padding: 1 to 32 padding bytes, so an empty or 32-byte input still gains a
  // whole block; the result is 32 * (plain.size() / 32 + 1) bytes.
  std::vector<std::uint8_t> EncryptCbc(std::span<const std::uint8_t, blockBytes> iv,
                                       std::span<const std::uint8_t> plain) const;
  // The plain bytes, or nullopt when `cipher` is not a positive multiple of 32 bytes long or its
  // last block does not end in valid PKCS #7 padding (every padding byte equal to the count 1..32).
  std::optional<std::vector<std::uint8_t>> DecryptCbc(std::span<const std::uint8_t, blockBytes> iv,
                                                      std::span<const std::uint8_t> cipher) const;

private:
  static constexpr int rounds = 14;
  std::array<std::uint32_t, 8 * (rounds + 1)> encryptKeys{};
  std::array<std::uint32_t, 8 * (rounds + 1)> decryptKeys{};
};

namespace detail {
// The same core run with a 128-bit block: AES-256. Tests compare it with OpenSSL to check the
// tables and the key schedule independently of the 256-bit block's row shifts.
void Aes256EncryptBlockForTesting(std::span<const std::uint8_t, 32> key, const std::uint8_t* in, std::uint8_t* out);
}  // namespace detail

}  // namespace inward
