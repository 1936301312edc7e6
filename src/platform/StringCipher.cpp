// The PBKDF2 inner loop drives SHA-1's compression function directly (SHA1_Transform), which
// OpenSSL 3 marks deprecated; it is still the only public way to run one compression without the
// EVP layer's per-call overhead, which would double the cost of a lock read.
#define OPENSSL_SUPPRESS_DEPRECATED 1

#include "platform/StringCipher.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

#include "platform/Debug.h"
#include "platform/NrbfUtf8.h"
#include "platform/Rijndael256.h"

namespace inward {
namespace {

// High byte first on any host: 0x01020304 is stored as 01 02 03 04, the order SHA-1 and the PBKDF2
// block index use.
void StoreBig(std::uint32_t w, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(w >> 24);
  p[1] = static_cast<std::uint8_t>(w >> 16);
  p[2] = static_cast<std::uint8_t>(w >> 8);
  p[3] = static_cast<std::uint8_t>(w);
}

// Replaces only the five chaining words; the length count and buffered bytes in `ctx` stay as they
// were.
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
  // A bare compression leaves the length count alone, which is why FinishFrom has to set it. `key`
  // must point to a full 64 bytes.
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
  // Must come after SHA1_Init, which would reset these words.
  SetState(ctx, state);
  ctx.Nl = 512;  // the pad block counts as 64 bytes already hashed
  SHA1_Update(&ctx, message, length);
  // Written only after the message has been consumed, so `digest` may be the same buffer as
  // `message`; NextBlock relies on this.
  SHA1_Final(digest, &ctx);
}

}  // namespace

// ---- PBKDF2 -------------------------------------------------------------------------------

Pbkdf2Sha1::Pbkdf2Sha1(std::string_view password, std::span<const std::uint8_t> saltBytes, int iterationCount)
    : salt(saltBytes.begin(), saltBytes.end()), iterations(iterationCount < 1 ? 1 : iterationCount) {
  // Zero-filled because HMAC pads a short key with zeros to 64 bytes. A 70-byte password is
  // replaced by its 20-byte SHA-1 and 44 zeros; one of exactly 64 bytes is used unchanged.
  std::uint8_t key[64] = {};
  if (password.size() > 64) {
    SHA1(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key);
  } else {
    std::memcpy(key, password.data(), password.size());
  }
  // The two pad blocks depend only on the password, so they are compressed once here and each HMAC
  // starts from the saved states.
  innerState = PadState(key, 0x36);
  outerState = PadState(key, 0x5C);
  OPENSSL_cleanse(key, sizeof key);
  salt.resize(salt.size() + 4);  // room for the block index
}

Pbkdf2Sha1::~Pbkdf2Sha1() {
  // These states can replace the password in any further HMAC, so they are wiped too.
  // OPENSSL_cleanse is used because a plain memset of dying memory may be optimised away.
  OPENSSL_cleanse(innerState.data(), sizeof innerState);
  OPENSSL_cleanse(outerState.data(), sizeof outerState);
  OPENSSL_cleanse(block.data(), block.size());
}

void Pbkdf2Sha1::NextBlock() {
  ++blockIndex;
  const std::size_t n = salt.size() - 4;
  // Overwrites the four bytes reserved by the constructor, so the salt itself stays unchanged from
  // block to block.
  StoreBig(blockIndex, salt.data() + n);

  // U1 = HMAC(password, salt || INT(i)).
  std::uint8_t u[20];
  FinishFrom(innerState, salt.data(), salt.size(), u);
  FinishFrom(outerState, u, sizeof u, u);

  // Later U: both HMAC hashes have one-block messages (20 bytes of U or of the inner digest),
  // so their padded blocks are fixed apart from the first 20 bytes: 0x80, zeros, and the bit
  // length of 64 + 20 bytes. Each iteration is then two bare compressions from the pad states.
  std::uint8_t innerBlock[64] = {}, outerBlock[64] = {};
  std::memcpy(innerBlock, u, 20);
  innerBlock[20] = outerBlock[20] = 0x80;
  innerBlock[62] = outerBlock[62] = 0x02;  // (64 + 20) * 8 = 672 = 0x02A0
  innerBlock[63] = outerBlock[63] = 0xA0;
  std::uint32_t t[5];
  for (int k = 0; k < 5; ++k) {
    // Reads U1 as big-endian words, the form of the SHA-1 state, so the loop can xor whole words
    // into it.
    t[k] = (std::uint32_t{u[4 * k]} << 24) | (std::uint32_t{u[4 * k + 1]} << 16) | (std::uint32_t{u[4 * k + 2]} << 8) | u[4 * k + 3];
  }
  SHA_CTX ctx;
  std::memset(&ctx, 0, sizeof ctx);
  // Starts at 1 because U1 is already done; with one iteration the loop is skipped and the block
  // is U1 itself.
  for (int it = 1; it < iterations; ++it) {
    SetState(ctx, innerState);
    SHA1_Transform(&ctx, innerBlock);
    // The inner digest replaces only the first 20 bytes of the outer message; the padding prepared
    // above stays valid for every pass.
    StoreBig(ctx.h0, outerBlock);
    StoreBig(ctx.h1, outerBlock + 4);
    StoreBig(ctx.h2, outerBlock + 8);
    StoreBig(ctx.h3, outerBlock + 12);
    StoreBig(ctx.h4, outerBlock + 16);
    SetState(ctx, outerState);
    SHA1_Transform(&ctx, outerBlock);
    t[0] ^= ctx.h0;
    t[1] ^= ctx.h1;
    t[2] ^= ctx.h2;
    t[3] ^= ctx.h3;
    t[4] ^= ctx.h4;
    // The outer digest is this pass's U and becomes the inner message of the next one.
    StoreBig(ctx.h0, innerBlock);
    StoreBig(ctx.h1, innerBlock + 4);
    StoreBig(ctx.h2, innerBlock + 8);
    StoreBig(ctx.h3, innerBlock + 12);
    StoreBig(ctx.h4, innerBlock + 16);
  }
  for (int k = 0; k < 5; ++k) StoreBig(t[k], block.data() + 4 * k);
  blockUsed = 0;
  OPENSSL_cleanse(u, sizeof u);
  OPENSSL_cleanse(t, sizeof t);
  OPENSSL_cleanse(innerBlock, sizeof innerBlock);
  OPENSSL_cleanse(outerBlock, sizeof outerBlock);
  OPENSSL_cleanse(&ctx, sizeof ctx);
}

