// How messages name host paths: absolute, and never with a byte that a
// terminal would take as a command (a path comes from DEFALT.DRV or from
// what the operator typed, so it can hold anything).
#pragma once
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace qsopad {

// `text` with every control character (C0, DEL, C1) and every byte that is
// no part of valid UTF-8 written as \xHH; the rest as it stands.
std::string escapedText(std::string_view text);

// A host path for a message: made absolute against the current directory
// ("." says nothing to someone reading it later), then escaped.
std::string shownPath(const std::string& hostPath);

// `message` cut to `width` characters, the middle of its longest path (a
// word holding a slash) given up first, so that what failed and why stay.
std::string fitText(const std::string& message, size_t width);

// `text` in at most `rows` rows of `width`, broken at blanks; only a word
// longer than a row is cut. What does not fit is left out.
std::vector<std::string> breakAtBlanks(const std::string& text, size_t width, size_t rows = SIZE_MAX);

// A stream buffer that hands `target` whole lines, each through
// escapedText, so that no message of a subcommand (a path from DEFALT.DRV or
// --dir, a value from an ADIF file) can drive the terminal it is read on.
// Lines are held until their newline because a stream flushed after every
// insertion (std::cerr) would otherwise cut a UTF-8 sequence in two.
class EscapingLines : public std::streambuf {
 public:
  explicit EscapingLines(std::streambuf* target) : target_(target) {}
  ~EscapingLines() override { finish(); }
  // Passes on what is left of an unfinished line.
  void finish();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::streambuf* target_;
  std::string line_;
};

}  // namespace qsopad
