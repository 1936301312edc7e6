/*
 * Holds eight sector flags and converts them to and from a bit mask, on which the overlap test,
 * the merge and the completeness check work.
 */
#include "field/BlockPositionSheet.h"

namespace inward {

int BlockPositionSheet::Mask() const {
  const bool flags[8] = {lup, up, upr, right, rid, down, dowl, left};
  int m = 0;
  for (int i = 0; i < 8; ++i) {
    if (flags[i]) m |= 1 << i;
  }
  return m;
}

void BlockPositionSheet::SetMask(int mask) {
  bool* flags[8] = {&lup, &up, &upr, &right, &rid, &down, &dowl, &left};
  for (int i = 0; i < 8; ++i) *flags[i] = (mask >> i) & 1;
}

bool BlockPositionSheet::Detection(const BlockPositionSheet& input) {
  // Masks 0x03 and 0x06 share bit 1 and are refused; 0x03 and 0x0C merge into 0x0F.
  if ((Mask() & input.Mask()) != 0) return false;
  Input(input);
  return true;
}

void BlockPositionSheet::Input(const BlockPositionSheet& input) {
  SetMask(Mask() | input.Mask());
  if (buildBlock) buildBlock();
}

bool BlockPositionSheet::DetectCompleted() const { return Mask() == 0xFF; }

void BlockPositionSheet::Reset() { SetMask(0); }

}  // namespace inward
