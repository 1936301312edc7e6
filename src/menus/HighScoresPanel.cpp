/*
 * Shows a mode's three best local scores, may send the best one, then replaces them with the
 * online leaderboard. LoadAndUploadHomeScores fills the home rows, hands the score to the game
 * controller and starts LoadingScoresOnline, which waits, fetches the board, splits it with
 * OnlineProcessFromPipe and fills the online rows; after a failed or empty answer the home rows
 * stay in view. Both share the status text: what the first leaves in it decides how the second
 * waits. The first takes its mode as an argument, the second reads WS::crrentMode, so the two must
 * agree before the call.
 */
#include "menus/HighScoresPanel.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "codec/text/Utf8.h"
#include "flow/NewMainControl.h"
#include "game/DreamloBoards.h"
#include "game/OptionValues.h"
#include "platform/core/Engine.h"
#include "platform/io/Debug.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/services/GameServices.h"
#include "state/Mzc.h"
#include "state/WS.h"
#include "toolkit/Quorvel_v012.h"

namespace inward {

namespace {

constexpr Vector3 titleHome{0, 85, 0}, panelHome{0, 38.7f, 0};
constexpr Vector3 titleBoard{0, 195.9f, 0}, panelBoard{0, 173.5f, 0};
constexpr Color uploadStatus{1, 1, 1, 0.14f}, connectingStatus{1, 1, 1, 0.298f};
constexpr float uploadFontSize = 10, connectingFontSize = 13;
constexpr std::size_t scoreLength = 10;  // characters of a score text shown: the board's are whole numbers

int Best(const MezclaPtr& lock) { return lock ? Mzc::ToInt(Mzc::ReceiveInt(lock)) : 0; }

// The first `count` code points of `text`, ill-formed bytes as U+FFFD, control characters as '?',
// and every '<' as the look-alike U+2039, so that a name cannot carry the text widget's tags (the
// tag parser trims spaces inside a tag: "< size=90>" still is one).
std::string Shown(std::string_view text, std::size_t count) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    const char32_t c = text::NextCodePoint(text, at);
    if (c < 0x20 || c == 0x7F) out += '?';
    else if (c == '<') text::AppendUtf8(out, 0x2039);
    else text::AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

// The linked controller, or else a search of the scene, inactive objects included. The result is
// not stored and can be null.
NewMainControl* HighScoresPanel::Controller() {
  if (NewMainControl* c = controller.Get()) return c;
  return Engine::Current().FindObjectOfType<NewMainControl>(true);
}

// Four digits are the least, not the most: 12345 stays "12345". The negation is done in long long
// because the lowest int has no positive counterpart in int.
std::string HighScoresPanel::D4(int score) {
  char buffer[16];
  // .NET's "D4" pads the digits and puts the sign in front: -5 is "-0005".
  if (score < 0) std::snprintf(buffer, sizeof buffer, "-%04lld", -static_cast<long long>(score));
  else std::snprintf(buffer, sizeof buffer, "%04d", score);
  return buffer;
}

// `limit` counts bytes of the input, not of the result, where one byte can take four characters.
// Doubling the backslash keeps a real one apart from the escapes written here.
std::string HighScoresPanel::Excerpt(std::string_view text, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  if (text.size() > limit) out += "...";
  return out;
}

void HighScoresPanel::LoadAndUploadHomeScores(bool value) {
  // A second opening while the first still loads would run two loads on the same rows.
  StopAllRoutines();
  if (UiText* status = loading.Get()) {
    status->color = uploadStatus;
    status->fontSize = uploadFontSize;
    status->text.clear();
  }
  const MezclaPtr* ranks[2][3] = {{&WS::m1HighScoreSt, &WS::m1HighScoreNd, &WS::m1HighScoreRd},
                                  {&WS::m2HighScoreSt, &WS::m2HighScoreNd, &WS::m2HighScoreRd}};
  const char* places[3] = {"01-", "02-", "03-"};
  for (int k = 0; k < 3; ++k) {
    InputTwoText* row = home[static_cast<std::size_t>(k)].Get();
    if (!row) continue;
    if (UiText* a = row->textA.Get()) a->text = mspace + places[k];
    if (UiText* b = row->textB.Get()) b->text = mspace + D4(Best(*ranks[value ? 0 : 1][k]));
  }

  // With uploading off for this mode the board is still loaded.
  if (!(value ? OptionValues::uploadTime : OptionValues::uploadHits)) {
    StartRoutine(LoadingScoresOnline());
    return;
  }
  if (GameServices::IsAuthenticatedOnline()) {
    const GameServices::Player& player = GameServices::Current().LocalPlayer();
    const int best = Best(*ranks[value ? 0 : 1][0]);
    // 101 is the lowest score sent; 100 gives "NOT UPLOADED".
    if (player.name.empty() || best < 101) {
      if (UiText* status = loading.Get()) status->text = "NOT UPLOADED";
    } else {
      // The id without its first four characters is appended, which tells apart players of one
      // name: "Ana" with id "abcd123" is sent as "Ana123". An id of four characters or fewer adds
      // nothing.
      const std::string name = player.name + (player.id.size() > 4 ? player.id.substr(4) : std::string());
      const std::string prefix = DreamloBoards::AddPrefix(value);
      NewMainControl* c = Controller();
      bool sent = false;
      if (prefix.empty()) {
        // Logged by AddPrefix; nothing to send to.
      } else if (!c) {
        Debug::LogError("LEADERBOARD: NO GAME CONTROLLER TO SEND THE SCORE FROM");
      } else {
        c->UploadScoreInitiation(prefix, Url::EscapeSegment(name), best);
        sent = true;
      }
      // A score that was not sent is not announced.
      if (sent && Quorvel_v012::Random(0, 100) > 55) {
        // The random draw only decides whether the word is shown; the score has been handed over
        // either way.
        if (UiText* status = loading.Get()) status->text = "UPLOAD";
      }
    }
  }
  // Started last, because the routine picks its wait by the status text set above.
  StartRoutine(LoadingScoresOnline());
}

// Runs over many frames. References are fetched again after each co_await, because a widget may be
// gone by then; no raw widget pointer may be kept across one.
Routine HighScoresPanel::LoadingScoresOnline() {
  // Blanked first: a short answer does not write the rows past its end, and they would keep the
  // last board's names.
  for (const Ref<InputTwoText>& r : online) {
    if (InputTwoText* row = r.Get()) {
      if (UiText* a = row->textA.Get()) a->text.clear();
      if (UiText* b = row->textB.Get()) b->text.clear();
    }
  }
  if (UiText* d = debug.Get()) d->text.clear();
  showingBoard = false;
  if (UiText* t = myScores.Get()) {
    t->gameObject->SetActive(true);
    t->transform->SetLocalPosition(titleHome);
  }
  if (GameObject* p = scoresPanel.Get()) {
    p->SetActive(true);
    p->transform.SetLocalPosition(panelHome);
  }

  // Read once, so that address and titles stay with one mode even if the shared value changes
  // during the waits.
  const bool timeMode = WS::crrentMode;
  if (UiText* t = myScores.Get()) t->text = timeMode ? "MODE TIME\nMY SCORES" : "MODE HITS\nMY SCORES";
  const std::string url = DreamloBoards::ReadUrl(timeMode);

  UiText* status = loading.Get();
  if (status && !status->text.empty()) {
    co_await WaitSeconds(statusWait);
    if (UiText* s = loading.Get()) s->text.clear();
    // The time the status was shown counts toward the wait. With waitingOnline 5 and statusWait 2
    // it is 2 + 3; with waitingOnline 1 the rest is 0 and the total is 2.
    co_await WaitSeconds(std::max(0.f, OptionValues::waitingOnline - statusWait));
  } else {
    co_await WaitSeconds(OptionValues::waitingOnline);
  }

  if (UiText* s = loading.Get()) {
    s->color = connectingStatus;
    s->fontSize = connectingFontSize;
    s->text = "CONNECTING";
  }
  HttpResponse answer;
  if (url.empty()) {
    answer.error = "no address for the board (see the settings)";
  } else {
    answer = co_await HttpClient::Current().Get(url, this);
  }

  if (!answer.ok) {
    Debug::Log("ERROR LOADING NETWORK: " + DreamloBoards::Printable(answer.error));
    if (UiText* s = loading.Get()) s->text.clear();
    co_return;
  }

  const std::vector<OnlinePlayerInformation> entries = OnlineProcessFromPipe(answer.body);
  if (entries.empty()) {
    Debug::Log("LEADERBOARD: NO ENTRIES IN AN ANSWER OF " + std::to_string(answer.body.size()) + " BYTES: \"" +
               Excerpt(answer.body) + "\"");
    if (UiText* s = loading.Get()) s->text = "NO SCORES";
    co_return;
  }

  if (UiText* s = loading.Get()) s->text.clear();
  // The home scores give way only now that there are entries to show; the start of the next load
  // brings them back.
  if (GameObject* p = scoresPanel.Get()) p->SetActive(false);
  if (UiText* t = myScores.Get()) t->transform->SetLocalPosition(titleBoard);
  if (GameObject* p = scoresPanel.Get()) p->transform.SetLocalPosition(panelBoard);
  if (UiText* t = myScores.Get())
    t->text = timeMode ? "MODE TIME\nLEADERBOARD\nSCORES" : "MODE HITS\nLEADERBOARD\nSCORES";
  int badRanks = 0;
  for (std::size_t i = 0; i < entries.size() && i < online.size(); ++i) {
    InputTwoText* row = online[i].Get();
    if (!row) continue;
    bool valid = true;
    // Called for its valid flag alone, since OnlineRowA works out the place itself. Bad ranks are
    // counted for a single warning after the loop.
    PlaceOf(entries[i].rank, i, &valid);
    badRanks += valid ? 0 : 1;
    if (UiText* a = row->textA.Get()) a->text = OnlineRowA(entries[i], i);
    if (UiText* b = row->textB.Get()) b->text = mspace + Shown(entries[i].score, scoreLength);
  }
  if (badRanks > 0)
    Debug::LogWarning("LEADERBOARD: " + std::to_string(badRanks) +
                      " POSITION(S) NOT A WHOLE NUMBER; THE ROW'S PLACE IN THE ANSWER IS SHOWN");
  showingBoard = true;
}

std::vector<OnlinePlayerInformation> HighScoresPanel::OnlineProcessFromPipe(std::string_view input) {
  // The pieces as views into the input: a 1,000-entry answer makes 6,001 of them.
  std::vector<std::string_view> pieces;
  pieces.reserve(input.size() / 8 + 2);
  std::size_t start = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '|' || input[i] == '\n') {
      pieces.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  }
  // What follows the last separator: empty when the answer ends in a newline, so two entries make
  // 13 pieces. Empty input still gives one piece.
  pieces.push_back(input.substr(start));