void Pbkdf2Sha1::GetBytes(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    // Continues where the last call stopped: with 20-byte blocks, a request for 32 bytes takes all
    // of one block and 12 bytes of the next, and the remaining 8 go to the following call.
    if (blockUsed == block.size()) NextBlock();
    const std::size_t take = std::min(out.size() - done, block.size() - blockUsed);
    std::memcpy(out.data() + done, block.data() + blockUsed, take);
    blockUsed += take;
    done += take;
  }
}

// ---- Base64 -------------------------------------------------------------------------------

std::string StringCipher::ToBase64(std::span<const std::uint8_t> bytes) {
  // Four characters for every three bytes begun, plus one for the terminator EVP_EncodeBlock
  // writes: 4 bytes need 8 + 1. The resize below removes the terminator.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::optional<std::vector<std::uint8_t>> StringCipher::FromBase64(std::string_view text) {
  // The text is checked strictly before decoding because EVP_DecodeBlock tolerates surrounding
  // whitespace, which must be refused here.
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (letter) {
      if (padding) return std::nullopt;  // '=' only at the end
      continue;
    }
    // Accepts '=' only in the last two places. "AB=C" passes this test at index 2 but is refused
    // at the letter that follows.
    if (c != '=' || i + 2 < text.size()) return std::nullopt;
    ++padding;
  }
  if (text.empty()) return std::vector<std::uint8_t>{};
  std::vector<std::uint8_t> out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // The count still includes padding here, so it is compared with the full size before trimming.
  // "TQ==" decodes to 3 bytes, of which 1 remains.
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  // EVP_DecodeBlock counts the bytes of the padding as if they were data.
  out.resize(out.size() - padding);
  return out;
}

// ---- lock texts -----------------------------------------------------------------------------

std::string StringCipher::EncryptWith(std::string_view plain, std::string_view passPhrase,
                                      std::span<const std::uint8_t, saltBytes> salt, std::span<const std::uint8_t, ivBytes> iv) {
  std::array<std::uint8_t, Rijndael256::keyBytes> key;
  // The temporary is destroyed at the end of this statement, and its destructor wipes the
  // derivation state.
  Pbkdf2Sha1(passPhrase, salt, iterations).GetBytes(key);
  std::vector<std::uint8_t> cipher;
  {
    Rijndael256 rijndael(key);
    // The array is not needed once the cipher object is built, so it is wiped before any
    // encryption starts.
    OPENSSL_cleanse(key.data(), key.size());
    cipher = rijndael.EncryptCbc(iv, std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
  }
  // The layout is salt, IV, cipher text. Decrypt cuts the bytes at the same offsets, so both must
  // change together.
  std::vector<std::uint8_t> stored(saltBytes + ivBytes + cipher.size());
  std::memcpy(stored.data(), salt.data(), saltBytes);
  std::memcpy(stored.data() + saltBytes, iv.data(), ivBytes);
  std::memcpy(stored.data() + saltBytes + ivBytes, cipher.data(), cipher.size());
  return ToBase64(stored);
}

std::optional<std::string> StringCipher::Encrypt(std::string_view plain, std::string_view passPhrase) {
  // A new salt and IV for every call, so encrypting the same text twice gives different results.
  // If the random source fails, nothing is encrypted.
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
  // Requires the salt, the IV and at least one whole cipher block, which also keeps the spans
  // below within bounds.
  if (!stored || stored->size() < saltBytes + ivBytes + Rijndael256::blockBytes ||
      (stored->size() - saltBytes - ivBytes) % Rijndael256::blockBytes != 0) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> all(*stored);
  std::array<std::uint8_t, Rijndael256::keyBytes> key;
  // Uses the salt from the text itself. The iteration count is not stored, so changing it would
  // make texts written earlier undecryptable.
  Pbkdf2Sha1(passPhrase, all.first(saltBytes), iterations).GetBytes(key);
  Rijndael256 rijndael(key);
  OPENSSL_cleanse(key.data(), key.size());
  std::optional<std::vector<std::uint8_t>> plain =
      rijndael.DecryptCbc(all.subspan(saltBytes).first<ivBytes>(), all.subspan(saltBytes + ivBytes));
  if (!plain) return std::nullopt;
  // Copies the cleaned text out before the decrypted buffer is wiped; the two steps cannot be
  // swapped.
  std::string out = nrbf::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
  OPENSSL_cleanse(plain->data(), plain->size());
  return out;
}

}  // namespace inward
