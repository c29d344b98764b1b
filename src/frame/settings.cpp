/*
 * Builds the settings of a run in layers: the table's defaults, then the lines of the settings
 * file, then the environment, each replacing what came before. load() fetches the file's text and
 * read() applies the layers. Settings of the table pass through take(), which checks them and
 * records their source, while drive mappings go straight into their own map. What cannot be taken
 * is added to problems_ and the start-up goes on. The same table also yields the listing and the
 * text of a new settings file.
 */
#include "frame/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/ascii.h"
#include "frame/rig_address.h"
#include "frame/shown_text.h"

namespace qsopad {

namespace {

// The order of the rows is the order of the listing, of a new file and of the environment's
// messages. A fallback goes into the values without passing take(), so that of an on/off row must
// be exactly "on" or "off". The help is split at its newlines when a new file is written.
constexpr std::array kRows = {
    SettingRow{"printer", "QSOPAD_PRINTER", "", SettingKind::Text,
               "Where listings go: a file, or |command (|lp) that takes them on its standard input;\n"
               "empty: the file LPT1.PRN in the current directory."},
    SettingRow{"call_check", "QSOPAD_CALL_CHECK", "off", SettingKind::OnOff,
               "With CHECK on (F1), the call of a new contact is looked up in the log, and the\n"
               "name and address it was worked with are offered."},
    SettingRow{"was", "QSOPAD_WAS", "off", SettingKind::OnOff,
               "F5 shows the states worked and confirmed; with WAS on (F2), a stored contact says\n"
               "what it did for the award."},
    SettingRow{"rig", "QSOPAD_RIG", "", SettingKind::HostPort,
               "HOST:PORT of a running rigctld (localhost:4532): a new contact offers the rig's\n"
               "frequency and mode. Empty: no rig."},
    SettingRow{"prefix", "QSOPAD_PREFIX", "off", SettingKind::OnOff,
               "F8 tells the country (entity) of a call, its zones, heading and distance, and the\n"
               "DXCC count; with the call check on, it names the entity and says NEW ONE or NEW BAND."},
    SettingRow{"cty", "QSOPAD_CTY", "", SettingKind::Path,
               "The country file (cty.dat); empty: /usr/share/hamradio-files/cty.dat, of Debian's\n"
               "hamradio-files. A cty.csv beside it gives the DXCC entity numbers."},
    SettingRow{"grid", "QSOPAD_GRID", "", SettingKind::Text,
               "The station's Maidenhead locator (FN31 or FN31pr) for headings and distances;\n"
               "empty: the place of the country of the station's own call."},
    SettingRow{"reference", "QSOPAD_REFERENCE", "off", SettingKind::OnOff,
               "F7 shows its reference screens: the RST system, Q-signals, phonetics and the bands."},
    SettingRow{"print_lists", "QSOPAD_PRINT_LISTS", "off", SettingKind::OnOff,
               "The printer menu prints QSL labels (and marks them sent), the WAS list and the\n"
               "10/10 list."},
};

// The drives are one setting per letter: drive_c, QSOPAD_DRIVE_C.
constexpr std::string_view kDriveName = "drive_", kDriveVariable = "QSOPAD_DRIVE_";
constexpr std::string_view kOn = "on", kOff = "off";

// Reduces every accepted spelling to one of two constants, so the rest of the code compares with
// "on" alone. The result views those constants and not the local `v`, so it stays valid after the
// return.
std::optional<std::string_view> onOff(std::string_view value) {
  const std::string v = lower(value);
  if (v == "1" || v == "on" || v == "yes" || v == "true") return kOn;
  if (v == "0" || v == "off" || v == "no" || v == "false") return kOff;
  return std::nullopt;
}

const SettingRow* rowNamed(std::string_view name) {
  for (const SettingRow& r : kRows)
    if (r.name == name) return &r;
  return nullptr;
}

// The letter of "drive_x", upper case; 0 for any other name.
char driveLetterOf(std::string_view name) {
  // The caller passes a name already in lower case, so "Drive_C" in the file arrives as "drive_c"
  // and gives 'C'. "drive_1" gives 0 and is then reported as an unknown setting.
  if (name.size() != kDriveName.size() + 1 || name.substr(0, kDriveName.size()) != kDriveName) return 0;
  const char c = name.back();
  return c >= 'a' && c <= 'z' ? upperChar(c) : 0;
}

// A value as the messages show it: in quotes, no byte a terminal would take
// as a command.
std::string quoted(std::string_view s) { return "'" + escapedText(s) + "'"; }

}  // namespace

std::span<const SettingRow> settingRows() { return kRows; }

Settings::Lookup Settings::processEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    // An empty variable counts as unset, so `QSOPAD_RIG= qsopad` does not clear a rig named in the
    // file.
    if (!v || !*v) return std::nullopt;
    return std::string(v);
  };
}

