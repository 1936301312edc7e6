#pragma once
// The game's sound effects, synthesised. Each cue is a short recipe of oscillators, noise and
// envelopes rendered at 44.1 kHz mono and stored as 16-bit WAV in assets/sounds/ (run
// tools/synth-sounds). Everything is computed from fixed numbers and a seeded noise generator, so
// the files come out the same every time; a test renders them again and compares.
// Self-contained (standard library only) so the tool builds without the game.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace inward::synth {

inline constexpr int rate = 44100;
inline constexpr double pi = 3.14159265358979323846;

struct Cue {
  const char* name;         // file name without ".wav"
  const char* description;
};

inline const std::vector<Cue>& Cues() {
  static const std::vector<Cue> cues = {
      {"hit", "ball meets a brick that survives: a soft, very short wooden tock"},
      {"break", "a brick breaks: noisy crack with a falling tone"},
      {"launch", "a turn's first ball leaves the launcher: quick soft rising chirp"},
      {"turn_end", "every ball is back: a low two-note settle"},
      {"click", "menu button: tiny bright click"},
      {"click_back", "back or close button: a lower, duller click"},
      {"start", "a game starts loading: rising sweep that opens into a chord"},
      {"swipe", "mode panel swiped: airy noise whoosh"},
      {"upgrade", "a ball upgrade is earned: quick rising sparkle"},
      {"levelup", "block cleared: rising major arpeggio, the top note held"},
      {"cleared_line", "a line of the level-cleared panel: small bell blip"},
      {"score_line", "a line of the game-over panel: mellow marimba note"},
      {"count_up", "the game-over score counting up: a loop of four soft ticks"},
      {"final_score", "the score has counted up: warm major chord"},
      {"explode", "explosive brick: low rumble and noise burst"},
      {"gravity", "gravity brick: wobbling downward sweep"},
      {"token", "token or coin: two-note chime"},
      {"alert", "counter alert: two short beeps"},
  };
  return cues;
}

// Levels every clip is brought to: its peak at -1 dBFS, unless that makes its loudest 50 ms louder
// than -9 dBFS RMS; then that loudness decides, so long tones do not drown short ticks.
inline constexpr double peakLevel = 0.891250938;      // 10^(-1/20)
inline constexpr double loudnessLevel = 0.354813389;  // 10^(-9/20)
inline constexpr double loudnessWindow = 0.05;        // seconds

namespace detail {

// xorshift32: fixed sequence for a seed on every platform.
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
  double Next() {  // -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

inline int Frames(double seconds) { return static_cast<int>(std::lround(seconds * rate)); }

// Linear attack, then exponential decay with time constant `tau`.
inline double Env(double t, double attack, double tau) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

inline double Tri(double phase) {  // phase in cycles
  const double p = phase - std::floor(phase);
  return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// A soft square: the first three odd harmonics.
inline double SoftSquare(double phase) {
  const double w = 2 * pi * phase;
  return std::sin(w) + std::sin(3 * w) / 3 + std::sin(5 * w) / 5;
}

// A note of `seconds` at `freq` with harmonics `h2` (octave) and a decay, added into `out` at `start`.
inline void Note(std::vector<double>& out, double start, double seconds, double freq, double tau, double h2, bool triangle) {
  const int first = Frames(start);
  const int n = Frames(seconds);
  if (out.size() < static_cast<std::size_t>(first + n)) out.resize(static_cast<std::size_t>(first + n), 0.0);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double phase = freq * t;
    const double tone = triangle ? Tri(phase) : std::sin(2 * pi * phase);
    out[static_cast<std::size_t>(first + i)] += Env(t, 0.004, tau) * (tone + h2 * std::sin(4 * pi * phase));
  }
}

// A struck partial: sine at `freq` with attack and exponential decay, added into `out` at `start`.
inline void Partial(std::vector<double>& out, double start, double seconds, double freq, double amp, double attack, double tau) {
  const int first = Frames(start);
  const int n = Frames(seconds);
  if (out.size() < static_cast<std::size_t>(first + n)) out.resize(static_cast<std::size_t>(first + n), 0.0);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    out[static_cast<std::size_t>(first + i)] += amp * Env(t, attack, tau) * std::sin(2 * pi * freq * t);
  }
}

// RMS of the loudest `loudnessWindow` of `s` (the whole of a shorter clip).
template <class Sample>
double LoudestRms(const std::vector<Sample>& s) {
  const std::size_t win = std::min(s.size(), static_cast<std::size_t>(Frames(loudnessWindow)));
  if (win == 0) return 0;
  double acc = 0, best = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    acc += static_cast<double>(s[i]) * s[i];
    if (i >= win) acc -= static_cast<double>(s[i - win]) * s[i - win];
    if (i + 1 >= win) best = std::max(best, acc);
  }
  return std::sqrt(std::max(best, 0.0) / static_cast<double>(win));
}

