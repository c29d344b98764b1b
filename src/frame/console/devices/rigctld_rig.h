// The rig behind Hamlib's rigctld, asked over TCP in rigctld's text
// protocol: "f" answers the frequency in Hz, "m" the mode and the passband,
// one value a line; an error is the line "RPRT -n".
//
// Every question opens its own connection and has one deadline for the
// name lookup, the connect, the question and the answer, so a rigctld that
// is gone, hangs or was restarted costs one short wait and nothing after.
#pragma once
#include <netdb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/rig.h"
#include "frame/rig_address.h"

namespace qsopad {

namespace rigctld {

inline constexpr int kQuestionMs = 200;

// One answer read: the value, or why there is none (upper case, short).
template <class T>
struct Reading {
  std::optional<T> value;
  std::string fault;
};
// rigctld's answer to "f", its lines without their line ends: a whole
// number of Hz (a fraction is rounded), 1 to kHighestRigHz.
Reading<int64_t> readFrequency(const std::vector<std::string>& lines);
// Its answer to "m": the mode's name and the passband, a whole number.
Reading<std::string> readMode(const std::vector<std::string>& lines);
// The lines of an answer as it came: each ended by '\n', a '\r' before it
// dropped; an unended rest is not a line.
std::vector<std::string> answerLines(std::string_view text);

// The fault line of a rig that was not read: the reason first, so a long
// address is what a short line cuts.
std::string notRead(std::string_view reason, std::string_view where);

}  // namespace rigctld

class RigctldRig : public Rig {
 public:
  explicit RigctldRig(rigctld::Address address, int questionMs = rigctld::kQuestionMs);
  ~RigctldRig() override;
  RigctldRig(const RigctldRig&) = delete;
  RigctldRig& operator=(const RigctldRig&) = delete;

  std::optional<int64_t> frequencyHz() override;
  std::optional<std::string> mode() override;
  std::string fault() const override { return fault_; }

 private:
  struct Lookup;
  class Deadline;
  struct AddrInfoFree {
    void operator()(addrinfo* a) const { freeaddrinfo(a); }
  };

  // The lines of the answer to `command` (up to `lines`, or an error report),
  // or nothing with fault_ set.
  std::optional<std::vector<std::string>> ask(std::string_view command, size_t lines);
  bool resolve(const Deadline& d);
  int connectTo(const Deadline& d);
  void failed(std::string_view reason);

  rigctld::Address address_;
  int questionMs_;
  bool numericHost_;
  std::unique_ptr<addrinfo, AddrInfoFree> addresses_;  // kept while they connect
  std::unique_ptr<Lookup> lookup_;                     // a name lookup still under way
  std::string fault_;
};

// The rig QSOPAD_RIG names: none when it is empty; one that is never asked
// and says why when the setting is not HOST:PORT.
std::unique_ptr<Rig> rigFromSetting(const std::string& setting);

}  // namespace qsopad
