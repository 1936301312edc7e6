/*
 * Copies one stored palette into a palette drifter and restarts it. Both checks come before the
 * first write, so a refused call leaves the drifter and lastColorValue as they were.
 */
#include "toolkit/CanvasColorControl.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "toolkit/OColorSwift.h"

namespace inward {

void CanvasColorControl::SetNewColorValues(int num) {
  if (num < 0 || num >= static_cast<int>(colors.size())) {
    Debug::LogWarning("CanvasColorControl on '" + gameObject->name + "': no palette " + std::to_string(num) + " of " +
                      std::to_string(colors.size()) + ", the colours stay");
    return;
  }
  OColorSwift* drift = target.Get();
  if (!drift) {
    Debug::LogWarning("CanvasColorControl on '" + gameObject->name + "': no palette drifter to switch, the colours stay");
    return;
  }
  const ColorMode& mode = colors[static_cast<std::size_t>(num)];
  drift->colors = mode.colors;
  drift->betweenTime = mode.betweenTime;
  drift->betweenSpeed = mode.betweenSpeed;
  drift->random = mode.random;
  // Comes after the four copies, so the restart works with the new palette's values.
  drift->ResetStart();
  lastColorValue = num;
}

}  // namespace inward