// Raised-cosine fades at both ends (3 ms in, 6 ms out), so the first and last samples are silent
// and nothing clicks when a clip starts, stops or loops; then the level (see `peakLevel`).
inline std::vector<float> Finish(std::vector<double> s) {
  const int n = static_cast<int>(s.size());
  const int fadeIn = std::min(Frames(0.003), n / 2), fadeOut = std::min(Frames(0.006), n / 2);
  for (int i = 0; i < n; ++i) {
    double g = 1;
    if (i < fadeIn) g *= 0.5 - 0.5 * std::cos(pi * i / fadeIn);
    if (i >= n - fadeOut) g *= 0.5 - 0.5 * std::cos(pi * (n - 1 - i) / fadeOut);
    s[static_cast<std::size_t>(i)] *= g;
  }
  double top = 0;
  for (double v : s) top = std::max(top, std::fabs(v));
  const double loud = LoudestRms(s);
  const double k = top > 0 ? std::min(peakLevel / top, loudnessLevel / loud) : 0;
  std::vector<float> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<float>(s[i] * k);
  return out;
}

}  // namespace detail

// The cue's samples (-1..1, mono, at `rate`); empty for an unknown name.
inline std::vector<float> Render(std::string_view name) {
  using namespace detail;
  std::vector<double> s;
  auto sized = [&](double seconds) { s.assign(static_cast<std::size_t>(Frames(seconds)), 0.0); };
  auto at = [](std::size_t i) { return static_cast<double>(i) / rate; };
  if (name == "hit") {
    // Plays hundreds of times a turn: short, round, no noise. A wood-like pair of partials.
    sized(0.045);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      s[i] = Env(t, 0.0015, 0.013) * (std::sin(2 * pi * 1046.5 * t) + 0.3 * std::sin(2 * pi * 2890 * t) * std::exp(-t / 0.004));
    }
  } else if (name == "break") {
    Noise noise(0xB4EAu);
    sized(0.2);
    double low = 0, phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      const double cutoff = 0.05 + 0.5 * std::exp(-t / 0.03);  // one-pole coefficient: darker as it fades
      low += cutoff * (noise.Next() - low);
      phase += (660.0 * std::exp(-t / 0.08) + 180.0) / rate;
      s[i] = Env(t, 0.001, 0.07) * (0.9 * low + 0.5 * SoftSquare(phase));
    }
  } else if (name == "launch") {
    sized(0.09);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      phase += (420.0 + 520.0 * t / 0.09) / rate;
      s[i] = Env(t, 0.006, 0.03) * std::sin(2 * pi * phase);
    }
  } else if (name == "turn_end") {
    Note(s, 0.00, 0.16, 587.33, 0.06, 0.15, true);  // D5
    Note(s, 0.09, 0.24, 392.00, 0.08, 0.15, true);  // G4
  } else if (name == "click") {
    Noise noise(0xC11Cu);
    sized(0.03);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      s[i] = Env(t, 0.0005, 0.010) * (std::sin(2 * pi * 2000 * t) + 0.2 * noise.Next());
    }
  } else if (name == "click_back") {
    Noise noise(0xBACCu);
    sized(0.035);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      phase += (1400.0 - 5000.0 * t) / rate;
      s[i] = Env(t, 0.0005, 0.012) * (std::sin(2 * pi * phase) + 0.15 * noise.Next());
    }
  } else if (name == "start") {
    sized(0.55);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      const double sweep = std::min(t / 0.18, 1.0);
      phase += (260.0 + 263.25 * sweep * sweep) / rate;  // up to C5, then held
      const double rise = t < 0.18 ? 0.6 + 0.4 * t / 0.18 : std::exp(-(t - 0.18) / 0.16);
      s[i] = 0.6 * rise * Tri(phase);
    }
    Note(s, 0.16, 0.39, 659.25, 0.18, 0.1, false);  // E5
    Note(s, 0.16, 0.39, 783.99, 0.18, 0.1, false);  // G5
    Note(s, 0.16, 0.39, 1046.5, 0.16, 0.0, false);  // C6
  } else if (name == "swipe") {
    Noise noise(0x5A1Eu);
    sized(0.22);
    double low = 0, band = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      const double c = 0.03 + 0.2 * std::sin(pi * t / 0.22);  // brighter in the middle of the sweep
      low += c * (noise.Next() - low);
      band += 0.08 * (low - band);  // taken away: the rumble below the whoosh
      const double shape = std::sin(pi * t / 0.22);
      s[i] = shape * shape * (low - band);
    }
  } else if (name == "upgrade") {
    const double notes[] = {1046.5, 1318.51, 1567.98};  // C6 E6 G6
    for (int k = 0; k < 3; ++k) Note(s, 0.055 * k, k == 2 ? 0.25 : 0.1, notes[k], k == 2 ? 0.08 : 0.04, 0.12, true);
  } else if (name == "levelup") {
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};  // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k) Note(s, 0.1 * k, k == 3 ? 0.5 : 0.2, notes[k], k == 3 ? 0.16 : 0.07, 0.2, false);
  } else if (name == "cleared_line") {
    Partial(s, 0, 0.22, 1318.51, 1.0, 0.002, 0.06);  // E6 with bell partials
    Partial(s, 0, 0.22, 2637.02, 0.35, 0.002, 0.04);
    Partial(s, 0, 0.22, 3955.5, 0.15, 0.002, 0.025);
  } else if (name == "score_line") {
    Partial(s, 0, 0.3, 440.0, 1.0, 0.002, 0.08);  // A4, marimba-like: fundamental and a fast fourth
    Partial(s, 0, 0.3, 1760.0, 0.3, 0.001, 0.015);
    Partial(s, 0, 0.3, 880.0, 0.15, 0.002, 0.05);
  } else if (name == "count_up") {
    // Looped while the score counts: every tick dies out inside its 0.1 s, so the seam is silent.
    const double ticks[] = {1760.0, 1975.53, 2093.0, 1975.53};  // A6 B6 C7 B6
    sized(0.4);
    for (int k = 0; k < 4; ++k) Partial(s, 0.1 * k, 0.08, ticks[k], 1.0, 0.001, 0.02);
  } else if (name == "final_score") {
    Note(s, 0.0, 0.9, 261.63, 0.3, 0.2, true);    // C4
    Note(s, 0.0, 0.9, 523.25, 0.28, 0.1, false);  // C5
    Note(s, 0.02, 0.88, 659.25, 0.25, 0.1, false);  // E5
    Note(s, 0.04, 0.86, 783.99, 0.22, 0.1, false);  // G5
  } else if (name == "explode") {
    Noise noise(0xE8B1u);
    sized(0.5);
    double low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      low += 0.08 * (noise.Next() - low);
      const double rumble = std::sin(2 * pi * (70.0 - 30.0 * t) * t);
      s[i] = Env(t, 0.002, 0.12) * (1.6 * low + 0.6 * rumble);
    }
  } else if (name == "gravity") {
    sized(0.4);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      const double f = (320.0 - 380.0 * t) * (1.0 + 0.06 * std::sin(2 * pi * 12 * t));
      phase += f / rate;
      s[i] = Env(t, 0.01, 0.15) * Tri(phase);
    }
  } else if (name == "token") {
    Note(s, 0.00, 0.12, 1318.51, 0.05, 0.15, false);  // E6
    Note(s, 0.08, 0.22, 1760.00, 0.08, 0.15, false);  // A6
  } else if (name == "alert") {
    sized(0.25);
    for (int beep = 0; beep < 2; ++beep) {
      const int first = Frames(0.13 * beep), n = Frames(0.09), fade = Frames(0.006);
      for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double tail = i >= n - fade ? static_cast<double>(n - 1 - i) / fade : 1.0;
        s[static_cast<std::size_t>(first + i)] += tail * Env(t, 0.003, 0.05) * SoftSquare(880 * t);
      }
    }
  } else {
    return {};
  }
  return Finish(std::move(s));
}

inline std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.0));
  }
  return pcm;
}

// A canonical 44-byte-header RIFF/WAVE file: PCM, 16-bit, mono.
inline std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm, int frequency = rate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  // Sized once and filled by index: growing the vector four bytes at a time through insert() made
  // GCC 12 report a false -Wstringop-overflow at -O2 in every file that included this header.
  std::vector<std::uint8_t> b(44 + static_cast<std::size_t>(dataBytes));
  std::size_t at = 0;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at++] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  auto tag = [&](const char (&t)[5]) {
    for (int i = 0; i < 4; ++i) b[at++] = static_cast<std::uint8_t>(t[i]);
  };
  tag("RIFF");
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(static_cast<std::uint32_t>(frequency), 4);
  put(static_cast<std::uint32_t>(frequency) * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (std::int16_t v : pcm) put(static_cast<std::uint16_t>(v), 2);
  return b;
}

}  // namespace inward::synth
