// The PBKDF2 inner loop drives SHA-1's compression function directly (SHA1_Transform), which
// OpenSSL 3 marks deprecated; it is still the only public way to run one compression without the
// EVP layer's per-call overhead, which would double the cost of a lock read.
#define OPENSSL_SUPPRESS_DEPRECATED 1

#include "codec/StringCipher.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

#include "platform/io/Debug.h"
#include "codec/text/Utf8.h"
#include "codec/Rijndael256.h"

namespace inward {
namespace {

void StoreBig(std::uint32_t w, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(w >> 24);
  p[1] = static_cast<std::uint8_t>(w >> 16);
  p[2] = static_cast<std::uint8_t>(w >> 8);
  p[3] = static_cast<std::uint8_t>(w);
}

void SetState(SHA_CTX& ctx, const std::array<std::uint32_t, 5>& h) {
  ctx.h0 = h[0];
  ctx.h1 = h[1];
  ctx.h2 = h[2];
  ctx.h3 = h[3];
  ctx.h4 = h[4];
}

// The SHA-1 state after one compression of the 64-byte HMAC key block xor `pad`.
std::array<std::uint32_t, 5> PadState(const std::uint8_t* key, std::uint8_t pad) {
  std::uint8_t padded[64];
  for (int i = 0; i < 64; ++i) padded[i] = static_cast<std::uint8_t>(key[i] ^ pad);
  SHA_CTX ctx;
  SHA1_Init(&ctx);
  SHA1_Transform(&ctx, padded);
  OPENSSL_cleanse(padded, sizeof padded);
  std::array<std::uint32_t, 5> h{ctx.h0, ctx.h1, ctx.h2, ctx.h3, ctx.h4};
  OPENSSL_cleanse(&ctx, sizeof ctx);
  return h;
}

// Hash of (64 bytes already compressed into `state`) + `message`.
void FinishFrom(const std::array<std::uint32_t, 5>& state, const std::uint8_t* message, std::size_t length,
                std::uint8_t* digest) {
  SHA_CTX ctx;
  SHA1_Init(&ctx);
  SetState(ctx, state);
  ctx.Nl = 512;  // the pad block counts as 64 bytes already hashed
  SHA1_Update(&ctx, message, length);
  SHA1_Final(digest, &ctx);
}

}  // namespace

// ---- PBKDF2 -------------------------------------------------------------------------------

Pbkdf2Sha1::Pbkdf2Sha1(std::string_view password, std::span<const std::uint8_t> saltBytes, int iterationCount)
    : salt(saltBytes.begin(), saltBytes.end()), iterations(iterationCount < 1 ? 1 : iterationCount) {
  std::uint8_t key[64] = {};
  if (password.size() > 64) {
    SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key);
  } else {
    std::memcpy(key, password.data(), password.size());
  }
  innerState = PadState(key, 0x36);
  outerState = PadState(key, 0x5C);
  OPENSSL_cleanse(key, sizeof key);
  salt.resize(salt.size() + 4);  // room for the block index
}

Pbkdf2Sha1::~Pbkdf2Sha1() {
  OPENSSL_cleanse(innerState.data(), sizeof innerState);
  OPENSSL_cleanse(outerState.data(), sizeof outerState);
  OPENSSL_cleanse(buffer.data(), buffer.size());
}

namespace {

// The 64-byte padded message of an HMAC-SHA1 hash over one 20-byte digest, in two 16-byte halves
// (bytes 32..63 never change: zeros and the bit length). The SHA-1 code reads the block and the
// state with 16-byte loads, so each half and the state's first four words go out as one 16-byte
// store: a load spanning several smaller stores cannot be forwarded from them and stalls for the
// stores to reach the cache, which cost 40% of every iteration when we wrote bytes one by one.
struct Lane {
  alignas(16) unsigned char inner[64] = {};  // the inner hash's message: U(i-1)
  alignas(16) unsigned char outer[64] = {};  // the outer hash's message: the inner digest
  SHA_CTX ctx;
  std::uint32_t t[5];  // the running xor of every U
};

void InitMessage(unsigned char* m) {
  m[20] = 0x80;
  m[62] = 0x02;  // (64 + 20) * 8 = 672 = 0x02A0 bits
  m[63] = 0xA0;
}

#if defined(__SSE2__)
// Byte order of each 32-bit lane reversed (SSE2 has no byte shuffle).
inline __m128i Bswap32(__m128i v) {
  v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
}

// One compression: state `h` (first four words + fifth) over `message`, whose first 20 bytes are
// set from the digest words left in ctx by the previous compression.
inline void Compress(SHA_CTX& ctx, __m128i h, std::uint32_t h4, unsigned char* message) {
  const __m128i digest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&ctx.h0));
  const std::uint32_t d4 = ctx.h4;
  _mm_store_si128(reinterpret_cast<__m128i*>(message), Bswap32(digest));
  _mm_store_si128(reinterpret_cast<__m128i*>(message + 16),
                  _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(__builtin_bswap32(d4))), _mm_set_epi32(0, 0, 0x80, 0)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&ctx.h0), h);
  ctx.h4 = h4;
  SHA1_Transform(&ctx, message);
}
#endif

}  // namespace

