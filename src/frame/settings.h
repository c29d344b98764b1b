// The settings of a run, read once at start-up: the settings file
// (`name = value` lines), each overridden for the run by its environment
// variable, QSOPAD_ and the name in capitals. One table lists them all; a new
// setting is one row of it.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qsopad {

enum class SettingKind {
  OnOff,     // 1/0, on/off, yes/no, true/false, in any case
  Text,      // taken as written
  HostPort,  // HOST:PORT; told at start-up when it is not, and by its user again
  Path,      // a host file or directory
};

struct SettingRow {
  std::string_view name;      // in the file: "call_check"
  std::string_view variable;  // in the environment: "QSOPAD_CALL_CHECK"
  std::string_view fallback;  // the value without a file line or a variable
  SettingKind kind;
  std::string_view help;  // the comment above it in a new file
};

// Every setting but the drives, in the order `--settings` lists them.
std::span<const SettingRow> settingRows();

class Settings {
 public:
  // An environment variable's value; none when it is unset or empty.
  using Lookup = std::function<std::optional<std::string>(const std::string&)>;
  enum class Source { Default, File, Environment };

  // The process environment.
  static Lookup processEnvironment();
  // Where the settings file is: $XDG_CONFIG_HOME/qsopad/qsopad.conf, or
  // ~/.config/qsopad/qsopad.conf; empty when neither variable is set.
  static std::string fileName(const Lookup& env);

  // The settings file `fileName` holds (when there is one), then the
  // environment over it. What cannot be read is told in problems().
  static Settings load(const Lookup& env, const std::string& fileName);
  // The same from the file's text; none for a file that is not there.
  static Settings read(const Lookup& env, const std::string& fileName, const std::optional<std::string>& fileText);

  // The value of a setting by its name; on/off settings read "on" or "off".
  const std::string& text(std::string_view name) const;
  bool on(std::string_view name) const { return text(name) == "on"; }
  Source source(std::string_view name) const;
  // A setting by its variable, as the environment would give it, with an
  // on/off setting "1" when on: "QSOPAD_WAS" is "1" with `was = yes`.
  std::string byVariable(std::string_view variable) const;
  // The lookup of the drive mappings, QSOPAD_DRIVE_X or `drive_x = DIR`.
  Lookup drives() const;

  // "FILE:LINE: ..." for each line that could not be taken, and each
  // variable with a value its setting cannot take.
  const std::vector<std::string>& problems() const { return problems_; }
  const std::string& file() const { return file_; }
  bool fileFound() const { return fileFound_; }

  // `qsopad --settings`: every setting, its value and where it came from.
  std::string listing() const;
  // `qsopad --settings --init`: a file with every setting at its default.
  static std::string initialText();

 private:
  struct Value {
    std::string text;
    Source source = Source::Default;
    int line = 0;  // in the file
  };
  void take(const SettingRow& row, std::string value, Source source, int line);
  void readFile(std::string_view text);
  void readEnvironment();

  Lookup env_;
  std::string file_;
  bool fileFound_ = false;
  std::map<std::string, Value, std::less<>> values_;
  std::map<char, Value> drives_;  // 'A'-'Z'
  std::vector<std::string> problems_;
};

// Writes the initial settings file at `path`, with the directories on the way;
// never over a file that is there. The reason when it cannot, empty on success.
std::string createSettingsFile(const std::string& path);

}  // namespace qsopad
