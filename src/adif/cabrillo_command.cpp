/*
 * Runs the contest log export from the command line: parse sorts the arguments into Options,
 * request checks them and makes a CabrilloRequest, and exportCabrillo feeds every contact of the
 * data directory to a CabrilloLog built from it. parse and request tell trouble as text, empty
 * when there is none, and this is settled before the data directory is looked at. The whole log is
 * built in memory before the output is opened. Notices, problems and the closing counts go to the
 * error stream, so standard output can carry the log alone. The exit code is 0 when done, 2 for
 * wrong arguments and 1 for a CommandError during the work.
 */
#include "adif/cabrillo_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include "adif/adif_values.h"
#include "adif/cabrillo_log.h"
#include "adif/cabrillo_tables.h"
#include "adif/command_line.h"
#include "adif/log_reader.h"
#include "adif/output_file.h"
#include "base/ascii.h"
#include "frame/shown_text.h"

namespace qsopad::adif {

namespace {

// The first blank line must stay right after the synopsis: exportCabrillo cuts the text there when
// it reports a wrong argument.
const char* kUsage =
    "usage: qsopad export-cabrillo --contest NAME --from WHEN --to WHEN\n"
    "                              [--sent EXCHANGE] [--received FIELDS]\n"
    "                              [--category-... VALUE] [--claimed-score N] [--club TEXT]\n"
    "                              [--operators CALLS] [--soapbox TEXT] [-o FILE] [--dir DIR]\n"
    "\n"
    "Writes the contacts made from WHEN to WHEN (UTC, both included: YYYY-MM-DD\n"
    "or YYYY-MM-DDTHHMM) as a Cabrillo 3.0 contest log on standard output, or in\n"
    "FILE, and tells on standard error what was exported. NAME is the contest's\n"
    "name as its sponsor gives it (A-Z, 0-9 and -, at most 32). EXCHANGE is what\n"
    "was sent, with {serial} (counted from 1), {rst} (the report given) and\n"
    "{state} (the profile's) in it; \"{rst} {state}\" by default. FIELDS are the\n"
    "contact's fields received, with commas between them: rst, state, ten-ten,\n"
    "comments, name, city, zip, power; rst,state by default. The CATEGORY tags:\n"
    "--category-assisted, -band, -mode, -operator, -power, -station, -time,\n"
    "-transmitter and -overlay. DEFALT.DRV in the current directory, or in DIR,\n"
    "names the data directory; the data files are only read.\n";

constexpr const char* kCommand = "qsopad export-cabrillo: ";

// An option not given stays nullopt, which differs from one given as empty; parse also uses this
// to notice an option given twice.
struct Options {
  std::optional<std::string> contest, from, to, sent, received, output, dir, claimedScore, club, operators;
  // One slot for each entry of categoryTags(), in the same order; parse and request both pair them
  // by index.
  std::vector<std::optional<std::string>> categories = std::vector<std::optional<std::string>>(categoryTags().size());
  std::vector<std::string> soapbox;
  bool help = false;
};

// A value given, for a message: quoted, a line end in it shown as \x0A.
std::string quoted(const std::string& value) { return "'" + escapedText(value) + "'"; }

std::string joined(std::span<const std::string_view> values) {
  std::string out;
  for (std::string_view v : values) out += (out.empty() ? "" : ", ") + std::string(v);
  return out;
}

// The option's value: the next argument, or what follows "=".
std::string parse(const std::vector<std::string>& args, Options& o) {
  // Ties an option's name to the Options member it fills, so a new option with a single value
  // needs only a member and a row here, besides its handling in request.
  struct Single {
    std::string_view name;
    std::optional<std::string> Options::*value;
  };
  static const Single kSingles[] = {
      {"--contest", &Options::contest},
      {"--from", &Options::from},
      {"--to", &Options::to},
      {"--sent", &Options::sent},
      {"--received", &Options::received},
      {"--output", &Options::output},
      {"-o", &Options::output},
      {"--dir", &Options::dir},
      {"--claimed-score", &Options::claimedScore},
      {"--club", &Options::club},
      {"--operators", &Options::operators},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Reading goes on after the help option, so a wrong argument beside it is still reported in
    // place of the help.
    if (a == "-h" || a == "--help") {
      o.help = true;
      continue;
    }
    // Without a "=" find gives npos and the name is the whole argument.
    const std::string name = a.substr(0, a.find('='));
    std::string value, problem;
    std::optional<std::string>* into = nullptr;
    for (const Single& s : kSingles)
      if (name == s.name) into = &(o.*s.value);
    const auto tags = categoryTags();
    for (size_t t = 0; t < tags.size(); ++t)
      if (name == tags[t].option) into = &o.categories[t];
    if (!into && name != "--soapbox") return "unknown argument " + quoted(a);
    if (problem = optionValue(args, i, name, value); !problem.empty()) return problem;
    // No target at this point can only mean --soapbox, which may be repeated and keeps its lines
    // in the order given.
    if (!into) {
      o.soapbox.push_back(value);
      continue;
    }
    // -o and --output share one member, so giving both counts as giving it twice.
    if (*into) return name + " is given twice";
    *into = value;
  }
  if (o.dir && o.dir->empty()) return "--dir needs a directory";
  return {};
}

// False when the text is too short, so the iterators stay inside it. A count of 0 gives true,
// which is why the score check tests for empty on its own.
bool digits(std::string_view s, size_t from, size_t count) {
  if (s.size() < from + count) return false;
  return std::all_of(s.begin() + from, s.begin() + from + count, [](char c) { return c >= '0' && c <= '9'; });
}

// YYYY-MM-DD or YYYY-MM-DDTHHMM as a UTC minute; a date alone stands for
// its first minute, or for `end` its last.
std::optional<UtcMinute> parseWhen(const std::string& s, bool end) {
  // The length is tested first, because the fixed positions 4, 7 and 10 are read straight after
  // it.
  if (!(s.size() == 10 || (s.size() == 15 && (s[10] == 'T' || s[10] == 't'))) || s[4] != '-' || s[7] != '-' ||
      !digits(s, 0, 4) || !digits(s, 5, 2) || !digits(s, 8, 2) || (s.size() == 15 && !digits(s, 11, 4)))
    return std::nullopt;
  // The log's two-digit years reach 1969 to 2068.
  const std::optional<std::string> date = adifDate(s.substr(5, 2) + "-" + s.substr(8, 2) + "-" + s.substr(0, 4));
  // Comparing as text works because both sides are eight digits with the year first. adifDate
  // alone would let four-digit years from 1930 through.
  if (!date || *date < "19690101" || *date > "20681231") return std::nullopt;
  std::string hhmm = end ? "2359" : "0000";
  if (s.size() == 15) {
    const auto time = adifTime(s.substr(11, 4));
    if (!time) return std::nullopt;
    hhmm = *time;
  }
  // The minute is the twelve digits read as one number: 2024-05-04 gives 202405040000 as a start
  // and 202405042359 as an end. Such numbers compare in time order, but their difference is not a
  // count of minutes.
  return std::stoll(*date + hhmm);
}

// Line ends fail too, so a value cannot start a further line in the log. Bytes above 0x7E fail
// whether char is signed or not.
bool printableAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The request the options make, or `problem` saying what is wrong with them.
CabrilloRequest request(const Options& o, std::string& problem) {
  CabrilloRequest r;
  r.programVersion = QSOPAD_VERSION;
  // Keeps the first problem only; later checks still run but cannot replace it.
  auto fail = [&problem](std::string why) {
    if (problem.empty()) problem = std::move(why);
  };
  for (const char* name : {"--contest", "--from", "--to"}) {
    const bool given = name == std::string_view("--contest") ? bool(o.contest)
                       : name == std::string_view("--from")  ? bool(o.from)
                                                             : bool(o.to);
    if (!given) fail(std::string(name) + " is needed");
  }
  // The three options are dereferenced below, so the function must not go on without them.
  if (!problem.empty()) return r;

  r.contest = upper(*o.contest);
  if (r.contest.empty() || r.contest.size() > 32 || !std::all_of(r.contest.begin(), r.contest.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
      }))
    fail("--contest: " + quoted(*o.contest) + " is no contest name: A-Z, 0-9 and -, at most 32 of them");
  // The flag picks which end of the day a bare date means, so the same date for both options
  // covers that whole day.
  const auto from = parseWhen(*o.from, false), to = parseWhen(*o.to, true);
  if (!from) fail("--from: " + quoted(*o.from) + " is no time: YYYY-MM-DD or YYYY-MM-DDTHHMM, UTC");
  if (!to) fail("--to: " + quoted(*o.to) + " is no time: YYYY-MM-DD or YYYY-MM-DDTHHMM, UTC");
  if (from && to && *from > *to) fail("--from " + *o.from + " is after --to " + *o.to);
  // The 0 only stands in where a problem has already been recorded, and the caller then leaves the
  // request unused.
  r.from = from.value_or(0);
  r.to = to.value_or(0);

