// Easef, ManyColors, StringEx, RandomName_v001, WRT and InputTwoText: small tables of known answers.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>

#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "toolkit/InputTwoText.h"
#include "toolkit/Easef.h"
#include "toolkit/ManyColors.h"
#include "toolkit/RandomName_v001.h"
#include "toolkit/StringEx.h"
#include "toolkit/WRT.h"

namespace inward {
namespace {

TEST(EasefTest, CurvesAtKnownPoints) {
  struct Case {
    const char* name;
    float (*f)(float);
    float at25, at50;
  };
  // The expected values fit simple formulas. At 0.25 Smoothstep is 3t^2 - 2t^3 = 0.1875 - 0.03125
  // = 0.15625, and Exponential is just t squared, 0.0625. EaseOut matches sin(t * pi / 2) and
  // EaseIn 1 - cos(t * pi / 2).
  const Case cases[] = {
      {"Smoothstep", Easef::Smoothstep, 0.15625f, 0.5f},
      {"Smootherstep", Easef::Smootherstep, 0.103515625f, 0.5f},
      {"Exponential", Easef::Exponential, 0.0625f, 0.25f},
      {"EaseOut", Easef::EaseOut, 0.38268343f, 0.70710678f},
      {"EaseIn", Easef::EaseIn, 0.07612047f, 0.29289322f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.f(0), 0, 1e-6);
    EXPECT_NEAR(c.f(1), 1, 1e-6);
    EXPECT_NEAR(c.f(0.25f), c.at25, 1e-6);
    EXPECT_NEAR(c.f(0.5f), c.at50, 1e-6);
  }
}

// Compares whole bytes, so small float rounding in a channel does not fail a test.
void ExpectBytes(Color c, int r, int g, int b, int a) {
  EXPECT_EQ(Color::Byte(c.r), r);
  EXPECT_EQ(Color::Byte(c.g), g);
  EXPECT_EQ(Color::Byte(c.b), b);
  EXPECT_EQ(Color::Byte(c.a), a);
}

TEST(ManyColorsTest, BringColorByNameValueWithMintAsMossAndWhiteOutside) {
  ExpectBytes(ManyColors::BringColor(WRTC::Transparent), 0, 0, 0, 0);
  ExpectBytes(ManyColors::BringColor(WRTC::R_Cherry), 212, 10, 22, 255);
  ExpectBytes(ManyColors::BringColor(WRTC::Y_Pastel), 245, 214, 187, 255);
  ExpectBytes(ManyColors::BringColor(WRTC::M_Purple), 100, 0, 200, 255);
  EXPECT_EQ(ManyColors::BringColor(WRTC::G_Mint), ManyColors::G_Moss());
  for (int outside : {1, 13, 25, 65, 73, -1, 1000}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(ManyColors::BringColor(static_cast<WRTC>(outside)), Color::White());
  }
}

TEST(StringExTest, HexTextToColor) {
  struct Case {
    const char* text;
    int r, g, b, a;
    bool logged;
  };
  // Six digits get alpha 255, but shorter text is not widened: "F00" is read as the number
  // 0x00000F00 in RRGGBBAA order, so blue is 0x0F = 15, alpha is 0 and nothing is logged. Text
  // that is refused gives white and a log entry, and a second # is enough for that.
  const Case cases[] = {
      {"#FF000080", 255, 0, 0, 128, false}, {"00FF00", 0, 255, 0, 255, false}, {"#0000ff", 0, 0, 255, 255, false},
      {"F00", 0, 0, 15, 0, false},          {"##FF0000", 255, 255, 255, 255, true}, {"12345G78", 255, 255, 255, 255, true},
      {"", 255, 255, 255, 255, true},       {"123456789", 255, 255, 255, 255, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    ExpectBytes(StringEx::ToColor(c.text), c.r, c.g, c.b, c.a);
    EXPECT_EQ(log.Contains("IS NOT A HEXADECIMAL COLOR"), c.logged);
  }
  EXPECT_FLOAT_EQ(StringEx::ToColor("#FF000080").a, 128.f / 255.f);
}

TEST(RandomName_v001Test, NamesAreAlphanumericAndReachEveryEnd) {
  Engine engine(EngineOptions{true, 1.0 / 60, 3});
  // 4000 characters over 62 symbols give each one about 64 appearances, so a missing first or last
  // symbol below points to a bound that is off by one and not to bad luck.
  const std::string name = RandomName_v001::GenerateRandomName(4000);
  ASSERT_EQ(name.size(), 4000u);
  std::set<char> seen(name.begin(), name.end());
  // The cast is needed because std::isalnum is undefined for negative values, which a plain char
  // may hold.
  for (char ch : name) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << ch;
  for (char ch : {'0', '9', 'A', 'Z', 'a', 'z'}) EXPECT_TRUE(seen.count(ch)) << ch << " is never drawn";
  EXPECT_EQ(RandomName_v001::GenerateRandomName(0), "");
}

TEST(WRTTest, TintStylesAndTheOneColourTintsPrintNothing) {
  EXPECT_EQ(WRT::Tint(WRTC::Red, "score"), "<color=#FF0000FF><b>score</b></color>");
  EXPECT_EQ(WRT::Tint(WRTC::C_Sky, "a:b"), "<color=#5ABEFDFF><b>a:b</b></color>");
  EXPECT_EQ(WRT::StyledPrint("plain"), "plain");
  // The closing semicolon is dropped although the unknown colour name leaves the rest as written.
  EXPECT_EQ(WRT::StyledPrint("x:NoSuchColour:b;"), "x:NoSuchColour:b");
  EXPECT_EQ(WRT::Red("anything"), "");
  EXPECT_EQ(WRT::G_Mint("anything"), "");
  EXPECT_EQ(WRT::Writing("anything"), "");
}

TEST(InputTwoTextTest, FillsBothTextsAndSkipsAMissingOne) {
  Engine engine;
  GameObject* row = engine.ActiveScene().CreateObject("row");
  auto* pair = row->AddComponent<InputTwoText>();
  auto* left = row->CreateChild("rank")->AddComponent<UiText>();
  pair->textA = left;
  // textB is still unset here, so the second value has nowhere to go and must be skipped without
  // disturbing the first.
  pair->InputValues("1", "-no-");
  EXPECT_EQ(left->text, "1");
  auto* right = row->CreateChild("score")->AddComponent<UiText>();
  pair->textB = right;
  // The leading zero must survive, which shows the values are handled as text and not as numbers.
  pair->InputValues("2", "0420");
  EXPECT_EQ(left->text, "2");
  EXPECT_EQ(right->text, "0420");
}

}  // namespace
}  // namespace inward
