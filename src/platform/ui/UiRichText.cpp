/*
 * Splits marked-up text into runs that each have one style. Parse scans from left to right and
 * keeps the open tags as a stack of colours, a stack of sizes, a bold counter and a single mspace
 * value; its style helper copies these into each new run. Neighbouring text of equal style is
 * merged, and a sprite gets a run of its own. Tags that are unknown or have a bad value stay in
 * the text as written, so no input makes parsing fail.
 */
#include "platform/ui/UiRichText.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace inward {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // One matching pair of quotes comes off after the outer spaces, so a quoted value reads like a
  // bare one. A single quote mark alone is too short and stays.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

bool ParseFloat(std::string_view s, float& out) {
  if (s.empty()) return false;
  // strtof needs a terminated string, which a view does not promise. The end check then refuses
  // trailing characters such as "12abc", and isfinite refuses "inf" and "nan".
  const std::string copy(s);
  char* end = nullptr;
  out = std::strtof(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(out);
}

enum class Unit { Pixels, Em, Percent };

// "12", "12px", "0.6em", "150%"
bool ParseLength(std::string_view s, float& value, Unit& unit) {
  s = Trim(s);
  unit = Unit::Pixels;
  if (s.size() > 2 && Lower(s.substr(s.size() - 2)) == "em") {
    unit = Unit::Em;
    s.remove_suffix(2);
  } else if (s.size() > 2 && Lower(s.substr(s.size() - 2)) == "px") {
    s.remove_suffix(2);
  } else if (s.size() > 1 && s.back() == '%') {
    unit = Unit::Percent;
    s.remove_suffix(1);
  }
  // The number comes back unscaled, so "150%" gives 150 and the caller applies the unit.
  return ParseFloat(s, value);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool UiRichText::ParseColor(std::string_view v, Color& out) {
  v = Trim(v);
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    // All digits are checked first, because the arithmetic below would take HexValue's -1 for a
    // number.
    for (char c : v) {
      if (HexValue(c) < 0) return false;
    }
    const auto byteAt = [&](size_t i) { return HexValue(v[i]) * 16 + HexValue(v[i + 1]); };
    if (v.size() == 3) {
      // Times 17 repeats the digit: f becomes 255, and 8 becomes 136, the same as 88 in hex.
      out = Color::FromBytes(HexValue(v[0]) * 17, HexValue(v[1]) * 17, HexValue(v[2]) * 17);
      return true;
    }
    if (v.size() == 6 || v.size() == 8) {
      out = Color::FromBytes(byteAt(0), byteAt(2), byteAt(4), v.size() == 8 ? byteAt(6) : 255);
      return true;
    }
    return false;
  }
  static const struct {
    const char* name;
    Color color;
  } kNames[] = {{"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
                {"green", {0, 1, 0, 1}},        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
                {"orange", {1, 0.5f, 0, 1}},    {"purple", {0.63f, 0.125f, 0.94f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};
  const std::string name = Lower(v);
  for (const auto& n : kNames) {
    if (name == n.name) {
      out = n.color;
      return true;
    }
  }
  return false;
}

std::vector<TextRun> UiRichText::Plain(std::string_view text, float baseSize, bool baseBold) {
  std::vector<TextRun> runs;
  if (text.empty()) return runs;
  TextRun r;
  r.text = std::string(text);
  r.size = baseSize;
  r.bold = baseBold;
  runs.push_back(std::move(r));
  return runs;
}

std::vector<TextRun> UiRichText::Parse(std::string_view text, float baseSize, bool baseBold) {
  std::vector<TextRun> runs;
  std::vector<Color> colors;
  std::vector<float> sizes;
  int boldDepth = 0;
  float monospace = 0;
  Unit monoUnit = Unit::Pixels;
  float monoValue = 0;

  const auto currentSize = [&] { return sizes.empty() ? baseSize : sizes.back(); };
  const auto style = [&] {
    TextRun r;
    r.hasColor = !colors.empty();
    if (r.hasColor) r.color = colors.back();
    r.bold = baseBold || boldDepth > 0;
    r.size = currentSize();
    // An em monospace follows the size it is used at.
    r.monospace = monoUnit == Unit::Em ? monoValue * r.size : monospace;
    return r;
  };
  const auto addText = [&](std::string_view piece) {
    if (piece.empty()) return;
    TextRun r = style();
    // Merging keeps a word in one run when a lone '<' or an unknown tag is added back as text.
    if (!runs.empty() && runs.back().SameStyle(r)) {
      runs.back().text.append(piece);
      return;
    }
    r.text = std::string(piece);
    runs.push_back(std::move(r));
  };

  size_t i = 0;
  while (i < text.size()) {
    const size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      addText(text.substr(i));
      break;
    }
    addText(text.substr(i, lt - i));
    const size_t gt = text.find('>', lt + 1);
    const size_t nextLt = text.find('<', lt + 1);
    // In "1 < 2" followed by a bold tag, another '<' comes before the next '>', so the first one
    // is text. Scanning resumes right after it and still finds the tag.
    if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
      addText(text.substr(lt, 1));  // a lone '<'
      i = lt + 1;
      continue;
    }
    const std::string_view tag = text.substr(lt + 1, gt - lt - 1);
    const std::string lower = Lower(tag);
    const size_t eq = tag.find('=');
    // The name is trimmed, so spaces around '=' do no harm; the plain and closing tags compare the
    // whole of `lower` and must match without spaces.
    const std::string name = Lower(Trim(tag.substr(0, eq == std::string_view::npos ? tag.size() : eq)));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Trim(tag.substr(eq + 1));
    bool known = true;
    if (lower == "b") {
      ++boldDepth;
    } else if (lower == "/b") {
      // A surplus closing tag is swallowed without being shown. The check keeps the count from
      // going negative, which would cancel a later opening tag.
      if (boldDepth > 0) --boldDepth;
    } else if (lower == "/color") {
      if (!colors.empty()) colors.pop_back();
    } else if (lower == "/size") {
      if (!sizes.empty()) sizes.pop_back();
    } else if (lower == "/mspace") {
      // There is no stack here: closing turns monospace off even if another mspace was open
      // outside.
      monospace = monoValue = 0;
      monoUnit = Unit::Pixels;
    } else if (name == "color" && eq != std::string_view::npos) {
      Color c;
      known = ParseColor(value, c);
      if (known) colors.push_back(c);
    } else if (name == "size" && eq != std::string_view::npos) {
      float v = 0;
      Unit u;
      known = ParseLength(value, v, u) && v >= 0;
      // Em and percent refer to baseSize, not to an enclosing size tag: with a base of 40, 0.5em
      // gives 20 and 150% gives 60 at any depth.
      if (known) sizes.push_back(u == Unit::Pixels ? v : (u == Unit::Em ? v * baseSize : v * 0.01f * baseSize));
    } else if (name == "mspace" && eq != std::string_view::npos) {
      float v = 0;
      Unit u;
      known = ParseLength(value, v, u) && u != Unit::Percent && v >= 0;
      if (known) {
        // An em value is stored as a factor and resolved per run: 0.5em gives 20 at size 40 and 10
        // at size 20.
        monoUnit = u;
        monoValue = v;
        monospace = u == Unit::Pixels ? v : 0;
      }
    } else if (name == "sprite" || lower.rfind("sprite ", 0) == 0) {
      // <sprite=3> or <sprite index=3> (other attributes ignored)
      std::string_view idx = value;
      // With an attribute, the text before '=' is "sprite index" or the like, so the tag counts as
      // unknown until "index=" is found below.
      if (eq != std::string_view::npos && name != "sprite") {
        known = false;
      }
      const size_t at = lower.find("index=");
      if (at != std::string::npos) {
        // Lower keeps the length, so an offset found in `lower` fits `tag`; the 6 skips "index=".
        idx = Trim(tag.substr(at + 6));
        const size_t space = idx.find(' ');
        if (space != std::string_view::npos) idx = idx.substr(0, space);
        known = true;
      }
      int index = -1;
      if (known) {
        idx = Trim(idx);
        // The number must use up the whole value: "3x", an empty value and -1 are refused, and the
        // tag then shows as text.
        const auto res = std::from_chars(idx.data(), idx.data() + idx.size(), index);
        known = res.ec == std::errc() && res.ptr == idx.data() + idx.size() && index >= 0;
      }
      if (known) {
        // The sprite's run takes the current style, so open size and colour tags reach it as well.
        TextRun r = style();
        r.spriteIndex = index;
        runs.push_back(std::move(r));
      }
    } else {
      known = false;
    }
    if (!known) addText(text.substr(lt, gt - lt + 1));
    i = gt + 1;
  }
  return runs;
}

}  // namespace inward
