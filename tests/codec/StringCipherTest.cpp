// The lock-text cipher: Rijndael-256 and PBKDF2 against known answers from Mono's
// RijndaelManaged and Rfc2898DeriveBytes, the AES-sized core and PBKDF2 against OpenSSL, the
// Base64 layer, and the refusals of damaged texts.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dotnet/KnownAnswers.h"
#include "dotnet/TextAnswers.h"
#include "platform/io/Debug.h"
#include "codec/Rijndael256.h"
#include "codec/StringCipher.h"

namespace inward {
namespace {

// Output of the .NET peer's `kat` command (mono InwardPeer.exe kat; inputs from a fixed
// xorshift seed, so the peer prints the same lines every time). DotnetPeerTest recomputes them
// live with Mono.
constexpr const char* kMonoKnownAnswers = R"(ecb 0000000000000000000000000000000000000000000000000000000000000000 0000000000000000000000000000000000000000000000000000000000000000 c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3
ecb ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff f36cb6c7a7572f19307a31e4ec4ca4c82d2731fb21f59caf133fe816a54424a5
ecb 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f 202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f 1a3ee98d342af3e1f836b541ea69ec86531dd193635347bd5d2868db92cf65c2
ecb 193e3ab51f37d0bf39b8eeb4d33cb85f8ade7d3fbfded8a21c49ea8ee174a69a 6b41c77a7e7eaedf9d7329b476653da6db74cefd7d440f6877e529b894982ec0 877c4b0ff95c2db0d816769cd0108948cc32a68d7231fc1b014c93adcc902b33
ecb 53cfe2ecb0ab2cbdcbb7c7c0872b7601059ffbe084a486d81b6cf1691c090ff8 1b0cedddcaa1bd429d0cdebfa935e0554fb3d7788365bb8f16bb301b4de11dc1 8ec63e6f793c51cea56a7660117c26d345d2b255c37aa79e564567a3cfb05500
ecb e57899d872acae2dc68d2f9190785d747419c2f4772e31ec2b031606fa1085a2 9924d3b1c800c7fca6834cbee60851f3efb510af0d868a932e65e9862bd649b5 18b87776b730fe43c59f8debc4db84ce271edd7e9807a0a3dfb3b239e89f8cee
cbc fe36accde7f6ee18ac06c075fd182e8aba1a5a30f9ff0241f1b6446ad82313ea c4b0a0c2ae24b7f6b8a065a2d8b5910caf6ebc3d81d69332198908ee72cc6a93 - 3e8903a8febe0be20a2c15c091b4da1bfeb01cf57f3247c698c572fb19d8c97d
cbc f6c5b087189270ad3709ce7d52fd0b7934fca8d303e0d8357e27e71da406ba70 99abeff804672e5b527105b31e58ca7ade9d1750c4e8a1689b8be0ee3199dd17 80 6cb3ab2f4d7ed8ca9b6729c7ceb52eac30b16ae9015a0f19841b716cd5e8c418
cbc 9bf8632fb310bbe1941763a75f59e2a2952d5f4b5ea1746eeb5638dd8f164d4d b1d2461b9bdf8f2f6b5e4492311138167c11f58967603e4b7cd73bfc9297dea6 2496299e0c7e88e222969b513e2bb2 8ff04df39c04420539baa459dbfd00d4ff1b8ef656bd277357dfc4fa346fb21f
cbc 4abeae4149dc95e44e17f58938cc4777a72dbee02d69c9a8995b89ed295fd152 cfac2641e4f590a00c2c686134e7e2e96c77c93579882a4022bb9e5504024830 02c6fe5eec57aedf85eb833600eb8981582eeefd0dbba16268f879ac8d5474 c92ace467300789d6e56346bf9c87e0701bb64c290693df24eb63c7d4daf27e6
cbc e8c447b3687f32bebe15f65f15cb3a8f554c318c242ac89e1c163c085adb77c4 852d6b8a9ed206a63deb1faafaad8cc2b804eb578628df8def4c56ee091eda8c 3023eb674982065604d5fc43da6c831719220545414fa9939af3b1961c4c1fdf 1de50679bbf44c963b5ea424b14911cd4838bf303c6110010c8ce98aafd7b9c08f01197ee9e01787b6f6c826a65169b8f113aeec29307a219ebdad461500c1ff
cbc 1b60e6e185a418971ba6cfe94057a268c5fa3d992d5f47a3fdd5c202dad4e923 430424ab2a55092fbc8a7daebbf8c91569027753f1580b362c182d2d37a3f545 93ac9a57dab40ceec6937adfb8af2d1fc5609200b1c009f6b6704652849afe33bd 80a6075904379ecb62f823b6983a8e81d317c3d93787b189bf40d7f6f0adb9fb66e75241a189fdcc879234afc2fd929da632801b787b33a9f3f1f1e722123b5b
cbc 08a8b66488fe1b0eaaf8561ca0ecc28b527c53ba0743b11d002d755d1309b507 73357cfb19696c54a7ba66e4652104acbefbfb22b00a1e98c467e8ff48098cc0 956864dca8d63323ef6babb83b7fe80a252b8f80ab325c4d0cb03b7c7a0648c4920535acec3b2d96b6dc3ed1dc8bb8980e68a8a0e5a926969e61c90e566493 4e3b15dadd78937e110d61a15ca22a8d66c1ee264a0179bdef28d27d934aad31cb62025eff7aed7ca2c7c6a343c6b076d79769bd3c992f62c1e4e43bb7ded5c6
cbc f16f59680eb7918bf2428231cb2a6958bf32625fbb06056f9716a907c58be89e a1049ff17649fff73588dc9e59fea6178f6591150b0769551e96ccb8f488b7df 8a56fbfa631714e054fa62348781868f3bc8910e03a92e2ba1d0292135bed1f4907bc9d0c2f5e4914c3ca938c7b223d8b56468577de7a832a6f7af360037c14f 3efd86c606b80b2f605bcd9f8ded8fe8894860d80792342695c8a4a6cb17e725040e6194c3a2dbdd04fbf0f7f6a219e9446f071a5a99471f6214fc4d516d0abfa2c4ac0460ae880e001f8898c64d9648e480dbfc5f47ee5ba6888641a211d921
cbc 72233b81caa09b11c87795b2399fff4e978fc890cafb04ed382446bd8ac7b2cd c91311689604d78bc320016e9388fbcd301c313189b4d62f913f470462ae55dc 298f65a3fc3976de6db8efefd4432d8fdcf4cc86e228a6e6cc8fc2c9f7060d6631cbc3b1315e49708126a51fac0f36d948d3d421945735770cf4b6b4abed587a548c66b183ce7204964ce42a3a98e6bbbdd43e397ac1b95c8ef05c516134a8485f6fd4fd 97d58bb3227c610efa6f116a5d6eb5110d8803b0370161598fa9b8b0c12b5b780e4297da08a45ad451206040ade1c1c3d29ff3e4f0e9a0dde72eff48dfc5dd48f847ff50ac39025d37d935dc3b29e11d50d1ddb9433b3132f0190ed6aae9707a608b014bd4e7b2a6ea5a6ac8ef7ca48ea37855f96e8f62c4a37db6bb390bc3e7
pbkdf2 70617373776f7264 a286674be9ebfac2 1 7,20,1,36 8c089e700ac951977b4dec3ef1d57a090d31f769087945c8d40a300eaadae903820ab673cc0423b81a8b5bcc99c10256bc7d6bff4d08ea50ee76d59e6543fd5b
pbkdf2 - 2c2cc4d376a924f293b3c5c0b63229ecefac9b559b48f724904939c935779bf5 1 64 f0c5c6ef2c1c34c710aba0c64d7616ee475a6ef1111466769fba79712e2d9213ac51b48a1bb374932700485f8506a4c851659ab8cce8e99725ceeab848290425
pbkdf2 70c3a4737377c3b6726420e29883 cff281710dbda08c 2 32,32 ab7566e82e87c8353e4a2d777079748ab194aa5ad57518725c0f3dac1412cae44f099ac173fa554d92dc71a29c5dd4efee6b8838dade25cdd6d1a9afdb0d007a
pbkdf2 6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b 3e594364b1beec188d6b12f8d36e4b70a44b7f5a827301fbfeb443c2a0b50ed2 2 7,20,1,36 ff600a18bec31923fc8f022f3d500d5a27447521c9925946d95fd3e6d4aa34a59765f3be04c4200b337522ca540c2d6c92f2f2c5340392a097d075712e8bfa0b
pbkdf2 6d314869676853636f726553745f4131623243336434 1d52881d2b268ecb 1000 64 821a437b888047c6b9d9b1e846e114491ecd50cf1dc0d54e63fae21401cb1465f7e574af3c89c6fbb28cd9bfb4d5b7e5ae3c5b7addb7934a46b4427c080c9733
pbkdf2 70617373776f7264 57fbad12784c2fb7072a598b2ecda69097d6514648a09211eb13beafa29864f5 1000 32,32 790e386b9b16e68098657307153e58c8e91378afd39f14fb8b08f82ca99a3f02bcd31c815eff038e0bbe6b39c41fee5127d5f24e98c3817aa36f14f0080c80f4
lock 70c3a4737377c3b6726420e29883 30 4d7f4d1120aa8194cc5e745ef5fa5e692e96a9961fa963a29e8816cc1a8531af ba32866cefe2c55c08d617f2bc49b1678e158b2cc387bc3dc254cf7d9fa42c42 TX9NESCqgZTMXnRe9fpeaS6WqZYfqWOinogWzBqFMa+6MoZs7+LFXAjWF/K8SbFnjhWLLMOHvD3CVM99n6QsQujcO1pKGJrQG4voksW5ozx7HaCehD8tO8J7HtXSGcHD
lock 6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b6b 2d32313437343833363438 89cf0e9f8696431bf0600b638e1de1fb46eea59e670c92b3e2e9a390c0824a2c 0ea0e1928d64d62646546c8a5e68868d6190f2a9b34745277c129ad9311af0f9 ic8On4aWQxvwYAtjjh3h+0bupZ5nDJKz4umjkMCCSiwOoOGSjWTWJkZUbIpeaIaNYZDyqbNHRSd8EprZMRrw+Xz4e86VRDoXiJu7L/mGhy2LkTQ2Ti0kmG++lfZNoZhs
lock 6d314869676853636f726553745f4131623243336434 - b8ece31099e4fb3148e831bbefd267625d19a47a4ebceb5ff5a111102f409d34 9b146819f8fd8e934d7794019032d3f0de02cfddb463c9c821c72940e2766a1f uOzjEJnk+zFI6DG779JnYl0ZpHpOvOtf9aEREC9AnTSbFGgZ+P2Ok013lAGQMtPw3gLP3bRjycghxylA4nZqH12ph/2SmFqwlkhwwOiHq2zNiiTZr/f+h2mpXVquWwYG
lock 70617373776f7264 3939393939393939393939393939393939393939393939393939393939393939 8631f3c4c8887eb8a736d03ee1b5a4e6e3735b1b03c2b350302ad2aa109a78f2 7e6ec329d6218aed4b6198c800fe75da83ea6857cd3a31658e6636399a5f3188 hjHzxMiIfrinNtA+4bWk5uNzWxsDwrNQMCrSqhCaePJ+bsMp1iGK7UthmMgA/nXag+poV806MWWOZjY5ml8xiA7LBKswMjklbMdBRYIM1T+EIXRXkJJbm7BLDNIpBo4J5IsHCOv+dJsANRJNjYCGnqhurBNuA1KhPQdcQU/eN64=
lock - c3bc6ec3af636f646520e29883 18bbdde7098c25e62cc3e1db18fc099069b3dda73e119546da2e80bd4ec00a43 8185ab7458600d70d8aba1be64db6712f95d8f74cf25bc6223a97259903dd0d7 GLvd5wmMJeYsw+HbGPwJkGmz3ac+EZVG2i6AvU7ACkOBhat0WGANcNirob5k22cS+V2PdM8lvGIjqXJZkD3Q1yqab2jjTUB+/m7TuFhN5SnQ+fXA46yr0DtnyIJ9bjnI
)";

// The helper checks each line and returns how many it saw of each kind. Comparing these counts
// makes sure that no line of the text was skipped and that no kind is missing.
TEST(StringCipherTest, MatchesMonoKnownAnswers) {
  const auto counts = peer::ExpectKnownAnswers(kMonoKnownAnswers);
  EXPECT_EQ(counts, (std::map<std::string, int>{{"cbc", 9}, {"ecb", 6}, {"lock", 5}, {"pbkdf2", 6}}));
}

TEST(StringCipherTest, AesSizedCoreMatchesOpenSsl) {
  // With a 128-bit block the same tables and key schedule are AES-256: an independent check of
  // everything but the 256-bit block's row shifts.
  std::mt19937 rng(7);
  // The generator has a fixed seed, and std::mt19937 gives the same numbers on every platform, so
  // a failing round can be repeated by its number.
  for (int round = 0; round < 64; ++round) {
    SCOPED_TRACE(round);
    // OpenSSL's buffer is larger than one block because EVP_EncryptUpdate may in general write up
    // to a block less one byte more than its input. Only the first 16 bytes are compared.
    std::uint8_t key[32], in[16], ours[16], theirs[32];
    for (auto& b : key) b = static_cast<std::uint8_t>(rng());
    for (auto& b : in) b = static_cast<std::uint8_t>(rng());
    detail::Aes256EncryptBlockForTesting(key, in, ours);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr), 1);
    // With padding off, the single full block comes out of the Update call and no closing call is
    // needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    ASSERT_EQ(EVP_EncryptUpdate(ctx, theirs, &n, in, 16), 1);
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_EQ(std::vector<std::uint8_t>(ours, ours + 16), std::vector<std::uint8_t>(theirs, theirs + 16));
  }
}