  std::string why;
  r.sent = parseSent(o.sent.value_or("{rst} {state}"), why);
  if (!why.empty()) fail(why);
  why.clear();
  r.received = parseReceived(o.received.value_or("rst,state"), why);
  if (!why.empty()) fail(why);

  const auto tags = categoryTags();
  for (size_t t = 0; t < tags.size(); ++t) {
    if (!o.categories[t]) continue;
    // Values are accepted in any case and passed on in capitals.
    const std::string value = upper(*o.categories[t]);
    if (std::find(tags[t].allowed.begin(), tags[t].allowed.end(), value) == tags[t].allowed.end()) {
      fail(std::string(tags[t].option) + ": " + quoted(*o.categories[t]) + " is not one of " + joined(tags[t].allowed));
      continue;
    }
    // The band goes into a member of its own and not into the tag list with the other categories.
    if (tags[t].tag == "CATEGORY-BAND")
      r.categoryBand = value;
    else
      r.tags.emplace_back(tags[t].tag, value);
  }
  if (o.claimedScore) {
    // The score stays text and is never converted, so leading zeros are kept.
    if (o.claimedScore->empty() || !digits(*o.claimedScore, 0, o.claimedScore->size()) || o.claimedScore->size() > 12)
      fail("--claimed-score: " + quoted(*o.claimedScore) + " is no score: a whole number");
    else
      r.tags.emplace_back("CLAIMED-SCORE", *o.claimedScore);
  }
  if (o.club) {
    if (!printableAscii(*o.club))
      fail("--club: the name takes printable ASCII only");
    else
      r.tags.emplace_back("CLUB", *o.club);
  }
  if (o.operators) {
    // Calls with blanks or commas between them; @ marks the host's call.
    std::string calls, word;
    bool good = true;
    // The blank added at the end closes the last word inside the loop: "k1abc,@w1aw" becomes
    // "K1ABC @W1AW". Several separators in a row leave empty words, which are passed over.
    for (char c : upper(*o.operators) + " ") {
      if (c == ' ' || c == ',') {
        if (word == "@") good = false;
        if (!word.empty()) calls += (calls.empty() ? "" : " ") + word;
        word.clear();
      } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || (c == '@' && word.empty())) {
        word += c;
      } else {
        good = false;
      }
    }
    if (!good || calls.empty())
      fail("--operators: " + quoted(*o.operators) + " is no list of calls (A-Z, 0-9 and /, blanks between them)");
    else
      r.tags.emplace_back("OPERATORS", calls);
  }
  for (const std::string& line : o.soapbox) {
    if (!printableAscii(line))
      fail("--soapbox: the text takes printable ASCII only, one line each");
    else
      r.tags.emplace_back("SOAPBOX", line);
  }
  return r;
}

