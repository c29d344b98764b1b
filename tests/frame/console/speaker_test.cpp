/*
 * Checks the samples synthesized for a tone and a rest by counting sign changes, with no sound
 * device involved.
 */
#include <gtest/gtest.h>

#include "frame/console/devices/alsa_speaker.h"

namespace qsopad::test {

TEST(Speaker, SquareWaveOfTheNoteAndSilentRests) {
  const int rate = 44100;
  const auto samples = AlsaSpeaker::synthesize({{440.0, 100}, {0, 50}}, rate);
  // 150 ms gives 6615 samples, the first 4410 of them the tone.
  ASSERT_EQ(samples.size(), static_cast<size_t>(rate * 150 / 1000));
  // 440 Hz over 0.1 s: 44 full periods, two sign changes each.
  int changes = 0;
  for (size_t i = 1; i < static_cast<size_t>(rate / 10); ++i) changes += (samples[i] > 0) != (samples[i - 1] > 0);
  EXPECT_NEAR(changes, 88, 1);
  for (size_t i = rate / 10; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0);
}

}  // namespace qsopad::test