// OpenSSL derives all bytes in one call, while ours come in several GetBytes calls on one object.
// They match only if each call continues exactly where the last one stopped.
TEST(StringCipherTest, Pbkdf2MatchesOpenSslInAnyChunking) {
  struct Case {
    std::size_t passLength, saltLength;
    int iterations;
    std::vector<std::size_t> chunks;
  };
  // The lengths sit at the edges of HMAC-SHA1, whose block is 64 bytes: a pass phrase of 64 bytes
  // is used as it is, while 65 or 100 bytes are hashed first. An empty pass phrase and an empty
  // salt are covered too.
  const std::vector<Case> cases = {
      {0, 8, 1, {20}},        {5, 32, 2, {32, 32}},      {64, 32, 1000, {32}},     {65, 16, 3, {7, 20, 1, 36}},
      {100, 32, 1000, {64}},  {23, 32, 1000, {1, 1, 40}}, {29, 0, 5, {19, 2}},      {21, 4, 1, {100}},
  };
  std::mt19937 rng(11);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.passLength) + "/" + std::to_string(c.saltLength) + "/" + std::to_string(c.iterations));
    // The pass phrase is filled with random bytes and may contain zeros, so its length has to
    // travel with it and must not be found by looking for an end mark.
    std::string pass(c.passLength, '\0');
    for (auto& ch : pass) ch = static_cast<char>(rng());
    std::vector<std::uint8_t> salt(c.saltLength);
    for (auto& b : salt) b = static_cast<std::uint8_t>(rng());
    std::size_t total = 0;
    for (auto n : c.chunks) total += n;
    std::vector<std::uint8_t> expected(total), ours;
    ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(pass.data(), static_cast<int>(pass.size()), salt.data(), static_cast<int>(salt.size()),
                                     c.iterations, static_cast<int>(total), expected.data()),
              1);
    // One object serves all chunks of a case. SHA-1 yields 20 bytes at a time, so with chunks 7,
    // 20, 1 and 36 the first leaves 13 bytes over. The second takes those and 7 of the next block,
    // the third one more, and the last takes the remaining 12, a full block and 4 bytes of a
    // fourth.
    Pbkdf2Sha1 derive(pass, salt, c.iterations);
    for (auto n : c.chunks) {
      std::vector<std::uint8_t> part(n);
      derive.GetBytes(part);
      ours.insert(ours.end(), part.begin(), part.end());
    }
    EXPECT_EQ(ours, expected);
  }
}

