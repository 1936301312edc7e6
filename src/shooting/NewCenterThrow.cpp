#include "shooting/NewCenterThrow.h"

namespace inward {

void NewCenterThrow::HidingAuto() {
  shootingItself = false;
  if (autoObj) autoObj->SetActive(false);
}

}  // namespace inward
