// The lock-text cipher. A lock read (what Mzc.ReceiveInt does: decipher, then relock with a new
// salt and IV) costs two key derivations. Each derives a 32-byte key, two PBKDF2 blocks of 1000
// iterations x 2 SHA-1 compressions, and runs the two blocks as two chains side by side (one
// compression of each in turn), so a lock read is 8000 compressions, paired in two chains of 4000.
// BM_Sha1FloorOfLockRead runs exactly that pairing on the raw compression: the floor a lock read
// is measured against. Compare with the .NET peer's `bench` command (Mono's RijndaelManaged +
// Rfc2898DeriveBytes).
#define OPENSSL_SUPPRESS_DEPRECATED 1  // SHA1_Transform: the raw compression is the floor we measure

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <string>

#include "codec/StringCipher.h"

namespace {

using inward::Pbkdf2Sha1;
using inward::StringCipher;

const std::string kPass = "m1HighScoreSt_A1b2C3d4";

void BM_LockRead(benchmark::State& state) {
  std::string text = *StringCipher::Encrypt("123456", kPass);
  for (auto _ : state) {
    std::optional<std::string> plain = StringCipher::Decrypt(text, kPass);
    text = *StringCipher::Encrypt(*plain, kPass);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_LockRead)->Unit(benchmark::kMicrosecond);

void BM_LockWrite(benchmark::State& state) {
  for (auto _ : state) {
    auto text = StringCipher::Encrypt("123456", kPass);
    benchmark::DoNotOptimize(text->data());
  }
}
BENCHMARK(BM_LockWrite)->Unit(benchmark::kMicrosecond);

// Two independent chains, one compression of each in turn, 4000 of each: the derivations' own order.
void BM_Sha1FloorOfLockRead(benchmark::State& state) {
  std::array<unsigned char, 64> block{};
  block[0] = 0x80;
  SHA_CTX chains[2];
  SHA1_Init(&chains[0]);
  SHA1_Init(&chains[1]);
  chains[1].h0 ^= 1;  // different states, so the two chains share nothing
  for (auto _ : state) {
    for (int i = 0; i < 4000; ++i) {
      SHA1_Transform(&chains[0], block.data());
      SHA1_Transform(&chains[1], block.data());
    }
    benchmark::DoNotOptimize(chains[0].h0);
    benchmark::DoNotOptimize(chains[1].h0);
  }
}
BENCHMARK(BM_Sha1FloorOfLockRead)->Unit(benchmark::kMicrosecond);

void BM_OpenSslPbkdf2Twice(benchmark::State& state) {
  std::array<unsigned char, 32> salt{}, key{};
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      PKCS5_PBKDF2_HMAC(kPass.data(), static_cast<int>(kPass.size()), salt.data(), static_cast<int>(salt.size()), 1000,
                        EVP_sha1(), static_cast<int>(key.size()), key.data());
    }
    benchmark::DoNotOptimize(key.data());
  }
}
BENCHMARK(BM_OpenSslPbkdf2Twice)->Unit(benchmark::kMicrosecond);

void BM_OurPbkdf2(benchmark::State& state) {
  std::array<std::uint8_t, 32> salt{}, key{};
  for (auto _ : state) {
    Pbkdf2Sha1(kPass, salt, 1000).GetBytes(key);
    benchmark::DoNotOptimize(key.data());
  }
}
BENCHMARK(BM_OurPbkdf2)->Unit(benchmark::kMicrosecond);

}  // namespace
