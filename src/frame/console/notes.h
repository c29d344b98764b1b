// The note language of the speaker: texts such as "L16 o4 C D E" turned into
// tones. Octave, length and tempo carry over from one sequence to the next.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qsopad {

struct Note {
  double hz = 0;  // 0 is a rest
  int ms = 0;
  bool operator==(const Note&) const = default;
};

class NoteParser {
 public:
  // Parses one sequence; "X" in it plays `sub` at that place.
  std::vector<Note> parse(std::string_view text, std::string_view sub = {});

  int tempo() const { return tempo_; }
  int length() const { return length_; }
  int octave() const { return octave_; }

  // Frequency of a semitone (0 = C) in an octave; octave 3 begins at middle C.
  static double frequency(int octave, int semitone);

 private:
  void parseInto(std::string_view text, std::string_view sub, std::vector<Note>& out, int depth);
  void emit(std::vector<Note>& out, double hz, int length, int dots) const;

  int tempo_ = 120;
  int length_ = 4;
  int octave_ = 4;
  int style_ = 7;  // eighths of a note that sound: 8 legato, 7 normal (the default), 6 staccato
};

}  // namespace qsopad
