/*
 * Checks how NoteParser turns play strings into pitches in hertz and durations in milliseconds,
 * with a sounding note followed by a rest of hz 0. Octave, length and tempo live in the parser, so
 * they carry over between parse calls.
 */
#include "frame/console/notes.h"

#include <gtest/gtest.h>

namespace qsopad::test {

TEST(Notes, OctaveThreeHoldsMiddleCAndConcertA) {
  EXPECT_NEAR(NoteParser::frequency(3, 0), 261.63, 0.01);
  EXPECT_NEAR(NoteParser::frequency(3, 9), 440.0, 1e-9);
  EXPECT_NEAR(NoteParser::frequency(4, 9), 880.0, 1e-9);
}

TEST(Notes, LengthTempoAndTheStoredSequence) {
  NoteParser p;
  // Tempo 120: a sixteenth lasts 125 ms, seven eighths of it sounding.
  auto notes = p.parse("L16 o4 X", "C D");
  // The second string is played where X stands, so C and D give a sound and a rest each.
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_NEAR(notes[0].hz, NoteParser::frequency(4, 0), 1e-9);
  EXPECT_EQ(notes[0].ms + notes[1].ms, 125);
  EXPECT_EQ(notes[1].hz, 0);
  EXPECT_NEAR(notes[2].hz, NoteParser::frequency(4, 2), 1e-9);
  EXPECT_EQ(p.length(), 16);
  EXPECT_EQ(p.octave(), 4);
}

TEST(Notes, FlatsCaseBlanksAndStateCarryOver) {
  NoteParser p;
  auto a = p.parse("t225 o1 l4 e-");
  ASSERT_FALSE(a.empty());
  // E is semitone 4 above C, so the flat makes it 3.
  EXPECT_NEAR(a[0].hz, NoteParser::frequency(1, 3), 1e-9);
  EXPECT_EQ(a[0].ms + a[1].ms, 267);  // 60000/225 rounded
  // The tempo stays for later sequences.
  auto b = p.parse("L4 C");
  EXPECT_EQ(b[0].ms + b[1].ms, 267);
  EXPECT_EQ(p.tempo(), 225);
  // C- falls into the octave below.
  auto c = p.parse("O2 C-");
  EXPECT_NEAR(c[0].hz, NoteParser::frequency(1, 11), 1e-9);
}

TEST(Notes, NonsenseDoesNotBreakTheParser) {
  NoteParser p;
  EXPECT_NO_THROW(p.parse("O99 L0 T1 ZZZ X X", "X"));
  // O99, L0 and T1 leave the settings at 4, 4 and 120.
  EXPECT_EQ(p.octave(), 4);
  EXPECT_EQ(p.length(), 4);
  EXPECT_EQ(p.tempo(), 120);
}

}  // namespace qsopad::test
