/*
 * Encrypts and decrypts 32-byte blocks with lookup tables built at compile time, and chains them
 * in CBC mode with padding. The constructor expands the key once into two schedules, one per
 * direction, which the block functions only read. Core holds the rounds for any supported column
 * count: eight columns serve the class, four serve the test function. Decryption runs the same
 * sequence of steps as encryption with inverse tables, which works only because ExpandKey reverses
 * and transforms its round keys.
 */
#include "codec/Rijndael256.h"

#include <openssl/crypto.h>

#include <cstring>

namespace inward {
namespace {

// ---- tables, computed at compile time ---------------------------------------------------
// Columns are 32-bit words with the column's first byte in the high bits, as in the Rijndael
// reference code; Te0[x] is the MixColumns column of S[x] (2, 1, 1, 3), Td0[x] that of Si[x]
// under InvMixColumns (14, 9, 13, 11); the other tables are byte rotations of them.

constexpr std::uint8_t XTime(std::uint8_t x) { return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

// Multiplies in GF(2^8) by shift and add: a is doubled for each bit of b and added, by XOR, where
// the bit is set. For b = 3 the result is a ^ XTime(a).
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
  std::uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return r;
}

struct Tables {
  std::uint8_t s[256]{};
  std::uint8_t si[256]{};
  std::uint32_t te[4][256]{};
  std::uint32_t td[4][256]{};
};

constexpr std::uint32_t RotR8(std::uint32_t w) { return (w >> 8) | (w << 24); }

constexpr Tables MakeTables() {
  Tables t;
  // Powers and logarithms of the generator 3 give the multiplicative inverses.
  std::uint8_t power[256]{}, log[256]{};
  std::uint8_t x = 1;
  for (int i = 0; i < 255; ++i) {
    power[i] = x;
    log[x] = static_cast<std::uint8_t>(i);
    // Multiplies by 3, since x ^ 2x is 3x in this field. The powers run through all 255 nonzero
    // values before returning to 1, so each of them gets a logarithm.
    x = static_cast<std::uint8_t>(x ^ XTime(x));
  }
  for (int i = 0; i < 256; ++i) {
    // The inverse of g^n is g^(255 - n). The modulo matters for 1, whose logarithm is 0: index 255
    // was not filled, while index 0 holds 1. Zero has no inverse and maps to itself.
    std::uint8_t inv = i == 0 ? 0 : power[(255 - log[i]) % 255];
    std::uint8_t s = inv;
    // XORs the inverse with its left rotations by one to four bits. For i = 1 the inverse is 1,
    // the XOR gives 0x1F, and adding 0x63 makes S[1] = 0x7C.
    for (int k = 1; k <= 4; ++k) s ^= static_cast<std::uint8_t>((inv << k) | (inv >> (8 - k)));
    s ^= 0x63;
    t.s[i] = s;
    t.si[s] = static_cast<std::uint8_t>(i);
  }
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t s = t.s[i], si = t.si[i];
    std::uint32_t e = (std::uint32_t{Mul(s, 2)} << 24) | (std::uint32_t{s} << 16) | (std::uint32_t{s} << 8) | Mul(s, 3);
    std::uint32_t d = (std::uint32_t{Mul(si, 14)} << 24) | (std::uint32_t{Mul(si, 9)} << 16) |
                      (std::uint32_t{Mul(si, 13)} << 8) | Mul(si, 11);
    // Table k serves the byte in row k, whose MixColumns column is the first one rotated down by k
    // bytes. One round then needs just four lookups and XORs per column.
    for (int k = 0; k < 4; ++k) {
      t.te[k][i] = e;
      t.td[k][i] = d;
      e = RotR8(e);
      d = RotR8(d);
    }
  }
  return t;
}

constexpr Tables kT = MakeTables();

std::uint32_t Load(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
void Store(std::uint32_t w, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(w >> 24);
  p[1] = static_cast<std::uint8_t>(w >> 16);
  p[2] = static_cast<std::uint8_t>(w >> 8);
  p[3] = static_cast<std::uint8_t>(w);
}

std::uint32_t SubWord(std::uint32_t w) {
  return (std::uint32_t{kT.s[w >> 24]} << 24) | (std::uint32_t{kT.s[(w >> 16) & 0xFF]} << 16) |
         (std::uint32_t{kT.s[(w >> 8) & 0xFF]} << 8) | kT.s[w & 0xFF];
}

// InvMixColumns of one column, through the tables: Td[k][S[b]] is InvMixColumns of b's column.
std::uint32_t InvMix(std::uint32_t w) {
  // Td undoes the S-box before it mixes, so looking up S[b] cancels that step and leaves the
  // mixing alone.
  return kT.td[0][kT.s[w >> 24]] ^ kT.td[1][kT.s[(w >> 16) & 0xFF]] ^ kT.td[2][kT.s[(w >> 8) & 0xFF]] ^
         kT.td[3][kT.s[w & 0xFF]];
}

// The Rijndael core for a block of NB columns and a 256-bit key (Nk = 8, 14 rounds). Row r moves
// left by C1, C2, C3 columns: (1, 2, 3) for four and six columns, (1, 3, 4) for eight.
template <int NB>
struct Core {
  static constexpr int rounds = 14;
  static constexpr int words = NB * (rounds + 1);
  static constexpr int c1 = 1, c2 = NB == 8 ? 3 : 2, c3 = NB == 8 ? 4 : 3;

  // Fills both schedules, each with room for words entries: 120 for eight columns, 60 for four.
  // The decryption keys are derived from the finished encryption keys, so the order of the two
  // loops matters.
  static void ExpandKey(const std::uint8_t* key, std::uint32_t* enc, std::uint32_t* dec) {
    constexpr int nk = 8;
    for (int i = 0; i < nk; ++i) enc[i] = Load(key + 4 * i);
    std::uint8_t rcon = 1;
    for (int i = nk; i < words; ++i) {
      std::uint32_t temp = enc[i - 1];
      if (i % nk == 0) {
        // Rotates the word by one byte, substitutes it and adds the round constant to its first
        // byte. Eight columns need 14 constants, more than fit in single bits, so XTime wraps the
        // ninth to 0x1B.
        temp = SubWord((temp << 8) | (temp >> 24)) ^ (std::uint32_t{rcon} << 24);
        rcon = XTime(rcon);
      } else if (i % nk == 4) {
        temp = SubWord(temp);
      }
      enc[i] = enc[i - nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse round order, InvMixColumns on the inner ones.
    for (int r = 0; r <= rounds; ++r) {
      for (int c = 0; c < NB; ++c) {
        std::uint32_t w = enc[(rounds - r) * NB + c];
        // The first and last round keys are added outside the mixed rounds and stay as they are.
        // The inner ones are transformed because Decrypt adds them after InvMixColumns instead of
        // before it.
        dec[r * NB + c] = (r == 0 || r == rounds) ? w : InvMix(w);
      }
    }
  }

  static void Encrypt(const std::uint32_t* rk, const std::uint8_t* in, std::uint8_t* out) {
    std::uint32_t s[NB], t[NB];
    // The whole block is read into s before anything is stored, which is what lets in and out be
    // the same buffer.
    for (int c = 0; c < NB; ++c) s[c] = Load(in + 4 * c) ^ rk[c];
    for (int r = 1; r < rounds; ++r) {
      rk += NB;
      for (int c = 0; c < NB; ++c) {
        // Row r of the new column comes from the column c1, c2 or c3 places to the right, which is
        // the row shift. Results go to t because later columns still need the old s.
        t[c] = kT.te[0][s[c] >> 24] ^ kT.te[1][(s[(c + c1) % NB] >> 16) & 0xFF] ^
               kT.te[2][(s[(c + c2) % NB] >> 8) & 0xFF] ^ kT.te[3][s[(c + c3) % NB] & 0xFF] ^ rk[c];
      }
      std::memcpy(s, t, sizeof s);
    }
    rk += NB;
    for (int c = 0; c < NB; ++c) {
      // The last round has no MixColumns, so it uses the plain S-box instead of the te tables.
      std::uint32_t w = (std::uint32_t{kT.s[s[c] >> 24]} << 24) | (std::uint32_t{kT.s[(s[(c + c1) % NB] >> 16) & 0xFF]} << 16) |
                        (std::uint32_t{kT.s[(s[(c + c2) % NB] >> 8) & 0xFF]} << 8) | kT.s[s[(c + c3) % NB] & 0xFF];
      Store(w ^ rk[c], out + 4 * c);
    }
  }

  static void Decrypt(const std::uint32_t* rk, const std::uint8_t* in, std::uint8_t* out) {
    std::uint32_t s[NB], t[NB];
    for (int c = 0; c < NB; ++c) s[c] = Load(in + 4 * c) ^ rk[c];
    for (int r = 1; r < rounds; ++r) {
      rk += NB;
      for (int c = 0; c < NB; ++c) {
        // Shifts rows the other way. Adding NB first keeps the index from going negative: for c =
        // 0 and c1 = 1 with eight columns it is 7.
        t[c] = kT.td[0][s[c] >> 24] ^ kT.td[1][(s[(c + NB - c1) % NB] >> 16) & 0xFF] ^
               kT.td[2][(s[(c + NB - c2) % NB] >> 8) & 0xFF] ^ kT.td[3][s[(c + NB - c3) % NB] & 0xFF] ^ rk[c];
      }
      std::memcpy(s, t, sizeof s);
    }
    rk += NB;
    for (int c = 0; c < NB; ++c) {
      std::uint32_t w = (std::uint32_t{kT.si[s[c] >> 24]} << 24) |
                        (std::uint32_t{kT.si[(s[(c + NB - c1) % NB] >> 16) & 0xFF]} << 16) |
                        (std::uint32_t{kT.si[(s[(c + NB - c2) % NB] >> 8) & 0xFF]} << 8) |
                        kT.si[s[(c + NB - c3) % NB] & 0xFF];
      Store(w ^ rk[c], out + 4 * c);
    }
  }
};

}  // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t, keyBytes> key) {
  Core<8>::ExpandKey(key.data(), encryptKeys.data(), decryptKeys.data());
}

Rijndael256::~Rijndael256() {
  OPENSSL_cleanse(encryptKeys.data(), sizeof encryptKeys);
  OPENSSL_cleanse(decryptKeys.data(), sizeof decryptKeys);
}

void Rijndael256::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const { Core<8>::Encrypt(encryptKeys.data(), in, out); }
void Rijndael256::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const { Core<8>::Decrypt(decryptKeys.data(), in, out); }

std::vector<std::uint8_t> Rijndael256::EncryptCbc(std::span<const std::uint8_t, blockBytes> iv,
                                                  std::span<const std::uint8_t> plain) const {
  // Ranges from 1 to 32: 33 bytes get 31 of padding and make 64, while 32 bytes get another 32.
  const std::size_t pad = blockBytes - plain.size() % blockBytes;
  std::vector<std::uint8_t> out(plain.size() + pad);
  if (!plain.empty()) std::memcpy(out.data(), plain.data(), plain.size());  // an empty span may hold null
  std::memset(out.data() + plain.size(), static_cast<int>(pad), pad);
  const std::uint8_t* chain = iv.data();
  for (std::size_t at = 0; at < out.size(); at += blockBytes) {
    for (std::size_t i = 0; i < blockBytes; ++i) out[at + i] ^= chain[i];
    EncryptBlock(out.data() + at, out.data() + at);
    // Points into the result itself; this block is final, as later steps write only behind it.
    chain = out.data() + at;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Rijndael256::DecryptCbc(std::span<const std::uint8_t, blockBytes> iv,
                                                                 std::span<const std::uint8_t> cipher) const {
  if (cipher.empty() || cipher.size() % blockBytes != 0) return std::nullopt;
  std::vector<std::uint8_t> out(cipher.size());
  const std::uint8_t* chain = iv.data();
  for (std::size_t at = 0; at < cipher.size(); at += blockBytes) {
    DecryptBlock(cipher.data() + at, out.data() + at);
    for (std::size_t i = 0; i < blockBytes; ++i) out[at + i] ^= chain[i];
    // Chains on the ciphertext, not on the decrypted block, so cipher must stay intact while out
    // is filled.
    chain = cipher.data() + at;
  }
  const std::uint8_t pad = out.back();
  // The range check comes first because the loop uses pad as its length: 0 would pass without a
  // comparison, and a value above 32 would reach beyond the last block.
  bool good = pad >= 1 && pad <= blockBytes;
  for (std::size_t i = 0; good && i < pad; ++i) good = out[out.size() - 1 - i] == pad;
  if (!good) {
    // Wipes the decrypted bytes before their memory is released.
    OPENSSL_cleanse(out.data(), out.size());
    return std::nullopt;
  }
  out.resize(out.size() - pad);
  return out;
}

namespace detail {
void Aes256EncryptBlockForTesting(std::span<const std::uint8_t, 32> key, const std::uint8_t* in, std::uint8_t* out) {
  std::uint32_t enc[Core<4>::words], dec[Core<4>::words];
  // ExpandKey fills both schedules, so dec needs its space although only enc is used here.
  Core<4>::ExpandKey(key.data(), enc, dec);
  Core<4>::Encrypt(enc, in, out);
}
}  // namespace detail

}  // namespace inward
