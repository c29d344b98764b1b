/*
 * Reads one line typed at a given place on the screen.
 */
#include "loga/field_input.h"

namespace qsopad {

std::string typedLine(Program& p, int row, int col) {
  p.con.locate(row, col);
  p.colors(20, 7);
  return upper(p.con.lineInput());
}

}  // namespace qsopad
