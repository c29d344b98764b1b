// A rigctld without a network, for the scripted tests: each question gets
// the answer the test set, read as the real client reads rigctld's lines,
// or no answer in time at all.
#pragma once
#include <optional>
#include <string>

#include "frame/rig.h"

namespace qsopad::test {

class FakeRig : public Rig {
 public:
  // rigctld's answers to "f" and "m" as they arrive, each line ended by
  // '\n'; nothing: the question is not answered in time.
  std::optional<std::string> frequencyAnswer = "14074000\n";
  std::optional<std::string> modeAnswer = "USB\n2400\n";
  // Questions asked so far.
  int frequencyQuestions = 0, modeQuestions = 0;

  // Answers as rigctld's dummy rig set to `hz` and `mode` gives them.
  void set(long long hz, const std::string& mode) {
    frequencyAnswer = std::to_string(hz) + "\n";
    modeAnswer = mode + "\n2400\n";
  }
  // No answer to anything: rigctld gone or hanging.
  void silent() { frequencyAnswer = modeAnswer = std::nullopt; }

  std::optional<int64_t> frequencyHz() override;
  std::optional<std::string> mode() override;
  std::string fault() const override { return fault_; }

 private:
  std::string fault_;
};

}  // namespace qsopad::test
