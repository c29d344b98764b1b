/*
 * Writes the log as ADIF text in one pass, with the account of it on a second stream so that the
 * data can be piped. exportAdif parses the options, opens the log, reads the country file and the
 * extra fields, then feeds the contacts to an AdiWriter, whose text goes to the Output in pieces.
 * The writer counts into an ExportSummary, which is reported once the output is closed. The status
 * is 0 for success or help, 1 for a CommandError and 2 for wrong arguments.
 */
#include "adif/export_command.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>

#include "adif/adi_export.h"
#include "adif/command_line.h"
#include "adif/confirmations.h"
#include "adif/log_reader.h"
#include "adif/output_file.h"
#include "country/country_file.h"
#include "frame/dos_path.h"
#include "frame/extra_fields.h"
#include "frame/record_file.h"
#include "frame/settings.h"

namespace qsopad::adif {

namespace {

const char* kUsage =
    "usage: qsopad export-adif [-o FILE] [--dir DIR] [--country] [--lotw-pending]\n"
    "\n"
    "Writes the log as an ADIF 3.1.7 file (ADI) on standard output, or in FILE,\n"
    "and tells on standard error what was exported. DEFALT.DRV in the current\n"
    "directory, or in DIR, names the data directory, as for the logbook itself.\n"
    "The data files are only read, but for undoing an import that a kill or a\n"
    "power cut left unfinished; an import writing them is waited for.\n"
    "\n"
    "With --country each record whose call the country file resolves gets\n"
    "COUNTRY, DXCC, CQZ, ITUZ and CONT; the file is QSOPAD_CTY, else\n"
    "/usr/share/hamradio-files/cty.dat (with cty.csv beside it for DXCC).\n"
    "\n"
    "  --lotw-pending   only the contacts not yet marked LOTW_QSL_SENT, for\n"
    "                   signing with TQSL\n";

struct Options {
  std::string output;  // empty: standard output
  std::string dir = ".";
  bool country = false;  // the entity of each call added
  bool lotwPending = false;
};

// The options, or a text saying what is wrong with them; `help` when asked.
std::string parse(const std::vector<std::string>& args, Options& o, bool& help) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string problem;
    // Help does not end the loop: a wrong argument after -h is still found, and exportAdif then
    // returns 2 instead of 0.
    if (a == "-h" || a == "--help") help = true;
    else if (a == "--lotw-pending") o.lotwPending = true;
    else if (a == "-o") problem = optionValue(args, i, "-o", o.output);
    else if (isOption(a, "--output")) problem = optionValue(args, i, "--output", o.output);
    else if (isOption(a, "--dir")) problem = optionValue(args, i, "--dir", o.dir);
    else if (a == "--country") o.country = true;
    else problem = "unknown argument '" + a + "'";
    if (!problem.empty()) return problem;
  }
  // A lone dash means standard output by convention; once cleared, it takes the same path as no -o
  // at all.
  if (o.output == "-") o.output.clear();
  if (o.dir.empty()) return "--dir needs a directory";
  return {};
}

// Eight digits, a blank and six digits, in UTC whatever the host's time zone: 15 characters and
// the closing NUL, so the buffer has room to spare.
std::string utcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d %H%M%S", &utc);
  return text;
}

void report(const ExportSummary& s, std::ostream& err) {
  err << "qsopad export-adif: " << counted(s.exported, "contact", "contacts") << " exported, "
      << counted(s.deletedSkipped, "deleted entry", "deleted entries") << " skipped, ";
  // Empty records are mentioned only when there were some; the other counts are told even when
  // they are 0.
  if (s.emptySkipped > 0) err << counted(s.emptySkipped, "empty record", "empty records") << " skipped, ";
  err << counted(s.unmapped, "unmapped value", "unmapped values") << " kept in APP_QSOPAD_ fields, "
      << counted(s.warnings, "warning", "warnings") << "\n";
  for (const std::string& note : s.notes) err << "  " << note << "\n";
  if (s.notesNotKept > 0) err << "  ... and " << s.notesNotKept << " more\n";
}

// The ADIF fields of the entity of the contact's call, as ADIF names the
// DXCC entity: a non-DXCC one under its parent.
void countryFields(const country::CountryFile& file, const LogRecord& r, std::vector<AddedField>& out) {
  const country::Resolution found = file.resolve(getText(r.HisCall));
  // A call that the file does not resolve gets none of these fields, and the export goes on.
  if (!found) return;
  // The name and number come from the parent, the zones and continent from the place found for the
  // call itself. The parent is used as an index without a test, so it must be valid for DXCC
  // entities too.
  const country::Entity& dxcc = file.entities()[found.entity->parent];
  out.push_back({"COUNTRY", upper(dxcc.name)});
  if (dxcc.dxccNumber > 0) out.push_back({"DXCC", std::to_string(dxcc.dxccNumber)});
  out.push_back({"CQZ", std::to_string(found.place.cqZone)});
  out.push_back({"ITUZ", std::to_string(found.place.ituZone)});
  out.push_back({"CONT", found.place.continent});
}

