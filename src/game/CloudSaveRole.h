#pragma once
// CloudSaveRole: what the options' cloud button asks of the cloud save (found in the scene by this
// role, inactive objects included). `status` is the button's label: the cloud save writes its
// progress there ("Saving...", "Loaded", an error) as it goes, possibly frames later, so it must
// check the label is still alive (a Ref) before writing.
//
// Until a cloud save joins the scene the options use NoCloudSave, which leaves "Not Connected".
#include "platform/core/Ref.h"
#include "platform/ui/UiText.h"

namespace inward {

class CloudSaveRole {
public:
  // Decides from what is stored locally and in the cloud whether to upload or download, and runs it.
  virtual void DecideSaveOrLoad(Ref<UiText> status) = 0;

protected:
  ~CloudSaveRole() = default;
};

// The stand-in while the game has no cloud store: nothing is sent, the label says so.
class NoCloudSave final : public CloudSaveRole {
public:
  void DecideSaveOrLoad(Ref<UiText> status) override {
    if (status) status->text = "Not Connected";
  }
};

}  // namespace inward
