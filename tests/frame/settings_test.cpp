/*
 * Checks how settings are gathered from defaults, the settings file and the environment, and how
 * lines that cannot be taken are reported. The SettingsFile tests hand text and a made-up
 * environment straight to Settings::read, then look at the value, its source and the list of
 * problems. The SettingsCommand tests run the built program through a shell in a temporary home
 * and compare its exit status, output and messages. In both, a bad entry costs only itself: it is
 * told with the place it came from, and the other settings still apply.
 */
#include "frame/settings.h"

#include <gtest/gtest.h>

#include <map>

#include "packaging/shell.h"
#include "support/scenario.h"

namespace qsopad::test {

namespace {

// Stands in for the process environment. The map is captured by value, so the lookup stays valid
// after the argument is gone. A name that is missing gives nullopt, which differs from a variable
// set to an empty string.
Settings::Lookup environment(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// The path serves as the label in the messages. The text is handed over directly, so no such file
// has to exist.
Settings fromFile(const std::string& text, std::map<std::string, std::string> vars = {}) {
  return Settings::read(environment(std::move(vars)), "/home/ham/.config/qsopad/qsopad.conf", text);
}

// Ends each line with a newline, so one comparison checks both the wording and the number of
// problems; no problems give an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace

// One line of a file and what it sets; a line that cannot be taken is told
// with the file and its line, and the setting keeps its default.
TEST(SettingsFile, LinesAndWhatTheySet) {
  // The cases also fix the finer reading rules: names and on/off words ignore case, a # after a
  // blank starts a remark while the one inside x#y belongs to the value, and a byte order mark or
  // a trailing carriage return is dropped. Control characters from the file are shown escaped in
  // the message, so ESC appears as \x1B and does not reach the terminal.
  const struct {
    const char* line;
    const char* name;
    const char* value;
    const char* problem;  // the message's end, "" for none
  } cases[] = {
      {"call_check = on", "call_check", "on", ""},
      {"  CALL_CHECK=YES  ", "call_check", "on", ""},
      {"call_check = True", "call_check", "on", ""},
      {"call_check = 1", "call_check", "on", ""},
      {"call_check = no", "call_check", "off", ""},
      {"call_check = 0", "call_check", "off", ""},
      {"call_check = on  # the call check", "call_check", "on", ""},
      {"call_check = maybe", "call_check", "off",
       ":1: call_check = 'maybe': takes on or off (1/0, yes/no, true/false); call_check stays off"},
      {"call_check =", "call_check", "off",
       ":1: call_check = '': takes on or off (1/0, yes/no, true/false); call_check stays off"},
      {"rig = localhost:4532", "rig", "localhost:4532", ""},
      {"printer = |lp -o x#y", "printer", "|lp -o x#y", ""},
      {"printer = /srv/print/log.txt", "printer", "/srv/print/log.txt", ""},
      {"# printer = |lp", "printer", "", ""},
      {"", "printer", "", ""},
      {"printer |lp", "printer", "", ":1: not a setting (name = value): 'printer |lp'"},
      {"colour = on", "was", "off", ":1: unknown setting 'colour'"},
      {"was = \x1b[2J", "was", "off", ":1: was = '\\x1B[2J': takes on or off (1/0, yes/no, true/false); was stays off"},
      {"\xEF\xBB\xBF"
       "call_check = on\r",
       "call_check", "on", ""},
      {"call_check = on\r\n", "call_check", "on", ""},
  };
  for (const auto& c : cases) {
    const Settings s = fromFile(c.line);
    EXPECT_EQ(s.text(c.name), c.value) << c.line;
    // The source is File only when the line really set something: "call_check = no" counts as File
    // though off is also the default, while "call_check = maybe" leaves Default.
    EXPECT_EQ(s.source(c.name),
              *c.value && !*c.problem && *c.line != '#' ? Settings::Source::File : Settings::Source::Default)
        << c.line;
    if (*c.problem) {
      // Asserted, not just expected, because the next line takes the first element.
      ASSERT_EQ(s.problems().size(), 1u) << c.line;
      EXPECT_EQ(s.problems()[0], "/home/ham/.config/qsopad/qsopad.conf" + std::string(c.problem)) << c.line;
    } else {
      EXPECT_TRUE(s.problems().empty()) << c.line << "\n" << joined(s.problems());
    }
  }
}

// Each setting is settled on its own: call_check, rig and drive_c come from the variable, while
// was falls back to its file line because "perhaps" is no on/off word.
TEST(SettingsFile, TheEnvironmentOverridesTheFileForTheRun) {
  const Settings s = fromFile("call_check = on\nrig = localhost:4532\nwas = on\ndrive_c = /from/file\n",
                              {{"QSOPAD_CALL_CHECK", "0"},
                               {"QSOPAD_RIG", "[::1]:4532"},
                               {"QSOPAD_WAS", "perhaps"},
                               {"QSOPAD_DRIVE_C", "/from/env"},
                               {"QSOPAD_DRIVE_D", "/mnt/d"}});
  EXPECT_EQ(s.text("call_check"), "off");
  EXPECT_EQ(s.source("call_check"), Settings::Source::Environment);
  EXPECT_EQ(s.text("rig"), "[::1]:4532");
  // A variable its setting cannot take is told, and the file's line holds.
  EXPECT_EQ(s.text("was"), "on");
  EXPECT_EQ(s.source("was"), Settings::Source::File);
  EXPECT_EQ(joined(s.problems()), "QSOPAD_WAS='perhaps': takes on or off (1/0, yes/no, true/false); was stays on\n");
  const auto drives = s.drives();
  EXPECT_EQ(drives("QSOPAD_DRIVE_C"), "/from/env");
  EXPECT_EQ(drives("QSOPAD_DRIVE_D"), "/mnt/d");
  // A drive that nothing sets gives nullopt, and so does the name of a setting that is not a
  // drive.
  EXPECT_EQ(drives("QSOPAD_DRIVE_E"), std::nullopt);
  EXPECT_EQ(drives("QSOPAD_PRINTER"), std::nullopt);
  // As the features read them: an on/off setting "1" when on.
  EXPECT_EQ(s.byVariable("QSOPAD_WAS"), "1");
  EXPECT_EQ(s.byVariable("QSOPAD_CALL_CHECK"), "0");
  EXPECT_EQ(s.byVariable("QSOPAD_RIG"), "[::1]:4532");
}

// A rig that is not HOST:PORT is told before the screen starts, from the file
// or the environment; the value stays, so the contact entry tells it too.
TEST(SettingsFile, ARigThatIsNotHostPortIsTold) {
  const Settings fromLine = fromFile("\n  rig = localhost  \n");
  EXPECT_EQ(fromLine.text("rig"), "localhost");
  EXPECT_EQ(joined(fromLine.problems()),
            "/home/ham/.config/qsopad/qsopad.conf:2: rig = 'localhost': takes HOST:PORT (localhost:4532); the rig is "
            "not asked\n");
  // An IPv6 address needs brackets, since its own colons cannot be told from the one before the
  // port. Unlike a bad on/off word, the bad value is kept and the good file line does not come
  // back.
  const Settings fromVariable = fromFile("rig = localhost:4532\n", {{"QSOPAD_RIG", "::1:4532"}});
  EXPECT_EQ(fromVariable.text("rig"), "::1:4532");
  EXPECT_EQ(joined(fromVariable.problems()),
            "QSOPAD_RIG='::1:4532': takes HOST:PORT (localhost:4532); the rig is not asked\n");
  // An empty rig is accepted without a message, as are a host name, a bracketed IPv6 address and
  // an IPv4 address.
  for (const char* good : {"rig = localhost:4532", "rig = [::1]:4532", "rig = 192.168.1.5:4532", "rig ="})
    EXPECT_TRUE(fromFile(good).problems().empty()) << good << "\n" << joined(fromFile(good).problems());
}

// XDG_CONFIG_HOME comes first, then .config under HOME. An empty XDG_CONFIG_HOME counts as unset,
// or the path would start at the root. With neither variable there is no file name at all.
TEST(SettingsFile, WhereItIs) {
  EXPECT_EQ(Settings::fileName(environment({{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}})), "/x/qsopad/qsopad.conf");
  EXPECT_EQ(Settings::fileName(environment({{"HOME", "/h"}})), "/h/.config/qsopad/qsopad.conf");
  EXPECT_EQ(Settings::fileName(environment({{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}})),
            "/h/.config/qsopad/qsopad.conf");
  EXPECT_EQ(Settings::fileName(environment({})), "");
}

// The file --init writes names every setting at its default, and reads back
// without a word.
TEST(SettingsFile, TheInitialFileHoldsEverySettingAtItsDefault) {
  const std::string text = Settings::initialText();
  const Settings s = fromFile(text);
  EXPECT_TRUE(s.problems().empty()) << joined(s.problems());
  for (const SettingRow& row : settingRows()) {
    // An empty default is written as "name =" with no blank after it. The search below wants a
    // newline on both sides, so a remark that quotes the setting does not pass for the line
    // itself.
    const std::string line =
        std::string(row.name) + " =" + (row.fallback.empty() ? "" : " ") + std::string(row.fallback);
    EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << row.name;
    EXPECT_EQ(s.text(row.name), row.fallback) << row.name;
    // The value equals the default either way; the source shows that the line is live and not
    // commented out.
    EXPECT_EQ(s.source(row.name), Settings::Source::File) << row.name;
  }
  EXPECT_NE(text.find("# drive_c = "), std::string::npos);
}

// The settings in the real program: --settings, --init, and a bad line told
// before the screen starts.
TEST(SettingsCommand, ListsInitsAndTellsBadLines) {
  TempDir home;
  // env -u clears the variables that would override the file, so the tester's own environment
  // cannot change the result, and XDG_CONFIG_HOME keeps the run away from the tester's real
  // settings.
  const std::string run = "cd '" + home.str() + "' && env -u QSOPAD_PRINTER -u QSOPAD_CALL_CHECK -u QSOPAD_WAS " +
                          "-u QSOPAD_RIG XDG_CONFIG_HOME='" + home.str() + "/cfg' '" + QSOPAD_BINARY + "' ";
  const std::string file = home.str() + "/cfg/qsopad/qsopad.conf";

  ShellResult r = shell(run + "--settings");
  EXPECT_EQ(r.status, 0) << r.err;
  // A settings file that is not there is no error: the status is 0 and the first output line says
  // so.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "settings file: " + file + " (not there)");
  EXPECT_NE(r.out.find("\ncall_check  = off"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(default)"), std::string::npos) << r.out;

  r = shell(run + "--settings --init");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(file), Settings::initialText());
  writeFile(file, "call_check = on\nrig = localhost:4532\nfrobnicate = 3\n");
  r = shell(run + "--settings --init");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "qsopad: " + file + " is there already; it is left as it is\n");
  EXPECT_EQ(readFile(file), "call_check = on\nrig = localhost:4532\nfrobnicate = 3\n");

  r = shell(run + "--settings");
  EXPECT_NE(r.out.find("\ncall_check  = on"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(file, line 1)"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "qsopad: " + file + ":3: unknown setting 'frobnicate'\n");
  // Leaves out the env -u of the other runs, since here a variable has to win over the file.
  r = shell("cd '" + home.str() + "' && QSOPAD_WAS=yes XDG_CONFIG_HOME='" + home.str() + "/cfg' '" + QSOPAD_BINARY +
            "' --settings");
  // Names are padded to one width: "was" with 9 blanks and "call_check" with 2 both take 12
  // columns before the equals sign.
  EXPECT_NE(r.out.find("\nwas         = on"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(environment, QSOPAD_WAS)"), std::string::npos) << r.out;

  // Told before anything else, even where the logbook cannot start.
  r = shell(run);
  // The failure comes from the missing terminal, not from the bad line, whose message has to stand
  // first.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "qsopad: " + file + ":3: unknown setting 'frobnicate'\n" +
                       "qsopad: needs a terminal (standard input and output must be a tty)\n");
}

// The subcommands map the drives through the same settings: a data path on
// C: is found where the file's drive_c names.
TEST(SettingsCommand, TheSubcommandsMapTheDrivesOfTheFile) {
  TempDir home;
  writeFile(home.path() / "DEFALT.DRV", "C:\\" + std::string(29, ' '));
  writeFile(home.path() / "elsewhere" / "DataSet.dat", std::string(315, '\0'));
  writeFile(home.path() / "elsewhere" / "ScrDat.dat", "");
  writeFile(home.path() / "elsewhere" / "Loga.dat", "");
  writeFile(home.path() / "cfg" / "qsopad" / "qsopad.conf", "drive_c = " + home.str() + "/elsewhere\n");
  const std::string run = "cd '" + home.str() + "' && env -u QSOPAD_DRIVE_C XDG_CONFIG_HOME='" + home.str() +
                          "/cfg' '" + QSOPAD_BINARY + "' ";
  ShellResult r = shell(run + "export-adif -o out.adi");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("0 contacts exported"), std::string::npos) << r.err;
  r = shell(run + "import-adif --dry-run out.adi");
  EXPECT_EQ(r.status, 0) << r.err;
  // With drive_c gone from the file and QSOPAD_DRIVE_C cleared, nothing leads to elsewhere any
  // more, so the same export must fail.
  writeFile(home.path() / "cfg" / "qsopad" / "qsopad.conf", "");
  r = shell(run + "export-adif -o out.adi");
  EXPECT_EQ(r.status, 1) << "without the drive the files are not there\n" << r.err;
}

// Something other than a file where the settings file belongs is told, and
// the settings keep their defaults: a FIFO is never opened (it would wait
// for a writer), a directory is not read.
TEST(SettingsCommand, NoFileInItsPlaceIsToldAndNeverWaitedFor) {
  const struct {
    const char* make;  // shell commands that put it at FILE
    const char* told;
  } cases[] = {
      {"mkfifo \"$FILE\"", "not a file"},
      {"mkdir \"$FILE\"", "not a file"},
  };
  for (const auto& c : cases) {
    TempDir home;
    const std::string file = home.str() + "/cfg/qsopad/qsopad.conf";
    // The directory is made first, then the case's command puts its object at FILE. timeout ends a
    // program that hangs after 10 seconds, so a blocked open fails the test and does not stall the
    // whole run.
    const std::string run = "cd '" + home.str() + "' && FILE='" + file + "' && mkdir -p cfg/qsopad && " + c.make +
                            " && env -u QSOPAD_CALL_CHECK XDG_CONFIG_HOME='" + home.str() + "/cfg' timeout 10 '" +
                            QSOPAD_BINARY + "' ";
    ShellResult r = shell(run + "--settings");
    EXPECT_EQ(r.status, 0) << c.make << "\n" << r.err;
    EXPECT_EQ(r.err, "qsopad: " + file + ": cannot be read (" + c.told + "); every setting keeps its default\n")
        << c.make;
    EXPECT_NE(r.out.find("\ncall_check  = off"), std::string::npos) << c.make << "\n" << r.out;
    r = shell(run + "export-adif -o out.adi");
    // 124 is the status timeout gives when it had to stop the program. Other statuses pass,
    // because this home holds no logbook data and the export may fail for that reason.
    EXPECT_NE(r.status, 124) << c.make << ": waited on the settings file";
  }
}

}  // namespace qsopad::test
