#include "platform/render/WorldText.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/RendererDevice.h"
#include "platform/render/RendererPass.h"

namespace inward {

void WorldText::Draw(RendererPass& pass) {
  if (text.empty() || color.a <= 0 || pass.pixelsPerUnit <= 0) return;
  const Affine2D toPixels = pass.worldToPixels * RendererPass::ObjectToWorld(*gameObject);
  // The text is rendered at the pixel size it shows at, then placed one texel per pixel.
  const float pixelScale = toPixels.ScaleY();
  const int px = static_cast<int>(std::lround(fontSize * pixelScale));
  if (px < 1 || toPixels.ScaleX() < 1e-6f) return;
  const RendererDevice::TextImage* img = pass.device.Text(text, px, bold);
  if (!img) return;
  // Local units from here on are pixels of the text image, y up, origin at the ink centre.
  const float unit = 1.f / pixelScale;
  const Affine2D imageToPixels = toPixels * Affine2D::Scale({unit, unit});
  const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
  const Rect box{-0.5f * w, img->inkCentreRow - h, w, h};
  pass.device.DrawImage(img->texture, img->width, img->height, imageToPixels, box, color);
}

}  // namespace inward