// Computes blocks `first` .. `first + L - 1` of the derivation into out[20 * L]. The blocks are
// independent chains of 2 * iterations compressions each; running two of them interleaved lets
// the CPU overlap their latencies, so a 32-byte key costs about the time of one chain.
template <int L>
void Pbkdf2Sha1::Blocks(std::uint32_t first, std::uint8_t* out) {
  Lane lanes[L];
  const std::size_t n = salt.size() - 4;
  for (int k = 0; k < L; ++k) {
    // U1 = HMAC(password, salt || INT(i)), through the general code.
    StoreBig(first + static_cast<std::uint32_t>(k), salt.data() + n);
    std::uint8_t u[20];
    FinishFrom(innerState, salt.data(), salt.size(), u);
    FinishFrom(outerState, u, sizeof u, u);
    Lane& lane = lanes[k];
    InitMessage(lane.inner);
    InitMessage(lane.outer);
    std::memset(&lane.ctx, 0, sizeof lane.ctx);
    for (int w = 0; w < 5; ++w) {
      lane.t[w] = (std::uint32_t{u[4 * w]} << 24) | (std::uint32_t{u[4 * w + 1]} << 16) | (std::uint32_t{u[4 * w + 2]} << 8) | u[4 * w + 3];
    }
    // The digest words of U1 go where each compression leaves its result.
    SetState(lane.ctx, {lane.t[0], lane.t[1], lane.t[2], lane.t[3], lane.t[4]});
    OPENSSL_cleanse(u, sizeof u);
  }
#if defined(__SSE2__)
  const __m128i inner = _mm_loadu_si128(reinterpret_cast<const __m128i*>(innerState.data()));
  const __m128i outer = _mm_loadu_si128(reinterpret_cast<const __m128i*>(outerState.data()));
  __m128i t[L];
  for (int k = 0; k < L; ++k) t[k] = _mm_setzero_si128();
  for (int it = 1; it < iterations; ++it) {
    for (int k = 0; k < L; ++k) Compress(lanes[k].ctx, inner, innerState[4], lanes[k].inner);
    for (int k = 0; k < L; ++k) {
      Compress(lanes[k].ctx, outer, outerState[4], lanes[k].outer);
      t[k] = _mm_xor_si128(t[k], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&lanes[k].ctx.h0)));
      lanes[k].t[4] ^= lanes[k].ctx.h4;
    }
  }
  for (int k = 0; k < L; ++k) {
    alignas(16) std::uint32_t w[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(w), t[k]);
    for (int i = 0; i < 4; ++i) lanes[k].t[i] ^= w[i];
    OPENSSL_cleanse(w, sizeof w);
    t[k] = _mm_setzero_si128();
  }
#else
  for (int it = 1; it < iterations; ++it) {
    for (int k = 0; k < L; ++k) {
      Lane& lane = lanes[k];
      for (int pass = 0; pass < 2; ++pass) {
        unsigned char* message = pass == 0 ? lane.inner : lane.outer;
        const auto& state = pass == 0 ? innerState : outerState;
        StoreBig(lane.ctx.h0, message);
        StoreBig(lane.ctx.h1, message + 4);
        StoreBig(lane.ctx.h2, message + 8);
        StoreBig(lane.ctx.h3, message + 12);
        StoreBig(lane.ctx.h4, message + 16);
        SetState(lane.ctx, state);
        SHA1_Transform(&lane.ctx, message);
      }
      lane.t[0] ^= lane.ctx.h0;
      lane.t[1] ^= lane.ctx.h1;
      lane.t[2] ^= lane.ctx.h2;
      lane.t[3] ^= lane.ctx.h3;
      lane.t[4] ^= lane.ctx.h4;
    }
  }
