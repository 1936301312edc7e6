#pragma once
// TessalyCloudSave: the options' cloud button. One press decides by itself, from the total moves
// played in both modes, whether to save the local progress to the cloud copy (the device has played
// more, or there is no copy yet), to load the cloud copy over it (the copy has more), or only to
// show the copy's date (equal), and writes its progress into the button's label:
//   "Loading", then "Not Connected" (no signed-in player, no usable id, or the store failed),
//   or "Saving" / "Loading" and at the end the date of the cloud copy ("" when there is none).
// While a save or load runs the game stands still (time scale 0.000001); it returns to 1 after,
// also when the chain ends early. The waits of 100 ms are real time, since the game is stopped.
//
// Decided here, where the design leaves it open:
//   - A load that fails with a store error, or finds a copy it refuses (damaged, from another
//     game), is not an absent copy: the button neither saves over the cloud copy nor loads
//     anything, and the label says "Not Connected". The date display says the same on an error.
//   - A press while an earlier press's chain runs starts nothing: the chain goes on, and the label
//     keeps (gets back) the chain's own text.
//
// The cloud key and the date text are the game's: ReceiveUserCode() turns the player id abcd1234
// into aH-bX-abcd1234-Xc-Hd; ReceiveCurrentTime() gives "MAR/05/2026/14:9" (English month, day
// of two digits, year, hour, second; the minute is not part of it) for 5 March 2026 14:07:09.
#include <ctime>
#include <functional>
#include <string>

#include "game/CloudSaveRole.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/UiText.h"

namespace inward {

class CloudSaving;
class MainCloudFile;

class TessalyCloudSave : public Component, public CloudSaveRole {
public:
  // The wrapper; when unset, the one on this object.
  Ref<CloudSaving> cloud;

  void DecideSaveOrLoad(Ref<UiText> status) override;
  // The chain in pieces, each on its own: build and save the record; load it into the game;
  // show the cloud copy's date.
  void SavingGameTessaly(Ref<UiText> status);
  void LoadingGameTessaly(Ref<UiText> status);
  void TextDateLoad(Ref<UiText> status);
  // A chain is running (a press now starts nothing).
  bool Busy() const { return chain.IsRunning(); }

  // The local time of now as the date text.
  static std::string ReceiveCurrentTime();
  static std::string DateText(const std::tm& local);
  // The cloud key of the local player; "" (logged) when the id is shorter than four characters.
  static std::string ReceiveUserCode();
  static std::string KeyOf(const std::string& id);
  // The clock the date text reads (local time now); tests set a fixed one. Empty: the system's.
  static inline std::function<std::tm()> clock;

protected:
  void OnDisable() override;

private:
  Routine Decide(Ref<UiText> status);
  Routine Save(Ref<UiText> status);
  Routine Load(Ref<UiText> status);
  Routine ShowDate(Ref<UiText> status);
  CloudSaving* Cloud();
  void Say(const Ref<UiText>& status, const std::string& text);
  void Hold();     // time scale 0.000001
  void Release();  // time scale 1
  bool Launch(Routine r);

  RoutineHandle chain;
  std::string said;  // the chain's last text
  bool holding = false;
};

}  // namespace inward
