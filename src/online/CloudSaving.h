#pragma once
// CloudSaving: the cloud save's thin wrapper over the cloud store (CloudStore::FromSettings unless
// a store is given): sign-in, saving one record under a key, loading one record by key. It sits on
// the game controller's object (always active), beside TessalyCloudSave.
//
// Sign-in is anonymous: the store is signed in as the local profile's id. A save or load made
// while the store is not signed in signs in first, the way a kept session token would.
//
// Loading tells three outcomes apart: a record, an absent key ("There is no such key as KEY!"),
// and an error (the store failed, or the stored document was refused: see MainCloudFile). Every
// error is logged with its reason; nothing here writes anything local.
#include <memory>
#include <optional>
#include <string>

#include "online/MainCloudFile.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/CloudStore.h"

namespace inward {

struct CloudLoad {
  CloudRead::Outcome outcome = CloudRead::Outcome::Error;
  std::optional<MainCloudFile> record;  // when Found
};

class CloudSaving : public Component {
public:
  // Initialises the store and signs in as the local profile; logs whether the store now reports
  // the player as signed in. True when it does.
  bool SignIn();
  bool SignedIn() const { return store && store->SignedIn(); }

  // Saves `value` under `key`, replacing what was there. A store error is logged and the routine
  // ends normally; `done` (when given) tells whether the store took it.
  Routine SaveCloudObjectData(std::string key, MainCloudFile value, bool* done = nullptr);
  // Loads `key` into `out`.
  Routine LoadCloudSpecificData(std::string key, CloudLoad& out);

  // The store in use (made from the settings on first use). Tests hand in their own.
  CloudStore& Store();
  void UseStore(std::unique_ptr<CloudStore> s) { store = std::move(s); }

private:
  bool Ready();
  std::unique_ptr<CloudStore> store;
};

}  // namespace inward
