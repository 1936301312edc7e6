/*
 * Reads colour text and pads numbers, keeping no state between calls. Bad colour text costs a log
 * line and a white result, so callers need no error path of their own.
 */
#include "toolkit/StringEx.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/io/Debug.h"

namespace inward {

std::string StringEx::Padded(long long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, value);
  return buf;
}

Color StringEx::ToColor(std::string_view color) {
  std::string text(color);
  if (!text.empty() && text.front() == '#') text.erase(0, 1);
  // Only exactly six digits gain an alpha: "FF8000" becomes FF8000FF, which ends as 1, 128/255, 0,
  // 1.
  if (text.size() == 6) text += "FF";
  if (text.empty() || text.size() > 8) {
    Debug::LogError("COLOR TEXT (" + std::string(color) + ") IS NOT A HEXADECIMAL COLOR");
    return Color::White();
  }
  // At most eight digits of four bits reach this loop, so the shift never pushes one out.
  std::uint32_t n = 0;
  for (char ch : text) {
    int digit;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    else {
      Debug::LogError("COLOR TEXT (" + std::string(color) + ") IS NOT A HEXADECIMAL COLOR");
      return Color::White();
    }
    n = (n << 4) | static_cast<std::uint32_t>(digit);
  }
  return {static_cast<float>((n >> 24) & 0xFF) / 255.f, static_cast<float>((n >> 16) & 0xFF) / 255.f,
          static_cast<float>((n >> 8) & 0xFF) / 255.f, static_cast<float>(n & 0xFF) / 255.f};
}

}  // namespace inward