std::string Settings::fileName(const Lookup& env) {
  if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty()) return *xdg + "/qsopad/qsopad.conf";
  if (auto home = env("HOME"); home && !home->empty()) return *home + "/.config/qsopad/qsopad.conf";
  return {};
}

Settings Settings::load(const Lookup& env, const std::string& fileName) {
  if (fileName.empty()) return read(env, fileName, std::nullopt);
  // Opened without waiting: a FIFO in the file's place would otherwise hold
  // the start-up until something writes to it.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // ENOTDIR means that something on the way to the file is no directory, so the file cannot exist
  // either. Both cases are an ordinary run without a file and leave no problem behind.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return read(env, fileName, std::nullopt);
  std::string reason;
  std::string text;
  struct stat st {};
  // errno is read before any other call can change it. Opening a directory for reading succeeds,
  // so it is the S_ISREG test that turns away directories and FIFOs.
  if (fd < 0) {
    reason = std::strerror(errno);
  } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "not a file";
  } else {
    char chunk[4096];
    for (;;) {
      // A read interrupted by a signal (EINTR) matches none of the branches and is simply tried
      // again. Any other error sets `reason`, and the text read so far is then not used.
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n > 0) {
        text.append(chunk, static_cast<size_t>(n));
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        reason = std::strerror(errno);
        break;
      }
    }
  }
  if (fd >= 0) ::close(fd);
  if (reason.empty()) return read(env, fileName, text);
  // A file that failed halfway is dropped whole, so no setting comes from a part of it. The
  // environment is still applied, and the message about the file goes in front of any about
  // variables.
  Settings s = read(env, fileName, std::nullopt);
  s.problems_.insert(s.problems_.begin(),
                     escapedText(fileName) + ": cannot be read (" + reason + "); every setting keeps its default");
  return s;
}

Settings Settings::read(const Lookup& env, const std::string& fileName, const std::optional<std::string>& fileText) {
  Settings s;
  // An empty function would throw when called, so it is replaced by the process environment here,
  // before readEnvironment() uses it.
  s.env_ = env ? env : processEnvironment();
  s.file_ = fileName;
  // Every row gets an entry before anything is read. listing() relies on this, since it fetches
  // values with at(), and take() can name the value that stays.
  for (const SettingRow& r : kRows) s.values_[std::string(r.name)] = Value{std::string(r.fallback)};
  if (fileText) {
    s.fileFound_ = true;
    s.readFile(*fileText);
  }
  // This has to follow readFile(): take() overwrites, so the last layer applied wins.
  s.readEnvironment();
  return s;
}

void Settings::take(const SettingRow& row, std::string value, Source source, int line) {
  // Where a value came from, as a message begins: the file's line or the variable.
  auto told = [&](const std::string& what) {
    problems_.push_back((source == Source::File
                             ? escapedText(file_) + ":" + std::to_string(line) + ": " + std::string(row.name) + " = "
                             : std::string(row.variable) + "=") +
                        quoted(value) + ": " + what);
  };
  // A refused on/off value returns before the store, so the earlier layer stands: with `was = yes`
  // in the file and QSOPAD_WAS=maybe, the message says that was stays on, and its source is still
  // the file.
  if (row.kind == SettingKind::OnOff) {
    const auto v = onOff(value);
    if (!v) {
      told("takes on or off (1/0, yes/no, true/false); " + std::string(row.name) + " stays " + text(row.name));
      return;
    }
    value = std::string(*v);
  }
  // Kept as written: the rig tells the same again where it would be asked.
  if (row.kind == SettingKind::HostPort && !value.empty() && !rigctld::parseAddress(value))
    told("takes HOST:PORT (localhost:4532); the rig is not asked");
  values_[std::string(row.name)] = Value{std::move(value), source, line};
}

