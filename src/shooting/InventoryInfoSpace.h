#pragma once
// InventoryInfoSpace: at start shows `leftValues` in `textA` and `rightValues` in `textB`, each
// with its alignment (two columns of a list line). A missing text is skipped.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UiText.h"

namespace inward {

class InventoryInfoSpace : public Component {
public:
  std::string leftValues;
  std::string rightValues;
  UiText* textA = nullptr;
  UiText* textB = nullptr;
  TextAnchor alignmentA = TextAnchor::MiddleLeft;
  TextAnchor alignmentB = TextAnchor::MiddleRight;

protected:
  void Start() override;
};

}  // namespace inward
