#pragma once
// DreamloBoards: the addresses of the two online leaderboards (one per mode) on the dreamlo
// service, from the settings "leaderboard.baseAddress", "leaderboard.timePublic",
// "leaderboard.timePrivate", "leaderboard.hitsPublic" and "leaderboard.hitsPrivate". The private
// codes write to a board: they are private settings and never reach the log. Anything that logs a
// leaderboard URL logs Printable(url).
//
//   http.Get(DreamloBoards::ReadUrl(true), this);            // base/lb/<public>/pipe
//   controller->UploadScoreInitiation(DreamloBoards::AddPrefix(true), Url::EscapeSegment(name), 120);
#include <string>
#include <string_view>

namespace inward {

class DreamloBoards {
public:
  // The base address without a trailing '/'; empty (logged) when the setting is missing.
  static std::string BaseAddress();
  // base + "/lb/" + public code + "/pipe". Empty (logged) when the base or the code is missing or
  // not of the code's form (24 lower-case hexadecimal characters).
  static std::string ReadUrl(bool timeMode);
  // base + "/lb/" + private code + "/add/": the name segment and "/" + score follow. Empty (logged,
  // without the value) when the base or the code is missing or not of its form (44 letters,
  // digits, '-' and '_').
  static std::string AddPrefix(bool timeMode);

  static bool IsPublicCode(std::string_view code);
  static bool IsPrivateCode(std::string_view code);

  // `text` as it may be logged: the segment after "/lb/" of an add request, and any occurrence of
  // either private code, become "***"; a login in the URL too (HttpClient::Printable).
  static std::string Printable(std::string_view text);
};

}  // namespace inward
