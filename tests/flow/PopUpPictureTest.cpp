// The offer dialogs drawn over the game scene as a player sees them, at a 9:16 and a 9:21 screen:
// the window is centred with its buttons inside it and the shade darkens the field around it.
// INWARD_WRITE_PICTURES=DIR also writes the pictures there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/scenes/PopUpBuilder.h"
#include "field/FieldTestSupport.h"
#include "flow/PopUpOptions.h"
#include "flow/PopUpScript.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace inward::test {
namespace {

int Brightness(std::uint32_t argb) {
  return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

class PopUpPictureTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    GameSceneBuilder::AddCamera(engine->ActiveScene(), ShippedContent());
    BuildField();
    StartGame(true, false);
    pieces = PopUpBuilder::Build(engine->ActiveScene(), field.root);
    engine->Step();
  }
  void Write(const Picture& p, const std::string& name) const {
    if (const char* dir = std::getenv("INWARD_WRITE_PICTURES")) p.SavePng(std::string(dir) + "/" + name + ".png");
  }
  // The window's left and right edge on the middle row of the buttons' band, found by its colour.
  void ExpectCentredWindowOver(const Picture& shown, const Picture& bare) {
    const Rect window = pieces.popUp->rt->ScreenRect();
    EXPECT_NEAR(window.x + window.width / 2, shown.width / 2.f, 1.5f);
    EXPECT_NEAR(window.y + window.height / 2, shown.height / 2.f, 1.5f);
    EXPECT_LT(window.width, shown.width * 0.9f) << "margins at the sides";
    for (Button* b : {pieces.popUp->acceptButton.Get(), pieces.popUp->cancelButton.Get()}) {
      const Rect r = b->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_TRUE(window.Contains({r.x, r.y}) && window.Contains({r.x + r.width, r.y + r.height})) << b->Name();
    }
    // The field around the window is shaded: the band above it is much darker than without it.
    auto band = [&](const Picture& p) {
      double sum = 0;
      int n = 0;
      for (int y = static_cast<int>(window.y + window.height) + 20; y < p.height - 20; y += 7) {
        for (int x = 0; x < p.width; x += 7, ++n) sum += Brightness(p.AtScreen({x + 0.5f, y + 0.5f}));
      }
      return sum / n;
    };
    EXPECT_LT(band(shown), 0.5 * band(bare));
    // Inside the window, off its texts: the window's own colour.
    const std::uint32_t inside = shown.AtScreen({window.x + 12, window.y + window.height / 2});
    EXPECT_NEAR(Brightness(inside), 3 * 0.13f * 255, 20);
  }
  PopUpBuilder::Pieces pieces;
};

TEST_F(PopUpPictureTest, TheUnlockDialogAndTheContinueOfferSitCentredAt9x16And9x21) {
  struct Screen {
    int width, height;
  };
  for (const Screen s : {Screen{540, 960}, Screen{1080, 2340}}) {
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    SCOPED_TRACE(size);
    Renderer::Current().SetOffscreenSize(s.width, s.height);
    PopUpBuilder::UseOfferLayout(pieces, false);
    const Picture bare = Renderer::Current().RenderPicture();

    pieces.popUp->SetCoinsText(150);
    pieces.popUp->ConfigurateButtonsText("UNLOCK", "LATER");
    pieces.popUp->ShowTwoButtons(true);
    pieces.popUp->Show();
    const Picture unlock = Renderer::Current().RenderPicture();
    ExpectCentredWindowOver(unlock, bare);
    Write(unlock, "dialog-unlock-" + size);

    // Half grown in: the buttons show that they take no clicks yet.
    pieces.popUp->Hide();
    pieces.popUp->Showing();
    for (int f = 0; f < 36; ++f) engine->Step();
    Write(Renderer::Current().RenderPicture(), "dialog-growing-" + size);

    PopUpBuilder::UseOfferLayout(pieces, true);
    pieces.offer->ChangeInfo(0);
    pieces.offer->Coins(2);
    pieces.popUp->ConfigurateButtonsText("YES", "NO");
    pieces.popUp->Hide();
    pieces.popUp->Show();
    const Picture offer = Renderer::Current().RenderPicture();
    ExpectCentredWindowOver(offer, bare);
    Write(offer, "continue-offer-" + size);

    pieces.offer->ChangeInfo(3);
    pieces.popUp->ShowTwoButtons(false);
    pieces.popUp->ConfigurateButtonsText("OK", "");
    Write(Renderer::Current().RenderPicture(), "continue-offline-" + size);
    pieces.popUp->ShowTwoButtons(true);
    pieces.popUp->Hide();
  }
}

}  // namespace
}  // namespace inward::test
