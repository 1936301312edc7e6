/*
 * Copies the strings and alignments once, so later changes to them do not reach the texts.
 */
#include "shooting/InventoryInfoSpace.h"

namespace inward {

void InventoryInfoSpace::Start() {
  if (textA) {
    textA->text = leftValues;
    textA->alignment = alignmentA;
  }
  if (textB) {
    textB->text = rightValues;
    textB->alignment = alignmentB;
  }
}

}  // namespace inward
