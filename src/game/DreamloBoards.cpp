/*
 * Builds the read and add addresses of the two leaderboards from the settings and masks codes in
 * text bound for the log. ReadUrl and AddPrefix check the code's form before asking for the base
 * address, so a call logs at most one error. An empty result means no request can be made. Nothing
 * is cached: the settings are looked up again for each address built.
 */
#include "game/DreamloBoards.h"

#include <cctype>

#include "platform/io/Debug.h"
#include "platform/io/Settings.h"
#include "platform/net/HttpClient.h"

namespace inward {

namespace {

const char* Mode(bool timeMode) { return timeMode ? "time" : "hits"; }

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // An empty `what` matches at every position, so the loop below would never end.
  if (what.empty()) return;
  // The search resumes after the inserted text, so a replacement that itself contains `what` is
  // not matched again.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

std::string DreamloBoards::BaseAddress() {
  // All trailing slashes go, because callers append "/lb/"; a value made only of slashes ends up
  // empty and is logged as missing.
  std::string base = Settings::GetString("leaderboard.baseAddress");
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) Debug::LogError("LEADERBOARD: NO leaderboard.baseAddress SETTING; THE BOARDS ARE NOT REACHED");
  return base;
}

bool DreamloBoards::IsPublicCode(std::string_view code) {
  if (code.size() != 24) return false;
  for (char c : code)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool DreamloBoards::IsPrivateCode(std::string_view code) {
  if (code.size() != 44) return false;
  // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
  for (char c : code)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

std::string DreamloBoards::ReadUrl(bool timeMode) {
  const std::string key = std::string("leaderboard.") + Mode(timeMode) + "Public";
  const std::string code = Settings::GetString(key);
  if (!IsPublicCode(code)) {
    Debug::LogError("LEADERBOARD: " + key + " IS NOT 24 LOWER-CASE HEXADECIMAL CHARACTERS; THE BOARD IS NOT READ");
    return {};
  }
  const std::string base = BaseAddress();
  return base.empty() ? std::string() : base + "/lb/" + code + "/pipe";
}

std::string DreamloBoards::AddPrefix(bool timeMode) {
  const std::string key = std::string("leaderboard.") + Mode(timeMode) + "Private";
  const std::string code = Settings::GetString(key);
  if (!IsPrivateCode(code)) {
    // The value itself is never logged, not even a wrong one: it may be a real code mistyped.
    Debug::LogError("LEADERBOARD: " + key + " IS NOT 44 LETTERS, DIGITS, - OR _; NO SCORE IS SENT");
    return {};
  }
  const std::string base = BaseAddress();
  return base.empty() ? std::string() : base + "/lb/" + code + "/add/";
}

std::string DreamloBoards::Printable(std::string_view text) {
  std::string out(text);
  // The add path's code, whatever it is (also one that is not in the settings any more).
  for (std::size_t at = out.find("/lb/"); at != std::string::npos; at = out.find("/lb/", at + 4)) {
    const std::size_t start = at + 4;
    const std::size_t end = out.find('/', start);
    if (end == std::string::npos) break;
    if (out.compare(end, 5, "/add/") == 0 || out.compare(end, 4, "/add") == 0) out.replace(start, end - start, "***");
  }
  // This second pass catches a configured private code that stands outside an add path.
  for (const char* key : {"leaderboard.timePrivate", "leaderboard.hitsPrivate"}) {
    const std::string code = Settings::GetString(key);
    if (code.size() >= 8) ReplaceAll(out, code, "***");  // a short value would mask ordinary text
  }
  return HttpClient::Printable(out);
}

}  // namespace inward
