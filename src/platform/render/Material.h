#pragma once
// Material: a named set of shader parameters that a procedural fill reads when it draws. The game
// sets parameters by name ("Angle", "Color1", "Color2", "Palette1OffsetX", "Palette2OffsetX",
// "_Cutoff"); the renderer reads them for the material's `shader`:
//   Gradient   two colours across the shape at "Angle" degrees, each palette scrolled by its offset
//   Cutoff     the shape drawn up to "_Cutoff" (0..1) of its sweep, in "Color1"
//   Solid      "Color1"
// Texture offsets ("_BaseMap" and the like) are kept by name too; the engine draws no textures
// through materials, so a Gradient reads the x of its "_BaseMap" offset as one more phase shift of
// both palettes: a scrolling texture over a gradient scrolls its bands.
// Materials are shared (std::shared_ptr): changing one changes everything drawn with it, as a
// material asset does. Sprites and images that hold none draw as before.
#include <map>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace inward {

enum class MaterialShader { Solid, Gradient, Cutoff };

class Material {
public:
  std::string name;
  MaterialShader shader = MaterialShader::Solid;

  void SetFloat(const std::string& key, float value) { floats[key] = value; }
  float GetFloat(const std::string& key, float fallback = 0.f) const {
    auto it = floats.find(key);
    return it == floats.end() ? fallback : it->second;
  }
  bool HasFloat(const std::string& key) const { return floats.count(key) != 0; }
  void SetColor(const std::string& key, Color value) { colors[key] = value; }
  Color GetColor(const std::string& key, Color fallback = Color::White()) const {
    auto it = colors.find(key);
    return it == colors.end() ? fallback : it->second;
  }
  bool HasColor(const std::string& key) const { return colors.count(key) != 0; }
  void SetTextureOffset(const std::string& key, Vector2 value) { offsets[key] = value; }
  Vector2 GetTextureOffset(const std::string& key) const {
    auto it = offsets.find(key);
    return it == offsets.end() ? Vector2{} : it->second;
  }

private:
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  std::map<std::string, Vector2> offsets;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace inward