// The country file of the cty setting, read before anything is written.
country::CountryFile countries(const Settings& settings) {
  try {
    return country::CountryFile::read(country::countryFilePath(settings.text("cty")));
  } catch (const country::CountryFileError& e) {
    throw ExportError(e.what());
  }
}

// Whether a contact is marked as uploaded to LoTW (or confirmed there,
// which it could not be without).
bool sentToLotw(const ExtraFields& extras, int n, const LogRecord& r) {
  // Spares the look-ups for each contact when the log has no kept fields, since nothing can be
  // marked then.
  if (extras.empty()) return false;
  const std::string_view sent = extras.get(n, r, "LOTW_QSL_SENT");
  return (sent == "Y" || sent == "y") || confirmedByLotw(extras, n, r);
}

// The text is handed on in pieces of this size: large enough for few
// writes, small enough to stay out of the way.
constexpr size_t kWriteAt = 256 * 1024;

}  // namespace

int exportAdif(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Settings& settings) {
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
    // Tested before the log is opened, so that a wrong --dir is told as such and not as a missing
    // data file.
    struct stat dir {};
    if (::stat(o.dir.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) throw ExportError(o.dir + " is not a directory");
    const HostPaths paths(o.dir, settings.drives());
    LogFiles files{paths};
    for (const std::string& notice : files.notices()) err << "qsopad export-adif: " << notice << "\n";
    std::optional<country::CountryFile> cty;
    if (o.country) cty = countries(settings);
    std::optional<Output> sink;
    // Standard output sent with >> onto the log would take the text for records.
    if (o.output.empty() && &out == &std::cout) refuseDataFile(STDOUT_FILENO, "standard output", files);
    // The optional lets one name hold either kind of Output. Exactly one branch fills it, which
    // the later uses of sink rely on.
    if (o.output.empty()) sink.emplace(out);
    else sink.emplace(o.output, files);

    // What the contacts carry beyond their records, when the log has any.
    ExtraFields extras;
    try {
      extras = ExtraFields::read(paths.hostFile(files.dataPath() + std::string(kExtraFieldsName)));
    } catch (const FileError& e) {
      throw ExportError(e.what());
    }
    ExportSummary summary;
    // The writer works with summary, extras and cty where they stand, so they are declared before
    // it and outlive it.
    AdiWriter writer(files.station(), summary);
    writer.useExtras(&extras);
    if (cty)
      writer.addFields([&cty](const LogRecord& r, std::vector<AddedField>& out) { countryFields(*cty, r, out); });
    writer.header(QSOPAD_VERSION, utcTimestamp());
    const int contacts = files.contacts();
    long sentSkipped = 0;
    // Contact numbers run from 1 to the count inclusive, and extras are looked up by the same
    // number. An empty log skips the loop but still gets its header.
    for (int n = 1; n <= contacts; ++n) {
      const LogRecord& r = files.contact(n);
      // A contact left out here never reaches the writer, so the summary does not know of it and
      // sentSkipped is its only count. Of 10 contacts with 4 marked as sent, the writer is given
      // 6.
      if (o.lotwPending && sentToLotw(extras, n, r)) {
        ++sentSkipped;
        continue;
      }
      writer.entry(n, r, [&files](const LogRecord& contact) { return files.setUpOf(contact); });
      // The size is tested after a whole entry, so a piece can run past 262144 bytes by part of
      // the last one. The text must be written before taken() tells the writer that it has been
      // handed on.
      if (writer.text().size() >= kWriteAt) {
        sink->write(writer.text());
        writer.taken();
      }
    }
    // What gathered since the last full piece is still unwritten; for a small log that is the
    // whole export. finish() comes first so that whatever it adds goes out too.
    writer.finish();
    sink->write(writer.text());
    // Closed before the report, so that a failure thrown here is met before the export is told as
    // done.
    sink->close();
    report(summary, err);
    if (o.lotwPending) err << "  " << counted(sentSkipped, "contact", "contacts") << " already sent to LoTW left out\n";
    return 0;
  } catch (const CommandError& e) {
    err << "qsopad export-adif: " << e.what() << "\n";
    return 1;
  }
}

int exportAdifCommand(int argc, char** argv, const Settings& settings) {
  // Skips the command's own name in argv[0]; argc must therefore be at least 1.
  std::vector<std::string> args(argv + 1, argv + argc);
  return exportAdif(args, std::cout, std::cerr, settings);
}

}  // namespace qsopad::adif
