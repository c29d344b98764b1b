// QSOPAD: picks the terminal, builds the program and runs it; subcommands.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "adif/cabrillo_command.h"
#include "adif/export_command.h"
#include "adif/import_command.h"
#include "frame/console/console.h"
#include "frame/console/devices/rigctld_rig.h"
#include "frame/console/devices/terminal_device.h"
#include "frame/program.h"
#include "frame/shown_text.h"
#include "frame/startup.h"

namespace {

// Goes to standard output for --help, but to standard error after a wrong argument.
const char* kUsage =
    "usage: qsopad            run the logbook in this terminal (80 x 25)\n"
    "       qsopad export-adif [-o FILE] [--dir DIR] [--country] [--lotw-pending]\n"
    "                         write the log as an ADIF file (ADI) for other logging\n"
    "                         programs, on standard output or in FILE; --dir DIR\n"
    "                         works as if run in DIR; needs no terminal; --country\n"
    "                         adds each call's entity from the country file;\n"
    "                         --lotw-pending: only those not yet sent to LoTW\n"
    "       qsopad import-adif FILE [--dir DIR] [--dry-run] [--confirmations]\n"
    "                         add the contacts of an ADIF file (ADI) to the log after\n"
    "                         the last one, skipping those already there; all or\n"
    "                         nothing; --dry-run only tells what it would import;\n"
    "                         a LoTW report (or, with --confirmations, any file of\n"
    "                         confirmations) marks the contacts it confirms instead\n"
    "       qsopad export-cabrillo --contest NAME --from WHEN --to WHEN\n"
    "                         [--sent EXCHANGE] [--received FIELDS] [--category-... VALUE]\n"
    "                         [-o FILE] [--dir DIR]: the contacts of a contest's time\n"
    "                         as a Cabrillo log for its sponsor; export-cabrillo --help\n"
    "                         lists every option\n"
    "       qsopad --settings [--init]\n"
    "                         every setting, its value and where it came from; with\n"
    "                         --init, write a settings file with every setting at its\n"
    "                         default (never over one that is there)\n"
    "       qsopad --help     this text\n"
    "       qsopad --version  the version\n"
    "\n"
    "QSOPAD keeps DEFALT.DRV in the current directory and its data files in the\n"
    "directory it names. Drive X: is the directory in QSOPAD_DRIVE_X, or C: the\n"
    "current directory and any other letter its subdirectory X. The printer is\n"
    "QSOPAD_PRINTER: a file, or |command (for example |lp); LPT1.PRN by default.\n"
    "Settings are read from $XDG_CONFIG_HOME/qsopad/qsopad.conf (by default\n"
    "~/.config/qsopad/qsopad.conf), lines \"name = value\" (call_check = on,\n"
    "rig = localhost:4532, printer = |lp); the variable QSOPAD_NAME overrides a\n"
    "line for one run.\n"
    "The manual page qsopad(1) has the keys, the files and every setting.\n";

// A subcommand with its messages on standard error escaped line by line.
int runEscaped(int (*command)(int, char**, const qsopad::Settings&), int argc, char** argv,
               const qsopad::Settings& settings) {
  // Only what a command writes through std::cerr is escaped. Output by fprintf(stderr) goes round
  // this buffer, which is why the functions below call escapedText() themselves.
  std::streambuf* const plain = std::cerr.rdbuf();
  int status = 0;
  {
    qsopad::EscapingLines escaped(plain);
    std::cerr.rdbuf(&escaped);
    status = command(argc, argv, settings);
    // The order matters: flush and finish while `escaped` is still the stream's buffer, then put
    // the plain one back before the block ends. Otherwise std::cerr would keep a pointer to a
    // destroyed buffer.
    std::cerr.flush();
    escaped.finish();
    std::cerr.rdbuf(plain);
  }
  return status;
}

// What the settings could not take, on standard error.
void tellProblems(const qsopad::Settings& settings) {
  // Problems can quote text from the settings, so each goes through escapedText() before it is
  // shown.
  for (const std::string& problem : settings.problems())
    std::fprintf(stderr, "qsopad: %s\n", qsopad::escapedText(problem).c_str());
}

// `qsopad --settings [--init]`, for the settings file `file`.
int settingsCommand(int argc, char** argv, const qsopad::Settings::Lookup& environment, const std::string& file) {
  using qsopad::Settings;
  // argv[1] is "--settings" itself, so `qsopad --settings` has argc 2 and `qsopad --settings
  // --init` has 3. Any other third word, or a fourth, is a usage error with status 2.
  const bool init = argc == 3 && std::strcmp(argv[2], "--init") == 0;
  if (argc > 3 || (argc == 3 && !init)) {
    std::fprintf(stderr, "qsopad: --settings takes --init alone\n%s", kUsage);
    return 2;
  }
  if (init) {
    // The returned text is the reason for a failure, and an empty one means the file was written.
    if (const std::string problem = qsopad::createSettingsFile(file); !problem.empty()) {
      std::fprintf(stderr, "qsopad: %s\n", qsopad::escapedText(problem).c_str());
      return 1;
    }
    std::printf("qsopad: wrote %s\n", qsopad::escapedText(file).c_str());
    return 0;
  }
  // Loaded only after the --init branch, which needs no values. The listing goes to standard
  // output and the problems to standard error, so a redirected listing holds no complaints.
  // Problems do not change the status, which is 0 here.
  const Settings settings = Settings::load(environment, file);
  tellProblems(settings);
  std::fputs(settings.listing().c_str(), stdout);
  return 0;
}

// What the settings could not take would be hidden behind the full screen
// the moment it starts: where standard error is this terminal, the operator
// reads it first and starts the logbook with ENTER. Read from the descriptor
// a line at a time, so keys typed after the ENTER stay for the screen.
void waitForSettingsRead(const qsopad::Settings& settings) {
  // With standard error sent elsewhere the screen hides nothing, so there is no wait.
  if (settings.problems().empty() || !isatty(STDERR_FILENO)) return;
  std::fputs("qsopad: press ENTER to start the logbook (Ctrl+C to mend the settings first)\n", stderr);
  // A read interrupted by a signal leaves `c` as it was, not a newline, so the loop reads again.
  // End of input or another error ends the wait, and the logbook starts without the ENTER.
  for (char c = 0; c != '\n';) {
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
}

}  // namespace

// The order of the checks is the rule here: --settings, then the subcommands, then --help and
// --version, and only then the demand for a terminal. Everything before that demand works in a
// pipe or a script.
int main(int argc, char** argv) {
  using namespace qsopad;
  // A file-size limit (ulimit -f) then refuses the write, which the program
  // tells and tries again, instead of ending it mid-record.
  signal(SIGXFSZ, SIG_IGN);
  const Settings::Lookup environment = Settings::processEnvironment();
  const std::string settingsFile = Settings::fileName(environment);
  // Handled before the load below, because settingsCommand() loads and tells the problems itself.
  // Later, they would be told twice.
  if (argc >= 2 && std::strcmp(argv[1], "--settings") == 0)
    return settingsCommand(argc, argv, environment, settingsFile);
  // Read once, here; told before anything else is shown.
  const Settings settings = Settings::load(environment, settingsFile);
  tellProblems(settings);
  if (argc >= 2) {
    const auto command = std::strcmp(argv[1], "export-adif") == 0       ? adif::exportAdifCommand
                         : std::strcmp(argv[1], "import-adif") == 0     ? adif::importAdifCommand
                         : std::strcmp(argv[1], "export-cabrillo") == 0 ? adif::exportCabrilloCommand
                                                                        : nullptr;
    // The subcommand sees its own name as argv[0]: `qsopad export-adif -o FILE` has argc 4 here
    // and reaches the command with argc 3, starting at "export-adif". Its return value becomes the
    // exit status.
    if (command) return runEscaped(command, argc - 1, argv + 1, settings);
  }
  // Each path through the body returns, so only the first argument is looked at: `--help
  // --version` prints the help. The code after the loop runs only when there are no arguments.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("qsopad %s\n", QSOPAD_VERSION);
      return 0;
    }
    std::fprintf(stderr, "qsopad: unknown argument '%s'\n%s", escapedText(a).c_str(), kUsage);
    return 2;
  }
  // Keys come from standard input and the screen goes to standard output, so one of them
  // redirected is enough to refuse.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("qsopad: needs a terminal (standard input and output must be a tty)\n", stderr);
    return 1;
  }
  waitForSettingsRead(settings);

  // Declared outside the try blocks because the text must outlive the exception and the terminal:
  // it is printed only once the screen has been given back.
  std::string message;
  int status = 0;
  // Two levels of try: the outer one catches what fails while the terminal, console, program or
  // rig are set up or shut down, the inner one what ends a running program, so that the closing
  // steps below still follow.
  try {
    TerminalDevice terminal(settings.text("printer"), ".");
    Console console(terminal);
    ProgramConfig config;
    config.settings = settings;
    Program program(console, config);
    // `rig` stays the owner and the program gets a bare pointer. It is declared in this block so
    // that it lives through runProgram() and closeAll().
    const std::unique_ptr<Rig> rig = rigFromSetting(program.options.rig);
    program.rig = rig.get();
    try {
      runProgram(program);
    } catch (const BreakRequested&) {
      // The shell's convention of 128 plus the signal number: a break counts as SIGINT (2) and
      // gives 130, and SIGTERM (15) would give 143 below. Neither sets a message, so the program
      // ends silently.
      status = 130;
    } catch (const SignalRequested& s) {
      status = 128 + s.signal;
    } catch (const FatalError& e) {
      message = e.what();
      status = 1;
    } catch (const std::exception& e) {
      message = e.what();
      status = 1;
    }
    // Reached after a normal end and after each exception caught above. The files are closed
    // first, then the last screen is shown while the terminal is still up, and the terminal is
    // shut down last.
    program.closeAll();
    console.showFinalScreen();
    terminal.shutdown();
  } catch (const std::exception& e) {
    // A failure in the closing steps lands here too, and replaces the message and status of an
    // earlier one.
    message = e.what();
    status = 1;
  }
  // Paths come from DEFALT.DRV or the operator: no byte of theirs reaches the terminal as a command.
  if (!message.empty()) std::fprintf(stderr, "qsopad: %s\n", escapedText(message).c_str());
  return status;
}