void Settings::readFile(std::string_view text) {
  int line = 0;
  // A file saved by an editor that marks UTF-8 begins with the mark; it is
  // no part of the first name.
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  // Only the first line can carry the mark, so it is skipped once, before the loop.
  size_t at = text.substr(0, kUtf8Mark.size()) == kUtf8Mark ? kUtf8Mark.size() : 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(at, end - at);
    // For a last line without a newline this steps one past the end, which also ends the loop.
    at = end + 1;
    ++line;
    // A comment begins at "#" at the start of a line or after a blank, so a
    // command such as "|lp -o x#y" keeps its "#".
    for (size_t h = raw.find('#'); h != std::string_view::npos; h = raw.find('#', h + 1)) {
      if (h == 0 || raw[h - 1] == ' ' || raw[h - 1] == '\t') {
        raw = raw.substr(0, h);
        break;
      }
    }
    const std::string content(trimmed(raw, kLineBlanks));
    if (content.empty()) continue;
    const std::string here = escapedText(file_) + ":" + std::to_string(line) + ": ";
    // The split is at the first "=", so a value may contain more of them: "printer = |lp -o a=b"
    // gives the value "|lp -o a=b".
    const size_t eq = content.find('=');
    if (eq == std::string::npos) {
      problems_.push_back(here + "not a setting (name = value): " + quoted(content));
      continue;
    }
    const std::string name = lower(trimmed(std::string_view(content).substr(0, eq), kLineBlanks));
    std::string value(trimmed(std::string_view(content).substr(eq + 1), kLineBlanks));
    // Drives have no row in the table and must be caught before rowNamed(). The last line for a
    // letter wins, and an empty value removes the mapping an earlier line made.
    if (const char letter = driveLetterOf(name)) {
      if (value.empty())
        drives_.erase(letter);
      else
        drives_[letter] = Value{std::move(value), Source::File, line};
      continue;
    }
    const SettingRow* row = rowNamed(name);
    if (!row) {
      problems_.push_back(here + "unknown setting " + quoted(name));
      continue;
    }
    take(*row, std::move(value), Source::File, line);
  }
}

// Runs through known names instead of the whole environment, so a misspelt QSOPAD_ variable passes
// without a message, unlike an unknown name in the file.
void Settings::readEnvironment() {
  for (const SettingRow& r : kRows) {
    auto v = env_(std::string(r.variable));
    if (v && !v->empty()) take(r, *v, Source::Environment, 0);
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto v = env_(std::string(kDriveVariable) + letter);
    if (v && !v->empty()) drives_[letter] = Value{*v, Source::Environment, 0};
  }
}

const std::string& Settings::text(std::string_view name) const {
  // Static, because the function returns a reference, which must outlive the call also when the
  // name is unknown.
  static const std::string kNone;
  const auto it = values_.find(name);
  return it == values_.end() ? kNone : it->second.text;
}

Settings::Source Settings::source(std::string_view name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? Source::Default : it->second.source;
}

std::string Settings::byVariable(std::string_view variable) const {
  for (const SettingRow& r : kRows) {
    if (r.variable != variable) continue;
    // An on/off setting that is off gives "0" here, not an empty string, so a caller must not test
    // for emptiness.
    if (r.kind == SettingKind::OnOff) return on(r.name) ? "1" : "0";
    return text(r.name);
  }
  // A setting without a row yet is read from the environment, as before.
  return env_ ? env_(std::string(variable)).value_or("") : "";
}

Settings::Lookup Settings::drives() const {
  // The map is captured as a copy, so the lookup may outlive this object and does not see later
  // changes to it.
  return [drives = drives_](const std::string& variable) -> std::optional<std::string> {
    // The size test leaves exactly one character after the prefix, which back() then takes as the
    // letter. The map holds upper-case keys, so "QSOPAD_DRIVE_c" finds nothing.
    if (variable.size() != kDriveVariable.size() + 1 || variable.rfind(kDriveVariable, 0) != 0) return std::nullopt;
    const auto it = drives.find(variable.back());
    if (it == drives.end()) return std::nullopt;
    return it->second.text;
  };
}

