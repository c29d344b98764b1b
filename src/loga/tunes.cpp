/*
 * Plays the tune that belongs to an event, or nothing unless `SoundEffects` begins with a capital
 * 'Y'.
 */
#include "loga/tunes.h"

namespace qsopad {

void playTune(Program& p, Tune tune) {
  if (p.station.SoundEffects[0] != 'Y') return;
  switch (tune) {
    case Tune::Entered:
      p.con.play("L16 o4 X", "C D E G E G");
      break;
    case Tune::Error:
      // The same two notes twice, first in octave 2, then in octave 4.
      p.con.play("L16 o2 X", "EC");
      p.con.play("L16 o4 X", "EC");
      break;
    case Tune::Edited:
      p.con.play("L7 o5 X", "G C");
      break;
    case Tune::Deleted:
      p.con.play("T225 O1 L4 E- L4 E- L14 E- L4 E-");
      p.con.play("O1 L4 G- O1 L14 F L6 F L14 E- L6 E- L8 D E-");
      break;
  }
}

}  // namespace qsopad
