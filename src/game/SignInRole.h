#pragma once
// SignInRole: what the options ask of the platform sign-in (GooglePlayGamesInitialize, found in the
// scene by this role, inactive objects included): start its sign-in routine, each time the panel
// opens. The routine runs on the sign-in component, whole, also when a sign-in has already
// succeeded; a second start while one runs starts a second routine beside it.
namespace inward {

class SignInRole {
public:
  virtual void StartSignIn() = 0;

protected:
  ~SignInRole() = default;
};

}  // namespace inward
