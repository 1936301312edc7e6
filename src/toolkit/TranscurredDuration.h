#pragma once
// One timer of Timeless: seconds of game time. Field order is the record's own.
namespace inward {

struct TranscurredDuration {
  float elapsed = 0;
  float progress = 0;   // elapsed / duration as last computed; may pass 1 on the last unfinished call
  float timeStart = 0;  // game time when set up
  float duration = 0;
};

}  // namespace inward