#endif
  for (int k = 0; k < L; ++k) {
    for (int w = 0; w < 5; ++w) StoreBig(lanes[k].t[w], out + 20 * k + 4 * w);
  }
  OPENSSL_cleanse(lanes, sizeof lanes);
}

void Pbkdf2Sha1::GetBytes(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    if (bufferUsed == bufferSize) {
      // Two blocks at once whenever the request still needs two.
      const std::size_t blocks = (out.size() - done + 19) / 20;
      if (blocks >= 2) {
        Blocks<2>(blockIndex + 1, buffer.data());
        blockIndex += 2;
        bufferSize = 40;
      } else {
        Blocks<1>(blockIndex + 1, buffer.data());
        blockIndex += 1;
        bufferSize = 20;
      }
      bufferUsed = 0;
    }
    const std::size_t take = std::min(out.size() - done, bufferSize - bufferUsed);
    std::memcpy(out.data() + done, buffer.data() + bufferUsed, take);
    bufferUsed += take;
    done += take;
  }
}

// ---- Base64 -------------------------------------------------------------------------------

std::string StringCipher::ToBase64(std::span<const std::uint8_t> bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::optional<std::vector<std::uint8_t>> StringCipher::FromBase64(std::string_view text) {
  // .NET's Convert.FromBase64String skips these four anywhere, padding included; a lock text
  // that .NET reads must read here too, or its record would be dropped at load.
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::string compact;
  if (std::any_of(text.begin(), text.end(), isSpace)) {
    compact.reserve(text.size());
    for (char c : text) {
      if (!isSpace(c)) compact += c;
    }
    text = compact;
  }
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (letter) {
      if (padding) return std::nullopt;  // '=' only at the end
      continue;
    }
    if (c != '=' || i + 2 < text.size()) return std::nullopt;
    ++padding;
  }
  if (text.empty()) return std::vector<std::uint8_t>{};
  std::vector<std::uint8_t> out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  // EVP_DecodeBlock counts the bytes of the padding as if they were data.
  out.resize(out.size() - padding);
  return out;
}

// ---- lock texts -----------------------------------------------------------------------------

std::string StringCipher::EncryptWith(std::string_view plain, std::string_view passPhrase,
                                      std::span<const std::uint8_t, saltBytes> salt, std::span<const std::uint8_t, ivBytes> iv) {
  std::array<std::uint8_t, Rijndael256::keyBytes> key;
  Pbkdf2Sha1(passPhrase, salt, iterations).GetBytes(key);
  std::vector<std::uint8_t> cipher;
  {
    Rijndael256 rijndael(key);
    OPENSSL_cleanse(key.data(), key.size());
    cipher = rijndael.EncryptCbc(iv, std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
  }
  std::vector<std::uint8_t> stored(saltBytes + ivBytes + cipher.size());
  std::memcpy(stored.data(), salt.data(), saltBytes);
  std::memcpy(stored.data() + saltBytes, iv.data(), ivBytes);
  std::memcpy(stored.data() + saltBytes + ivBytes, cipher.data(), cipher.size());
  return ToBase64(stored);
}

std::optional<std::string> StringCipher::Encrypt(std::string_view plain, std::string_view passPhrase) {
  std::array<std::uint8_t, saltBytes + ivBytes> random;
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
    char reason[256];
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    Debug::LogError(std::string("CIPHER: THE RANDOM SOURCE FAILED: ") + reason);
    return std::nullopt;
  }
  return EncryptWith(plain, passPhrase, std::span(random).first<saltBytes>(), std::span(random).last<ivBytes>());
}

std::optional<std::string> StringCipher::Decrypt(std::string_view text, std::string_view passPhrase) {
  std::optional<std::vector<std::uint8_t>> stored = FromBase64(text);
  if (!stored || stored->size() < saltBytes + ivBytes + Rijndael256::blockBytes ||
      (stored->size() - saltBytes - ivBytes) % Rijndael256::blockBytes != 0) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> all(*stored);
  std::array<std::uint8_t, Rijndael256::keyBytes> key;
  Pbkdf2Sha1(passPhrase, all.first(saltBytes), iterations).GetBytes(key);
  Rijndael256 rijndael(key);
  OPENSSL_cleanse(key.data(), key.size());
  std::optional<std::vector<std::uint8_t>> plain =
      rijndael.DecryptCbc(all.subspan(saltBytes).first<ivBytes>(), all.subspan(saltBytes + ivBytes));
  if (!plain) return std::nullopt;
  std::string out = text::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
  OPENSSL_cleanse(plain->data(), plain->size());
  return out;
}

}  // namespace inward
