// The transceiver, as a new contact asks it for its frequency and mode. One
// implementation speaks to Hamlib's rigctld; the tests use a fake.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qsopad {

// The highest frequency a rig may report: rounded to MHz it still fits the
// contact's seven characters (9999999 MHz).
inline constexpr int64_t kHighestRigHz = 9'999'999'499'999;

class Rig {
 public:
  virtual ~Rig() = default;

  // Each question is answered within a short time or not at all; nothing
  // means the rig could not be read, and `fault()` then says why.

  // The frequency in Hz, 1 to kHighestRigHz.
  virtual std::optional<int64_t> frequencyHz() = 0;
  // The rig's own name of its mode as Hamlib spells it: "USB", "CWR",
  // "PKTUSB", "D-STAR", ...
  virtual std::optional<std::string> mode() = 0;
  // Why the last question got nothing, for the operator: upper case, a line
  // of the bottom window at most.
  virtual std::string fault() const = 0;
};

}  // namespace qsopad
