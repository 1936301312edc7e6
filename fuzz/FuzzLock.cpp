// libFuzzer target: deciphering hostile lock texts. Input: one byte n, then n bytes of pass
// phrase (fewer if the input is short), then the text. Oracles: no crash; whatever deciphers is
// valid UTF-8 and enciphers back to itself; Base64 that decodes re-encodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "codec/text/Utf8.h"
#include "codec/StringCipher.h"

using namespace inward;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t passLength = std::min<std::size_t>(data[0], size - 1);
  const std::string_view pass(reinterpret_cast<const char*>(data + 1), passLength);
  const std::string_view text(reinterpret_cast<const char*>(data + 1 + passLength), size - 1 - passLength);

  if (auto stored = StringCipher::FromBase64(text)) {
    auto again = StringCipher::FromBase64(StringCipher::ToBase64(*stored));
    if (!again || *again != *stored) std::abort();
  }
  if (auto plain = StringCipher::Decrypt(text, pass)) {
    if (!text::IsValidUtf8(*plain)) std::abort();
    std::uint8_t salt[32] = {1}, iv[32] = {2};
    if (StringCipher::Decrypt(StringCipher::EncryptWith(*plain, pass, salt, iv), pass) != plain) std::abort();
  }
  return 0;
}