TEST(StringCipherTest, EncryptsFreshlyAndDecryptsBack) {
  const std::string pass = "m1HighScoreSt_A1b2C3d4";
  const auto first = StringCipher::Encrypt("12345", pass), second = StringCipher::Encrypt("12345", pass);
  ASSERT_TRUE(first && second);
  // Text and pass phrase are the same in both calls, so only a fresh salt and IV can make the
  // results differ.
  EXPECT_NE(*first, *second) << "a new salt and IV every time";
  // Decrypting needs only the pass phrase, because salt and IV are stored in front of the cipher
  // bytes.
  EXPECT_EQ(StringCipher::Decrypt(*first, pass), "12345");
  EXPECT_EQ(StringCipher::Decrypt(*second, pass), "12345");
  // Every 32-bit integer in decimal is at most 11 bytes: one block, 96 stored bytes, 128 characters.
  for (std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{std::numeric_limits<std::int32_t>::min()},
                         std::int64_t{std::numeric_limits<std::int32_t>::max()}}) {
    const auto text = StringCipher::Encrypt(std::to_string(v), pass);
    ASSERT_TRUE(text);
    // Salt, IV and one cipher block are 32 bytes each. Base64 turns every 3 bytes into 4
    // characters, so 96 bytes become 128.
    EXPECT_EQ(text->size(), 128u) << v;
    EXPECT_EQ(StringCipher::Decrypt(*text, pass), std::to_string(v));
  }
  // Padding always adds 1..32 bytes: 31 bytes stay in one block, 32 need two.
  EXPECT_EQ(StringCipher::Encrypt(std::string(31, '1'), pass)->size(), 128u);
  // A full block of text gets a whole block of padding, so 32 + 32 + 64 = 128 bytes are stored.
  // Base64 needs 43 groups for them, which is 172 characters.
  EXPECT_EQ(StringCipher::Encrypt(std::string(32, '1'), pass)->size(), 172u);
  // An empty text is still one block of padding and must come back as an empty string, not as a
  // failure. An empty pass phrase is accepted as well.
  EXPECT_EQ(StringCipher::Decrypt(*StringCipher::Encrypt("", ""), ""), "");
}

