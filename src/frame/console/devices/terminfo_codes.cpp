/*
 * Takes the control sequences from the terminfo entry curses has loaded and hands them out as
 * strings ready to send. Sequences without parameters are expanded once in the constructor; cursor
 * moves and colours depend on their arguments, so their templates are kept and filled in on each
 * call. Either way the text goes through put, and a capability the terminal lacks comes out as an
 * empty string. The terminal has to be set up before an object is made, since the lookups read the
 * current terminal's entry.
 */
#include "frame/console/devices/terminfo_codes.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <string>

namespace qsopad {

namespace {

// The sequences from the terminal's description, with its padding.
class TerminfoCodes final : public TerminalCodes {
 public:
  TerminfoCodes()
      : cup_(cap("cup")),
        setaf_(cap("setaf")),
        setab_(cap("setab")),
        sgr0_(put(cap("sgr0"))),
        op_(put(cap("op"))),
        bold_(put(cap("bold"))),
        blink_(put(cap("blink"))),
        clear_(put(cap("clear"))),
        cnorm_(put(cap("cnorm"))),
        civis_(put(cap("civis"))),
        lastCellScrolls_(tigetflag("am") == 1 && tigetflag("xenl") != 1) {}

  // Terminfo counts rows and columns from 0, callers from 1: moveTo(1, 1) asks for 0, 0.
  std::string moveTo(int row, int col) const override { return cup_ ? put(tiparm(cup_, row - 1, col - 1)) : ""; }
  std::string attributesOff() const override { return sgr0_; }
  std::string ownColours() const override { return op_; }
  std::string foreground(int c) const override { return setaf_ ? put(tiparm(setaf_, c)) : ""; }
  std::string background(int c) const override { return setab_ ? put(tiparm(setab_, c)) : ""; }
  std::string bold() const override { return bold_; }
  std::string blink() const override { return blink_; }
  std::string clearScreen() const override { return clear_; }
  std::string showCursor() const override { return cnorm_; }
  std::string hideCursor() const override { return civis_; }
  bool lastCellScrolls() const override { return lastCellScrolls_; }

 private:
  static const char* cap(const char* name) {
    const char* s = tigetstr(name);
    // tigetstr gives -1 for a name that is no string capability and null for one that is absent;
    // both become null here.
    return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
  }
  // A capability as the terminal takes it: tputs adds the padding it asks for.
  static std::string put(const char* s) {
    // tputs takes a plain function pointer, so the lambda can capture nothing and reaches the
    // string through this static; put must therefore not run on two threads at once.
    static std::string* sink = nullptr;
    std::string out;
    if (!s) return out;
    sink = &out;
    tputs(s, 1, [](int c) {
      sink->push_back(static_cast<char>(c));
      return c;
    });
    sink = nullptr;
    return out;
  }

  const char* cup_;
  const char* setaf_;
  const char* setab_;
  std::string sgr0_, op_, bold_, blink_, clear_, cnorm_, civis_;
  bool lastCellScrolls_;
};

}  // namespace

std::unique_ptr<TerminalCodes> terminfoCodes() { return std::make_unique<TerminfoCodes>(); }

}  // namespace qsopad
