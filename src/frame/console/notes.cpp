/*
 * Reads a note text one command at a time and appends tones and rests, with their lengths in
 * milliseconds, to a list. Letters for octave, length, tempo and style change the parser's
 * members, which later notes use and which stay set for the next call to parse. Notes and rests go
 * through emit, which turns tempo, length and dots into time. Characters that are no command are
 * skipped, and a setting out of range leaves the old one in force.
 */
#include "frame/console/notes.h"

#include <cctype>
#include <cmath>

#include "base/ascii.h"

namespace qsopad {

double NoteParser::frequency(int octave, int semitone) {
  const int n = octave * 12 + semitone;  // 0 = C of octave 0
  // Semitone 36, C of octave 3, is the reference; A of that octave is 45, nine semitones up, which
  // gives 440 Hz.
  return 261.6255653005986 * std::pow(2.0, (n - 36) / 12.0);
}

std::vector<Note> NoteParser::parse(std::string_view text, std::string_view sub) {
  std::vector<Note> out;
  parseInto(text, sub, out, 0);
  return out;
}

// At tempo 120 a quarter note lasts 240000 / (120 * 4) = 500 ms, and one dot makes it 750. In the
// normal style 500 ms splits into 437 of tone and 63 of silence, so the total keeps the beat
// whatever the style.
void NoteParser::emit(std::vector<Note>& out, double hz, int length, int dots) const {
  double ms = 240000.0 / (tempo_ * length);  // a whole note is four quarter beats
  double extra = ms;
  for (int i = 0; i < dots; ++i) { extra /= 2; ms += extra; }
  const int total = static_cast<int>(std::lround(ms));
  if (hz <= 0) {
    out.push_back({0, total});
    return;
  }
  const int sound = total * style_ / 8;
  out.push_back({hz, sound});
  if (total - sound > 0) out.push_back({0, total - sound});
}

void NoteParser::parseInto(std::string_view text, std::string_view sub, std::vector<Note>& out,
                           int depth) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == ';' || text[i] == '\t')) ++i;
  };
  auto number = [&](int fallback) {
    skipBlanks();
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return fallback;
    long v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      // Capped at each digit, so a long run of digits cannot overflow; all of them are still
      // consumed.
      v = std::min(v * 10 + (text[i] - '0'), 100000L);
      ++i;
    }
    return static_cast<int>(v);
  };
  auto dots = [&] {
    int d = 0;
    skipBlanks();
    while (i < text.size() && text[i] == '.') { ++d; ++i; skipBlanks(); }
    return d;
  };
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

  while (i < text.size()) {
    const char c = upperChar(text[i]);
    ++i;
    if (c >= 'A' && c <= 'G') {
      int semitone = kSemitone[c - 'A'];
      skipBlanks();
      if (i < text.size() && (text[i] == '#' || text[i] == '+')) { ++semitone; ++i; }
      else if (i < text.size() && text[i] == '-') { --semitone; ++i; }
      int len = number(length_);
      if (len < 1 || len > 64) len = length_;
      int oct = octave_;
      // C- in octave 4 becomes -1, then 11 in octave 3; B+ in octave 4 becomes 12, then 0 in
      // octave 5.
      if (semitone < 0) { semitone += 12; --oct; }
      if (semitone > 11) { semitone -= 12; ++oct; }
      emit(out, frequency(oct, semitone), len, dots());
    } else if (c == 'O') {
      int o = number(octave_);
      if (o >= 0 && o <= 6) octave_ = o;
    } else if (c == 'L') {
      int l = number(length_);
      if (l >= 1 && l <= 64) length_ = l;
    } else if (c == 'T') {
      int t = number(tempo_);
      if (t >= 32 && t <= 255) tempo_ = t;
    } else if (c == 'P' || c == 'R') {
      int l = number(length_);
      if (l < 1 || l > 64) l = length_;
      emit(out, 0, l, dots());
    } else if (c == 'N') {
      int n = number(0);
      // N counts semitones from 1 at C of octave 0, so N46 is 440 Hz; 0 is a rest, and a number
      // above 84 plays nothing.
      if (n == 0) emit(out, 0, length_, dots());
      else if (n <= 84) emit(out, frequency(0, n - 1), length_, dots());
    } else if (c == '>') {
      if (octave_ < 6) ++octave_;
    } else if (c == '<') {
      if (octave_ > 0) --octave_;
    } else if (c == 'M') {
      skipBlanks();
      if (i < text.size()) {
        const char m = upperChar(text[i]);
        // The letter after M is consumed even when it names no style, so the L of "ML" is not read
        // as a length command.
        ++i;
        if (m == 'N') style_ = 7;
        else if (m == 'L') style_ = 8;
        else if (m == 'S') style_ = 6;
      }
    } else if (c == 'X') {
      // The stored sequence stands in for X; it cannot name itself again.
      if (depth == 0) parseInto(sub, {}, out, depth + 1);
    }
  }
}

}  // namespace qsopad
