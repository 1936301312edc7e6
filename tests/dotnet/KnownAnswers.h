#pragma once
// Checks known-answer lines in the format of the .NET peer's `kat` command against our cipher:
//   ecb    KEY BLOCK CIPHER              Rijndael-256 on one block
//   cbc    KEY IV PLAIN CIPHER           Rijndael-256-CBC with PKCS #7 ("-" for no bytes)
//   pbkdf2 PASS SALT ITERATIONS SIZES OUT  Rfc2898DeriveBytes.GetBytes(size) for each size in turn
//   lock   PASS PLAIN SALT IV TEXT       the lock text for a given salt and IV
// All fields are hex, except ITERATIONS, SIZES ("32,32") and TEXT (Base64).
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "codec/Rijndael256.h"
#include "codec/StringCipher.h"

namespace inward::peer {

inline std::vector<std::uint8_t> Unhex(const std::string& s) {
  std::vector<std::uint8_t> out;
  if (s == "-") return out;
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::string UnhexText(const std::string& s) {
  auto b = Unhex(s);
  return std::string(b.begin(), b.end());
}

inline std::string Hex(std::string_view s) {
  if (s.empty()) return "-";
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Returns how many lines of each kind were checked.
inline std::map<std::string, int> ExpectKnownAnswers(const std::string& text) {
  std::map<std::string, int> counts;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    SCOPED_TRACE(line.substr(0, 80));
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    const auto block = [](const std::vector<std::uint8_t>& b) {
      EXPECT_EQ(b.size(), 32u);
      return std::span<const std::uint8_t, 32>(b.data(), 32);
    };
    if (w[0] == "ecb" && w.size() == 4) {
      const auto key = Unhex(w[1]), plain = Unhex(w[2]);
      std::vector<std::uint8_t> out(32), back(32);
      Rijndael256 cipher(block(key));
      cipher.EncryptBlock(plain.data(), out.data());
      EXPECT_EQ(out, Unhex(w[3]));
      cipher.DecryptBlock(out.data(), back.data());
      EXPECT_EQ(back, plain);
    } else if (w[0] == "cbc" && w.size() == 5) {
      const auto key = Unhex(w[1]), iv = Unhex(w[2]), plain = Unhex(w[3]), expected = Unhex(w[4]);
      Rijndael256 cipher(block(key));
      EXPECT_EQ(cipher.EncryptCbc(block(iv), plain), expected);
      EXPECT_EQ(cipher.DecryptCbc(block(iv), expected), plain);
    } else if (w[0] == "pbkdf2" && w.size() == 6) {
      const auto salt = Unhex(w[2]);
      Pbkdf2Sha1 derive(UnhexText(w[1]), salt, std::stoi(w[3]));
      std::vector<std::uint8_t> out;
      std::istringstream sizes(w[4]);
      for (std::string s; std::getline(sizes, s, ',');) {
        std::vector<std::uint8_t> part(static_cast<std::size_t>(std::stoi(s)));
        derive.GetBytes(part);
        out.insert(out.end(), part.begin(), part.end());
      }
      EXPECT_EQ(out, Unhex(w[5]));
    } else if (w[0] == "lock" && w.size() == 6) {
      const auto salt = Unhex(w[3]), iv = Unhex(w[4]);
      EXPECT_EQ(StringCipher::EncryptWith(UnhexText(w[2]), UnhexText(w[1]), block(salt), block(iv)), w[5]);
      EXPECT_EQ(StringCipher::Decrypt(w[5], UnhexText(w[1])), UnhexText(w[2]));
    } else {
      ADD_FAILURE() << "not a known-answer line";
      continue;
    }
    ++counts[w[0]];
  }
  return counts;
}

}  // namespace inward::peer