// Needs a minute of twelve digits, as parseWhen makes them: 202405041800 is shown as
// 2024-05-04T1800.
std::string shownWhen(UtcMinute m) {
  const std::string t = std::to_string(m);
  return t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) + "T" + t.substr(8, 4);
}

void report(const CabrilloSummary& s, const CabrilloRequest& r, std::ostream& err) {
  err << kCommand << counted(s.exported, "contact", "contacts") << " exported, "
      << counted(s.outsideRange, "contact", "contacts") << " of other times, "
      << counted(s.deletedSkipped, "deleted entry", "deleted entries") << " skipped, ";
  if (s.emptySkipped > 0) err << counted(s.emptySkipped, "empty record", "empty records") << " skipped, ";
  err << counted(s.warnings, "warning", "warnings") << "\n";
  // The range is repeated when nothing was exported, so that a mistyped date can be seen at once.
  if (s.exported == 0) err << "  no contact from " << shownWhen(r.from) << " to " << shownWhen(r.to) << " UTC\n";
  for (const std::string& note : s.notes) err << "  " << note << "\n";
  if (s.notesNotKept > 0) err << "  ... and " << s.notesNotKept << " more\n";
}

}  // namespace

int exportCabrillo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Settings::Lookup& drives) {
  Options o;
  std::string problem = parse(args, o);
  if (o.help && problem.empty()) {
    out << kUsage;
    return 0;
  }
  CabrilloRequest r;
  // Skipped after a parse problem, so that the first message is the one shown.
  if (problem.empty()) r = request(o, problem);
  if (!problem.empty()) {
    // The synopsis alone: the whole text would push the reason off a
    // terminal's screen.
    const std::string_view usage = kUsage;
    // The + 1 keeps the line end that closes the synopsis, so the hint starts on a line of its
    // own.
    err << kCommand << problem << "\n"
        << usage.substr(0, usage.find("\n\n") + 1) << "(qsopad export-cabrillo --help tells every option)\n";
    return 2;
  }
  const std::string dirName = o.dir.value_or(".");
  const std::string output = o.output.value_or("-");
  try {
    struct stat dir {};
    if (::stat(dirName.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) throw ExportError(dirName + " is not a directory");
    LogFiles files{HostPaths(dirName, drives)};
    for (const std::string& notice : files.notices()) err << "qsopad export-cabrillo: " << notice << "\n";
    // Everything that can be told before the file is made is told first:
    // an error leaves an earlier file of that name as it was.
    if (output != "-") refuseDataFile(output, files);
    // Handed to the log here and read by report at the end, so it has to outlive the loop over the
    // contacts.
    CabrilloSummary summary;
    CabrilloLog log(r, files.station(), summary);
    const int contacts = files.contacts();
    // Contacts are numbered from 1, and the last number is included.
    for (int n = 1; n <= contacts; ++n) log.entry(n, files.contact(n));
    const std::string text = log.text();

    // Optional because the destination decides which constructor runs: the given stream, or a
    // named file checked against the data files.
    std::optional<Output> sink;
    // A shell may have redirected standard output onto a data file. The descriptor is checked only
    // when out really is std::cout, since it says nothing about another stream a caller passes.
    if (output == "-" && &out == &std::cout) refuseDataFile(STDOUT_FILENO, "standard output", files);
    if (output == "-")
      sink.emplace(out);
    else
      sink.emplace(output, files);
    sink->write(text);
    // Closed before the report, so the counts are told only once write and close have both
    // returned.
    sink->close();
    report(summary, r, err);
    return 0;
  } catch (const CommandError& e) {
    // Only CommandError and types derived from it end here; other exceptions pass on to the
    // caller.
    err << kCommand << e.what() << "\n";
    return 1;
  }
}

int exportCabrilloCommand(int argc, char** argv, const Settings& settings) {
  // argv[0] is left out, because parse would report it as an unknown argument.
  std::vector<std::string> args(argv + 1, argv + argc);
  return exportCabrillo(args, std::cout, std::cerr, settings.drives());
}

}  // namespace qsopad::adif
