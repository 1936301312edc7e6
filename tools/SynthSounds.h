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
      {"hit", "ball meets a brick that survives: a bright short tick"},
      {"break", "a brick breaks: noisy crack with a falling tone"},
      {"launch", "a ball leaves the launcher: quick rising chirp"},
      {"click", "menu button: tiny soft click"},
      {"gameover", "game over: three falling notes and a low held one"},
      {"levelup", "block cleared: rising major arpeggio"},
      {"explode", "explosive brick: low rumble and noise burst"},
      {"gravity", "gravity brick: wobbling downward sweep"},
      {"token", "token or coin: two-note chime"},
      {"alert", "counter alert: two short beeps"},
  };
  return cues;
}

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

// Peak to `peak`, with short fades at both ends so nothing clicks.
inline std::vector<float> Finish(std::vector<double> s, double peak = 0.7) {
  double top = 0;
  for (double v : s) top = std::max(top, std::fabs(v));
  const double k = top > 0 ? peak / top : 0;
  const int fadeIn = Frames(0.001), fadeOut = Frames(0.004);
  const int n = static_cast<int>(s.size());
  std::vector<float> out(s.size());
  for (int i = 0; i < n; ++i) {
    double g = k;
    if (i < fadeIn) g *= static_cast<double>(i) / fadeIn;
    if (i >= n - fadeOut) g *= static_cast<double>(n - 1 - i) / fadeOut;
    out[static_cast<std::size_t>(i)] = static_cast<float>(s[static_cast<std::size_t>(i)] * g);
  }
  return out;
}

}  // namespace detail

// The cue's samples (-1..1, mono, at `rate`); empty for an unknown name.
inline std::vector<float> Render(std::string_view name) {
  using namespace detail;
  std::vector<double> s;
  if (name == "hit") {
    s.resize(static_cast<std::size_t>(Frames(0.07)));
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      s[i] = Env(t, 0.001, 0.014) * (std::sin(2 * pi * 1320 * t) + 0.35 * std::sin(2 * pi * 2640 * t));
    }
  } else if (name == "break") {
    Noise noise(0xB4EAu);
    s.resize(static_cast<std::size_t>(Frames(0.22)));
    double low = 0, phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double cutoff = 0.05 + 0.5 * std::exp(-t / 0.03);  // one-pole coefficient: darker as it fades
      low += cutoff * (noise.Next() - low);
      phase += (660.0 * std::exp(-t / 0.08) + 180.0) / rate;
      s[i] = Env(t, 0.001, 0.05) * (0.9 * low + 0.5 * SoftSquare(phase));
    }
  } else if (name == "launch") {
    s.resize(static_cast<std::size_t>(Frames(0.12)));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      phase += (300.0 + 600.0 * t / 0.12) / rate;
      s[i] = Env(t, 0.006, 0.045) * std::sin(2 * pi * phase);
    }
  } else if (name == "click") {
    Noise noise(0xC11Cu);
    s.resize(static_cast<std::size_t>(Frames(0.035)));
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      s[i] = Env(t, 0.0005, 0.006) * (std::sin(2 * pi * 2000 * t) + 0.25 * noise.Next());
    }
  } else if (name == "gameover") {
    Note(s, 0.00, 0.30, 392.00, 0.12, 0.25, true);   // G4
    Note(s, 0.28, 0.30, 311.13, 0.12, 0.25, true);   // E flat 4
    Note(s, 0.56, 0.30, 261.63, 0.12, 0.25, true);   // C4
    Note(s, 0.84, 0.60, 130.81, 0.25, 0.35, true);   // C3, held
  } else if (name == "levelup") {
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};  // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k) Note(s, 0.1 * k, k == 3 ? 0.5 : 0.2, notes[k], k == 3 ? 0.16 : 0.07, 0.2, false);
  } else if (name == "explode") {
    Noise noise(0xE8B1u);
    s.resize(static_cast<std::size_t>(Frames(0.5)));
    double low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      low += 0.08 * (noise.Next() - low);
      const double rumble = std::sin(2 * pi * (70.0 - 30.0 * t) * t);
      s[i] = Env(t, 0.002, 0.12) * (1.6 * low + 0.6 * rumble);
    }
  } else if (name == "gravity") {
    s.resize(static_cast<std::size_t>(Frames(0.4)));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double f = (320.0 - 380.0 * t) * (1.0 + 0.06 * std::sin(2 * pi * 12 * t));
      phase += f / rate;
      s[i] = Env(t, 0.01, 0.15) * Tri(phase);
    }
  } else if (name == "token") {
    Note(s, 0.00, 0.12, 1318.51, 0.05, 0.15, false);  // E6
    Note(s, 0.08, 0.22, 1760.00, 0.08, 0.15, false);  // A6
  } else if (name == "alert") {
    s.resize(static_cast<std::size_t>(Frames(0.25)));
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
  std::vector<std::uint8_t> b;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(frequency));
  u32(static_cast<std::uint32_t>(frequency) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  for (std::int16_t v : pcm) u16(static_cast<std::uint16_t>(v));
  return b;
}

}  // namespace inward::synth
