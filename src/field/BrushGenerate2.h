#pragma once
// BrushGenerate2: the second brush kind of the authoring brushes; it behaves as BrushGenerate.
#include "field/BrushGenerate.h"

namespace inward {

class BrushGenerate2 : public BrushGenerate {};

}  // namespace inward