TEST(StringCipherTest, RefusesDamagedTextsWithoutLogging) {
  const std::string pass = "totalMoves-Time-0123abcd";
  // Salt and IV are fixed so that every damaged text deciphers to the same bytes in each run, and
  // no outcome depends on chance.
  std::vector<std::uint8_t> salt(32, 1), iv(32, 2);
  const std::string good = StringCipher::EncryptWith("-7", pass, std::span<const std::uint8_t, 32>(salt.data(), 32),
                                                     std::span<const std::uint8_t, 32>(iv.data(), 32));
  // Proves first that the undamaged text deciphers, so each refusal below comes from its own
  // damage.
  ASSERT_EQ(StringCipher::Decrypt(good, pass), "-7");
  // Holds 96 bytes: the salt at 0 to 31, the IV at 32 to 63 and the one cipher block at 64 to 95.
  // The offsets in the cases below depend on this layout.
  auto stored = *StringCipher::FromBase64(good);
  // Flips one bit in a copy and encodes it again. The result is valid Base64 of the right length,
  // so the refusal has to come from the deciphering step.
  const auto tampered = [&](std::size_t at) {
    auto b = stored;
    b[at] ^= 0x01;
    return StringCipher::ToBase64(b);
  };
  struct Case {
    const char* name;
    std::string text, pass;
  };
  // The cases fail at different stages: some in the Base64 text, some by length, some only after
  // deciphering. With 64 bytes no cipher block is left, though even an empty text has one. With 80
  // bytes there are 16 cipher bytes, half a block.
  const std::vector<Case> cases = {
      {"wrong pass phrase", good, "totalMoves-Time-0123abcE"},
      {"empty text", "", pass},
      {"not Base64", std::string(good).replace(5, 1, "*"), pass},
      {"length not a multiple of 4", good.substr(0, 127), pass},
      {"vertical tab (.NET skips only space, tab, CR, LF)", good.substr(0, 64) + "\v" + good.substr(64), pass},
      {"padding in the middle", "QQ==" + good, pass},
      {"salt and IV only", StringCipher::ToBase64(std::span(stored).first(64)), pass},
      {"cipher not whole blocks", StringCipher::ToBase64(std::span(stored).first(80)), pass},
      {"last cipher byte changed", tampered(95), pass},
      {"salt changed", tampered(0), pass},
  };
  // Starts capturing after the good text has been handled, so the entries can only come from the
  // refused ones.
  LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StringCipher::Decrypt(c.text, c.pass), std::nullopt);
  }
  EXPECT_TRUE(log.Entries().empty()) << "failed decryption is the caller's to report, and never with the pass phrase";
}