  std::vector<OnlinePlayerInformation> entries;
  const std::size_t p = pieces.size();
  // Also keeps the unsigned p - 7 below from wrapping.
  if (p < 7) return entries;
  entries.reserve(p / 6);
  // From the last complete entry back to the first: i = P - 7, P - 13, ... while i >= 0. The
  // unsigned walk stops before it would go below 0.
  for (std::size_t i = p - 7;; i -= 6) {
    // An entry is six pieces, of which the first, second and sixth are kept. 13 pieces give i = 6,
    // then 0; with 14 it is 7, then 1, and the extra piece in front is left out.
    OnlinePlayerInformation e;
    e.name = std::string(pieces[i]);
    e.score = std::string(pieces[i + 1]);
    e.rank = std::string(pieces[i + 5]);
    entries.push_back(std::move(e));
    if (i < 6) break;
  }
  // Back to the answer's order, which PlaceOf falls back on when a rank cannot be read.
  std::reverse(entries.begin(), entries.end());
  return entries;
}

// Ranks count from 0, places from 1: "0" gives 1. A rank that cannot be used gives the row's own
// place: "x" at index 2 gives 3.
int HighScoresPanel::PlaceOf(std::string_view rank, std::size_t index, bool* valid) {
  // The answer's own text: dreamlo writes a bare number, a hand-made or damaged board may not.
  while (!rank.empty() && (rank.front() == ' ' || rank.front() == '\t' || rank.front() == '\r')) rank.remove_prefix(1);
  while (!rank.empty() && (rank.back() == ' ' || rank.back() == '\t' || rank.back() == '\r')) rank.remove_suffix(1);
  long long n = -1;
  const auto [end, error] = std::from_chars(rank.data(), rank.data() + rank.size(), n);
  // The number must reach the end of the text, so "3x" is refused; one too large for long long
  // comes back as an error.
  const bool ok = !rank.empty() && error == std::errc() && end == rank.data() + rank.size() && n >= 0 && n <= 999999;
  if (valid) *valid = ok;
  return ok ? static_cast<int>(n) + 1 : static_cast<int>(std::min<std::size_t>(index, 999998)) + 1;
}

std::string HighScoresPanel::OnlineRowA(const OnlinePlayerInformation& entry, std::size_t index) const {
  char place[16];
  // At least two digits, like the home rows: rank 0 gives "01". PlaceOf never exceeds 1000000, so
  // the buffer is long enough.
  std::snprintf(place, sizeof place, "%02d", PlaceOf(entry.rank, index));
  return mspace + place + "-" + Shown(entry.name, nameLength);
}

void HighScoresPanel::InputTextColor(InputTwoText* input, Color colr) {
  if (!input) return;
  if (UiText* a = input->textA.Get()) a->color = colr;
  if (UiText* b = input->textB.Get()) b->color = colr;
}

// Colours both sets of rows, blank ones too, so the change from home scores to leaderboard needs
// no recolouring. The status text is left out; the loading code sets its colours.
void HighScoresPanel::Colour(Color c) {
  for (const Ref<InputTwoText>& r : home) InputTextColor(r.Get(), c);
  for (const Ref<InputTwoText>& r : online) InputTextColor(r.Get(), c);
  if (UiText* t = myScores.Get()) t->color = c;
}

void HighScoresPanel::UpdateBackgroundColorsTime() {
  Colour(modeTimeColor);
  if (UiImage* bg = panelScorebg.Get()) {
    bg->material = modeTimeBg;
    bg->color = {0.019f, 0, 0, 1};
  }
}

void HighScoresPanel::UpdateBackgroundColorsHits() {
  Colour(modeHitsColor);
  if (UiImage* bg = panelScorebg.Get()) {
    bg->material = modeHitsBg;
    bg->color = {0, 0.027f, 0, 1};
  }
}

void HighScoresPanel::ColorForMode(bool timeMode) {
  if (timeMode) UpdateBackgroundColorsTime();
  else UpdateBackgroundColorsHits();
}

}  // namespace inward
