#include "adif/export_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>

#include "adif/adi_export.h"
#include "adif/adif_tables.h"
#include "adif/log_reader.h"
#include "frame/dos_path.h"

namespace qsopad::adif {

namespace {

const char* kUsage =
    "usage: qsopad export-adif [-o FILE] [--dir DIR]\n"
    "\n"
    "Writes the log as an ADIF 3.1.7 file (ADI) on standard output, or in FILE,\n"
    "and tells on standard error what was exported. DEFALT.DRV in the current\n"
    "directory, or in DIR, names the data directory, as for the logbook itself.\n"
    "The data files are only read.\n";

// Notes beyond this many are counted, not listed: the summary stays readable
// for a log of thousands of contacts.
constexpr size_t kNotesShown = 100;

struct Options {
  std::string output;  // empty: standard output
  std::string dir = ".";
};

// The options, or a text saying what is wrong with them; `help` when asked.
std::string parse(const std::vector<std::string>& args, Options& o, bool& help) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into, const std::string& name) -> std::string {
      if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0) {
        into = a.substr(name.size() + 1);
        return {};
      }
      if (i + 1 >= args.size()) return a + " needs a value";
      into = args[++i];
      return {};
    };
    std::string problem;
    if (a == "-h" || a == "--help") help = true;
    else if (a == "-o" || a == "--output" || a.rfind("--output=", 0) == 0) problem = value(o.output, "--output");
    else if (a == "--dir" || a.rfind("--dir=", 0) == 0) problem = value(o.dir, "--dir");
    else problem = "unknown argument '" + a + "'";
    if (!problem.empty()) return problem;
  }
  if (o.output == "-") o.output.clear();
  if (o.dir.empty()) return "--dir needs a directory";
  return {};
}

std::string utcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d %H%M%S", &utc);
  return text;
}

std::string counted(int n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The output must not be one of the files it is made from.
void refuseDataFile(const std::string& output, const LoadedLog& log) {
  struct stat target {};
  if (::stat(output.c_str(), &target) != 0) return;
  for (const std::string& f : log.hostFiles) {
    struct stat st {};
    if (::stat(f.c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino)
      throw ExportError(output + " is the data file " + f + ": not overwritten");
  }
}

void write(const std::string& text, const std::string& output, std::ostream& out) {
  if (output.empty()) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) throw ExportError("cannot write to standard output");
    return;
  }
  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  if (!file) throw ExportError("cannot write " + output + ": " + std::strerror(errno));
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (!file) throw ExportError("cannot write " + output + ": " + std::strerror(errno));
}

void report(const ExportSummary& s, std::ostream& err) {
  err << "qsopad export-adif: " << counted(s.exported, "contact", "contacts") << " exported, "
      << counted(s.deletedSkipped, "deleted entry", "deleted entries") << " skipped, ";
  if (s.emptySkipped > 0) err << counted(s.emptySkipped, "empty record", "empty records") << " skipped, ";
  err << counted(s.unmapped, "unmapped value", "unmapped values") << " kept in APP_QSOPAD_ fields, "
      << counted(s.warnings, "warning", "warnings") << "\n";
  for (size_t i = 0; i < s.notes.size() && i < kNotesShown; ++i) err << "  " << s.notes[i] << "\n";
  if (s.notes.size() > kNotesShown) err << "  ... and " << s.notes.size() - kNotesShown << " more\n";
}

}  // namespace

int exportAdif(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  bool help = false;
  if (const std::string problem = parse(args, o, help); !problem.empty()) {
    err << "qsopad export-adif: " << problem << "\n" << kUsage;
    return 2;
  }
  if (help) {
    out << kUsage;
    return 0;
  }
  try {
    struct stat dir {};
    if (::stat(o.dir.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) throw ExportError(o.dir + " is not a directory");
    LoadedLog log = readLog(HostPaths(o.dir));
    log.input.programVersion = QSOPAD_VERSION;
    log.input.createdTimestamp = utcTimestamp();
    ExportSummary summary;
    const std::string text = exportAdi(log.input, summary);
    if (!o.output.empty()) refuseDataFile(o.output, log);
    write(text, o.output, out);
    report(summary, err);
    return 0;
  } catch (const ExportError& e) {
    err << "qsopad export-adif: " << e.what() << "\n";
    return 1;
  }
}

int exportAdifCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return exportAdif(args, std::cout, std::cerr);
}

}  // namespace qsopad::adif