TEST(StringCipherTest, Base64FollowsRfc4648Strictly) {
  // The last pair covers the two characters that are neither letters nor digits: FB FF splits into
  // the six-bit groups 62, 63 and 60, which are '+', '/' and '8', with one '=' to fill the group.
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {"\xFB\xFF", "+/8="},
  };
  for (const auto& [plain, text] : vectors) {
    SCOPED_TRACE(text);
    // Built from the iterators, so a plain byte above 7F becomes the same unsigned byte and not a
    // negative number.
    const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
    EXPECT_EQ(StringCipher::ToBase64(bytes), text);
    EXPECT_EQ(StringCipher::FromBase64(text), bytes);
  }
  // In turn: a group of three characters, a single data character that carries only 6 bits,
  // nothing but padding, data after padding, the '-' of the URL alphabet, and padding in front.
  for (const char* bad : {"Zg=", "Z===", "====", "Zg==Zg==", "Zm-v", "=Zm9"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(StringCipher::FromBase64(bad), std::nullopt);
  }
}

// A lock text is read as .NET's Convert.FromBase64String reads it, so a record .NET keeps is
// never dropped here: whitespace is skipped anywhere, all else outside the alphabet refused.
TEST(StringCipherTest, Base64AcceptsWhatDotnetAccepts) {
  for (const auto& c : peer::kBase64Answers) {
    // PrintToString escapes control characters, so a text that differs only in whitespace can be
    // recognised in the failure message.
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    const auto got = StringCipher::FromBase64(c.text);
    // An answer without bytes means that the text must be refused. This is different from an
    // answer with no bytes in it, which must be accepted.
    if (!c.bytes) {
      EXPECT_EQ(got, std::nullopt);
      continue;
    }
    ASSERT_TRUE(got);
    // Compared as hex, so that unprintable bytes stay readable in a failure.
    EXPECT_EQ(peer::Hex(std::string(got->begin(), got->end())), *c.bytes);
  }
  // A lock text broken into lines, as a text editor or a mail client leaves it, still deciphers.
  std::vector<std::uint8_t> salt(32, 5), iv(32, 6);
  std::string text = StringCipher::EncryptWith("-2147483648", "m1HighScoreSt_A1b2C3d4", std::span<const std::uint8_t, 32>(salt.data(), 32),
                                               std::span<const std::uint8_t, 32>(iv.data(), 32));
  // Each step is 76 characters of text plus the 2 just inserted. This text has 128 characters, so
  // it gets one break, at 76, and the next position, 154, is past its end.
  for (std::size_t at = 76; at < text.size(); at += 78) text.insert(at, "\r\n");
  // Adds whitespace at both ends too, so that skipping it only between characters isn't enough.
  text = " \t" + text + "\n";
  EXPECT_EQ(StringCipher::Decrypt(text, "m1HighScoreSt_A1b2C3d4"), "-2147483648");
}

// A byte that can't occur in UTF-8 doesn't make decryption fail. FF comes back as EF BF BD, the
// UTF-8 form of U+FFFD, and the characters around it are kept, so three bytes go in and five come
// out.
TEST(StringCipherTest, IllFormedPlainTextComesBackAsReplacementCharacters) {
  std::vector<std::uint8_t> salt(32, 3), iv(32, 4);
  // The literal is split because a hex escape takes every hex digit that follows: written
  // together, the 2 would become part of the escape.
  const std::string text = StringCipher::EncryptWith("1\xFF" "2", "p", std::span<const std::uint8_t, 32>(salt.data(), 32),
                                                     std::span<const std::uint8_t, 32>(iv.data(), 32));
  EXPECT_EQ(StringCipher::Decrypt(text, "p"), "1\xEF\xBF\xBD" "2");
}

}  // namespace
}  // namespace inward