std::string Settings::listing() const {
  std::string out = "settings file: " +
                    (file_.empty() ? std::string("none (neither XDG_CONFIG_HOME nor HOME is set)")
                                   : escapedText(file_) + (fileFound_ ? "" : " (not there)")) +
                    "\n";
  auto line = [&](const std::string& name, const Value& v, std::string_view variable) {
    std::string from = v.source == Source::File          ? "file, line " + std::to_string(v.line)
                       : v.source == Source::Environment ? "environment, " + std::string(variable)
                                                         : "default";
    const std::string shown = escapedText(v.text);
    std::string l = name;
    // max() keeps resize() from cutting a long name; it only pads. "was" is filled to 12 columns
    // and "= on" makes 16, then the next resize fills to 40. A longer line gets one blank before
    // the bracket.
    l.resize(std::max<size_t>(l.size(), 12), ' ');
    l += "= " + shown;
    l.resize(std::max<size_t>(l.size() + 1, 40), ' ');
    out += l + "(" + from + ")\n";
  };
  for (const SettingRow& r : kRows) line(std::string(r.name), values_.at(std::string(r.name)), r.variable);
  for (const auto& [letter, v] : drives_) {
    line(std::string(kDriveName) + lowerChar(letter), v, std::string(kDriveVariable) + letter);
  }
  return out;
}

std::string Settings::initialText() {
  std::string out =
      "# QSOPAD settings: one \"name = value\" a line; \"#\" begins a comment.\n"
      "# On/off settings take on/off, yes/no, true/false or 1/0. For one run the\n"
      "# environment overrides a line: QSOPAD_ and the name in capitals\n"
      "# (QSOPAD_CALL_CHECK=on qsopad). `qsopad --settings` shows what is in force.\n";
  for (const SettingRow& r : kRows) {
    out += "\n";
    std::string_view help = r.help;
    // Each line of the help gets its own "# ", since a line without it would be read back as a
    // setting. After the last newline, or without one, `help` becomes empty and the loop ends.
    while (!help.empty()) {
      const size_t nl = help.find('\n');
      out += "# " + std::string(help.substr(0, nl)) + "\n";
      help = nl == std::string_view::npos ? std::string_view() : help.substr(nl + 1);
    }
    // An empty fallback is written as "rig =", which reads back as the same empty value, so an
    // unedited new file changes no setting.
    out += std::string(r.name) + " =" + (r.fallback.empty() ? "" : " " + std::string(r.fallback)) + "\n";
  }
  out +=
      "\n"
      "# The directory drive X: of the data path stands for, one line per letter\n"
      "# (QSOPAD_DRIVE_X in the environment). Without one, C: is the current\n"
      "# directory and any other letter its subdirectory X.\n"
      "# drive_c = /home/ham/radio\n";
  return out;
}

std::string createSettingsFile(const std::string& path) {
  if (path.empty()) return "no place for a settings file: neither XDG_CONFIG_HOME nor HOME is set";
  // The directories on the way, as mkdir -p makes them.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    // The search starts at 1 to pass over the root's slash, and what follows the last slash is the
    // file and is not made here. A directory that exists already gives EEXIST, which is the usual
    // case for the upper ones.
    if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return "cannot create " + dir + ": " + std::strerror(errno);
  }
  // O_EXCL makes the test for an existing file and its creation one step, so a file that appears
  // in between is not overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return path + " is there already; it is left as it is";
    return "cannot create " + path + ": " + std::strerror(errno);
  }
  const std::string text = Settings::initialText();
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Kept now because close() may change errno before the message is built.
  const int writeError = errno;
  // close() can be the first to report a failed write, so it is checked as well. The incomplete
  // file is removed, as it would otherwise make the next attempt stop at EEXIST.
  if (::close(fd) != 0 || !written) {
    ::unlink(path.c_str());
    return "cannot write " + path + ": " + std::strerror(written ? errno : writeError);
  }
  return {};
}

}  // namespace qsopad
