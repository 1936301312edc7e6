/*
 * Signs in to the cloud store on demand and moves one record at a time as JSON text. Both routines
 * pass through Ready first, which creates the store if need be and signs in when it is not signed
 * in yet. Failures are logged and reach the caller through the done flag or the CloudLoad outcome.
 */
#include "online/CloudSaving.h"

#include "platform/io/Debug.h"
#include "platform/services/GameServices.h"

namespace inward {

CloudStore& CloudSaving::Store() {
  if (!store) store = CloudStore::FromSettings();
  return *store;
}

bool CloudSaving::SignIn() {
  CloudStore& s = Store();
  if (s.Initialize()) s.SignInAnonymously(GameServices::Current().LocalPlayer().id);
  Debug::Log(std::string("CLOUD: SIGNED IN: ") + (s.SignedIn() ? "true" : "false") + " (" + s.Describe() + ")");
  return s.SignedIn();
}

bool CloudSaving::Ready() { return SignedIn() || SignIn(); }

Routine CloudSaving::SaveCloudObjectData(std::string key, MainCloudFile value, bool* done) {
  if (done) *done = false;
  if (!Ready()) {
    Debug::LogError("CLOUD: NOT SIGNED IN; NOTHING SAVED");
    co_return;
  }
  const CloudWrite w = co_await Store().ForceWrite(key, value.ToJson(), this);
  if (!w.ok) {
    Debug::LogError("CLOUD: SAVING FAILED: " + w.error);
    co_return;
  }
  if (done) *done = true;
}

Routine CloudSaving::LoadCloudSpecificData(std::string key, CloudLoad& out) {
  // A fresh CloudLoad stands at Error with no record, so the early returns below report an error
  // without setting it. A refused document therefore also reads as Error, not as Absent.
  out = {};
  if (!Ready()) {
    Debug::LogError("CLOUD: NOT SIGNED IN; NOTHING LOADED");
    co_return;
  }
  CloudRead r = co_await Store().Read(key, this);
  switch (r.outcome) {
    case CloudRead::Outcome::Absent:
      Debug::Log("There is no such key as " + key + "!");
      out.outcome = CloudRead::Outcome::Absent;
      co_return;
    case CloudRead::Outcome::Error:
      Debug::LogError("CLOUD: LOADING FAILED: " + r.error);
      co_return;
    case CloudRead::Outcome::Found: break;
  }
  std::string why;
  out.record = MainCloudFile::FromJson(r.json, &why);
  if (!out.record) {
    Debug::LogError("CLOUD: THE CLOUD COPY IS REFUSED (" + why + "); NOTHING IS LOADED");
    co_return;
  }
  out.outcome = CloudRead::Outcome::Found;
}

}  // namespace inward
