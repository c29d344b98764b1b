/*
 * Answers the program's questions to a rig from the scripted text, passing it through the rigctld
 * readers, and counts each question. A missing or unreadable answer gives no value and puts the
 * reason in fault_, where it stays until the next failure replaces it.
 */
#include "support/fake_rig.h"

#include "frame/console/devices/rigctld_rig.h"

namespace qsopad::test {

namespace {

template <class T>
std::optional<T> read(const std::optional<std::string>& answer,
                      rigctld::Reading<T> (*reader)(const std::vector<std::string>&), std::string& fault) {
  if (!answer) {
    fault = rigctld::notRead("NO ANSWER IN 200 MS", "fake:4532");
    return std::nullopt;
  }
  rigctld::Reading<T> r = reader(rigctld::answerLines(*answer));
  if (!r.value) fault = rigctld::notRead(r.fault, "fake:4532");
  return r.value;
}

}  // namespace

std::optional<int64_t> FakeRig::frequencyHz() {
  ++frequencyQuestions;
  return read(frequencyAnswer, rigctld::readFrequency, fault_);
}

std::optional<std::string> FakeRig::mode() {
  ++modeQuestions;
  return read(modeAnswer, rigctld::readMode, fault_);
}

}  // namespace qsopad::test
