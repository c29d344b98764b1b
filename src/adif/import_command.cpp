#include "adif/import_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "adif/confirmations.h"
#include "adif/data_directory.h"
#include "adif/field_tally.h"
#include "adif/import_append.h"
#include "adif/import_mapping.h"
#include "adif/import_reader.h"
#include "frame/data_lock.h"
#include "frame/dos_path.h"
#include "frame/extra_fields.h"
#include "frame/record_file.h"
#include "frame/record_reader.h"
#include "frame/records.h"

namespace qsopad::adif {

namespace {

const char* kUsage =
    "usage: qsopad import-adif FILE [--dir DIR] [--dry-run]\n"
    "       qsopad import-adif FILE --confirmations [--dir DIR] [--dry-run]\n"
    "\n"
    "Adds the contacts of an ADIF file (ADI, as other logging programs and\n"
    "qsopad export-adif write it) to the log after the last one, each with the\n"
    "station set-up its record gives (MY_NAME, or the profile's name, MY_RIG,\n"
    "TX_PWR, MY_ANTENNA). A contact already in the log or earlier in the file\n"
    "(the same call, date, time, band and mode) is skipped, and so is a record\n"
    "without CALL, QSO_DATE or TIME_ON. FILE - reads standard input.\n"
    "DEFALT.DRV in the current directory, or in DIR, names the data directory,\n"
    "as for the logbook itself; QSOPAD must not be running on it. A file that\n"
    "is not ADI, or a failure while writing, leaves the log as it was.\n"
    "Tells on standard error what was imported, skipped or cut to fit.\n"
    "\n"
    "A LoTW report (lotwreport.adi) is merged instead: each of its records\n"
    "marks the one contact it confirms (the same call and band, the time within\n"
    "30 minutes, the same mode or mode group) with LOTW_QSL_RCVD, LOTW_QSLRDATE\n"
    "and LOTW_QSL_SENT, kept beside the log; nothing is appended.\n"
    "\n"
    "  --dir DIR   work as if run in DIR\n"
    "  --dry-run   read and tell everything, write nothing\n"
    "  --confirmations\n"
    "              merge any file of confirmations (an eQSL download, a Club\n"
    "              Log report) in the same way, keeping its own QSL fields\n"
    "              (EQSL_QSL_RCVD, ...)\n";

// Notes beyond this many are counted, not listed.
constexpr size_t kNotesShown = 100;

// The import cannot go on; the text says why, and that nothing changed.
class ImportError : public CommandError {
 public:
  using CommandError::CommandError;
};

struct Options {
  std::string file;
  std::string dir = ".";
  bool dryRun = false;
  bool confirmations = false;
};

std::string parse(const std::vector<std::string>& args, Options& o, bool& help) {
  bool haveFile = false, optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsEnd && (a == "-h" || a == "--help")) {
      help = true;
    } else if (!optionsEnd && a == "--dry-run") {
      o.dryRun = true;
    } else if (!optionsEnd && a == "--confirmations") {
      o.confirmations = true;
    } else if (!optionsEnd && a.rfind("--dir=", 0) == 0) {
      o.dir = a.substr(6);
    } else if (!optionsEnd && a == "--dir") {
      if (i + 1 >= args.size()) return "--dir needs a value";
      o.dir = args[++i];
    } else if (!optionsEnd && a == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && a.size() > 1 && a[0] == '-') {
      return "unknown argument '" + a + "'";
    } else if (haveFile) {
      return "one FILE only ('" + o.file + "' and '" + a + "')";
    } else {
      o.file = a;
      haveFile = true;
    }
  }
  if (help) return {};
  if (!haveFile) return "which FILE to import?";
  if (o.dir.empty()) return "--dir needs a directory";
  return {};
}


std::string readInput(const std::string& file, std::istream& in) {
  if (file == "-") {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ImportError("cannot read standard input");
    return text;
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ImportError("cannot read " + file + ": " + std::strerror(errno));
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw ImportError(file + " is a directory");
  }
  std::string text;
  if (S_ISREG(st.st_mode)) text.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int err = errno;
      ::close(fd);
      throw ImportError("cannot read " + file + ": " + std::strerror(err));
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return text;
}


// The data files as the logbook finds them, and what they hold now.
struct DataFiles {
  std::string dataPath;  // as DEFALT.DRV holds it
  std::string dir;       // its host directory
  std::string logaPath, scrDatPath, extrasPath;
  StationRecord station{};
  long long logaBytes = 0, scrDatBytes = 0;
  long long extrasBytes = 0, extrasTorn = 0;  // Extras.dat up to its last whole frame, and what follows
  int contacts = 0, setUps = 0;
};

// The data directory and the host names of the two files an import adds to.
void locateFiles(const HostPaths& paths, DataFiles& d) {
  const DataDirectory found = findDataDirectory(paths);
  d.dataPath = found.dataPath;
  d.dir = found.dir;
  d.logaPath = paths.hostFile(d.dataPath + "Loga.dat");
  d.scrDatPath = paths.hostFile(d.dataPath + "ScrDat.dat");
  d.extrasPath = paths.hostFile(d.dataPath + std::string(kExtraFieldsName));
}

// A file's length in bytes, 0 when it is missing; only whole records can
// be added to, so that the cut back after a failure restores it exactly.
long long wholeRecords(const std::string& path, size_t recordLength, const std::string& name) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  if (!S_ISREG(st.st_mode)) throw ImportError(path + " is not a file");
  if (st.st_size % static_cast<off_t>(recordLength) != 0)
    throw ImportError(name + " (" + path + ") is " + std::to_string(st.st_size) + " bytes, not a whole number of " +
                      std::to_string(recordLength) + "-byte records: not added to");
  return st.st_size;
}

// Where Extras.dat's last whole frame ends: the import adds after it.
void readExtras(DataFiles& d) {
  const ExtraFields extras = ExtraFields::read(d.extrasPath);
  d.extrasBytes = extras.wholeLength();
  d.extrasTorn = extras.fileLength() - extras.wholeLength();
}

// The profile, the counts and the contacts already stored (deleted entries
// are no longer in the log and do not count as duplicates).
void readStored(const HostPaths& paths, DataFiles& d, std::unordered_set<std::string>& keys) {
  const std::string dataSetPath = paths.hostFile(d.dataPath + "DataSet.dat");
  if (exists(dataSetPath)) {
    RecordFile dataSet(sizeof(StationRecord));
    dataSet.open(dataSetPath, true);
    dataSet.read(1, d.station);
  }
  d.scrDatBytes = wholeRecords(d.scrDatPath, sizeof(OperatingRecord), "ScrDat.dat");
  d.setUps = static_cast<int>(d.scrDatBytes / static_cast<long long>(sizeof(OperatingRecord)));
  d.logaBytes = wholeRecords(d.logaPath, sizeof(LogRecord), "Loga.dat");
  d.contacts = static_cast<int>(d.logaBytes / static_cast<long long>(sizeof(LogRecord)));
  readExtras(d);
  if (d.contacts == 0) return;
  RecordFile loga(sizeof(LogRecord));
  loga.open(d.logaPath, true);
  RecordReader<LogRecord> reader(loga);
  keys.reserve(static_cast<size_t>(d.contacts) * 2);
  for (int n = 1; n <= d.contacts; ++n) {
    const LogRecord& r = reader.at(n);
    if (!r.deleted()) keys.insert(duplicateKey(r));
  }
}

struct Plan {
  std::vector<LogRecord> contacts;
  std::vector<OperatingRecord> setUps;
  int duplicates = 0, invalid = 0;
  std::vector<std::string> notes;
  ExtraFrame extras;  // the fields kept beside the log, for Extras.dat
  FieldTally kept, passedOver;
};

void keepExtras(const DataFiles& d, const ImportedContact& c, Plan& p) {
  for (const auto& field : c.extras) p.kept.add(field.first);
  for (const std::string& name : c.passedOver) p.passedOver.add(name);
  if (!c.extras.empty()) p.extras.set(d.contacts + static_cast<int>(p.contacts.size()), c.contact, c.extras);
}

// Every record of the file, in file order: the contacts to append and the
// set-ups they name, numbered after those stored; a run of contacts with
// the same set-up shares one.
Plan plan(std::string_view text, const DataFiles& d, std::unordered_set<std::string>& keys) {
  Plan p;
  AdiReader reader(text);
  AdiRecord record;
  std::vector<std::string> notes;
  while (reader.next(record)) {
    notes.clear();
    std::optional<ImportedContact> c = importRecord(record, d.station, notes);
    if (c && !keys.insert(duplicateKey(c->contact)).second) {
      ++p.duplicates;
      continue;
    }
    if (!c) ++p.invalid;
    const std::string at = "record " + std::to_string(record.number) + " (line " + std::to_string(record.line) + "): ";
    for (const std::string& n : notes) p.notes.push_back(at + n);
    if (!c) continue;
    if (p.setUps.empty() || std::memcmp(&p.setUps.back(), &c->setup, sizeof(OperatingRecord)) != 0)
      p.setUps.push_back(c->setup);
    c->contact.OperatingRecordNumber.set(d.setUps + static_cast<int>(p.setUps.size()));
    p.contacts.push_back(c->contact);
    keepExtras(d, *c, p);
  }
  return p;
}

void checkLimits(const DataFiles& d, const Plan& p) {
  const long long contacts = d.contacts + static_cast<long long>(p.contacts.size());
  if (contacts > kMaxRecords)
    throw ImportError("Loga.dat holds " + std::to_string(d.contacts) + " contacts and the file has " +
                      std::to_string(p.contacts.size()) + " more to import: " + std::to_string(contacts) +
                      " would pass the " + std::to_string(kMaxRecords) +
                      " that the log numbers hold; nothing imported");
  const long long setUps = d.setUps + static_cast<long long>(p.setUps.size());
  if (setUps > kMaxRecords)
    throw ImportError("ScrDat.dat holds " + std::to_string(d.setUps) + " set-ups and the import needs " +
                      std::to_string(p.setUps.size()) + " more: " + std::to_string(setUps) + " would pass the " +
                      std::to_string(kMaxRecords) + " that the set-up numbers hold; nothing imported");
}

template <class R>
std::string_view bytesOf(const std::vector<R>& records) {
  return {reinterpret_cast<const char*>(records.data()), records.size() * sizeof(R)};
}

// "  kept beside the log in Extras.dat: 3 fields: GRIDSQUARE (2), CNTY (1)"
void tally(std::ostream& err, const std::string& what, const FieldTally& t) {
  if (t.total == 0) return;
  err << "  " << what << ": " << counted(t.total, "field", "fields") << ":";
  for (size_t i = 0; i < t.counts.size(); ++i)
    err << (i == 0 ? " " : ", ") << t.counts[i].first << " (" << t.counts[i].second << ")";
  err << "\n";
}

void report(const Options& o, const DataFiles& d, const Plan& p, std::ostream& err) {
  const long long n = static_cast<long long>(p.contacts.size());
  err << "qsopad import-adif: ";
  if (o.dryRun)
    err << "dry run, nothing written: " << counted(n, "contact", "contacts") << " to import";
  else
    err << counted(n, "contact", "contacts") << " imported";
  if (n > 0) {
    err << " into " << d.dataPath << " as log number" << (n == 1 ? " " : "s ") << d.contacts + 1;
    if (n > 1) err << " to " << d.contacts + n;
    err << " with " << counted(static_cast<long long>(p.setUps.size()), "new set-up", "new set-ups");
  }
  err << ", " << counted(p.duplicates, "duplicate", "duplicates") << " skipped, "
      << counted(p.invalid, "invalid record", "invalid records") << " skipped, "
      << counted(static_cast<long long>(p.notes.size()), "warning", "warnings") << "\n";
  tally(err, "kept beside the log in " + std::string(kExtraFieldsName), p.kept);
  tally(err, "passed over, without a value", p.passedOver);
  for (size_t i = 0; i < p.notes.size() && i < kNotesShown; ++i) err << "  " << p.notes[i] << "\n";
  if (p.notes.size() > kNotesShown) err << "  ... and " << p.notes.size() - kNotesShown << " more\n";
}

// ADX, the XML form of ADIF, is not read: said plainly rather than as the
// first tag ADI would refuse.
void refuseAdx(std::string_view text, const std::string& name) {
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
  const std::string head = upper(text.substr(at, 5));
  if (head == "<?XML" || head.rfind("<ADX", 0) == 0)
    throw ImportError(name + " is an ADX (XML) file: QSOPAD reads ADI files only; nothing imported");
}

// A file of confirmations merged: each record marks the contact it
// confirms, in one frame of Extras.dat, all or nothing.
void mergeConfirmations(const Options& o, const DataFiles& d, std::string_view text, bool lotw, std::ostream& err) {
  std::vector<LogRecord> log(static_cast<size_t>(d.contacts));
  if (d.contacts > 0) {
    RecordFile loga(sizeof(LogRecord));
    loga.open(d.logaPath, true);
    RecordReader<LogRecord> reader(loga);
    for (int n = 1; n <= d.contacts; ++n) log[static_cast<size_t>(n - 1)] = reader.at(n);
  }
  const ExtraFields extras = ExtraFields::read(d.extrasPath);
  const MergePlan m = planMerge(text, log, extras, lotw);
  if (!o.dryRun && !m.frame.empty()) {
    if (d.extrasTorn > 0) cutExtraFieldsTo(d.extrasPath, d.extrasBytes);
    try {
      appendAllOrNothing({{d.extrasPath, d.extrasBytes, m.frame.bytes()}});
    } catch (const AppendFailed& e) {
      throw ImportError(std::string(e.what()) + (e.undone ? ": Extras.dat is as it was; nothing merged"
                                                          : ": Extras.dat may hold part of the merge"));
    }
  }
  const std::string what = lotw ? "LoTW report" : "confirmations";
  err << "qsopad import-adif: ";
  if (o.dryRun) err << "dry run, nothing written: " << what << " to merge into " << d.dataPath;
  else err << what << " merged into " << d.dataPath;
  err << ": " << counted(m.records, "record", "records") << ", " << m.matched << " matched, "
      << counted(m.newlyConfirmed, "contact", "contacts") << " newly confirmed, " << m.alreadyConfirmed
      << " already confirmed, " << m.unmatched.size() << " matching no contact, " << m.ambiguous.size()
      << " matching more than one contact; nothing appended\n";
  tally(err, "kept beside the log in " + std::string(kExtraFieldsName), m.kept);
  tally(err, "passed over", m.passedOver);
  for (const std::string& line : m.unmatched) err << "  " << line << "\n";
  for (const std::string& line : m.ambiguous) err << "  " << line << "\n";
}

}  // namespace

int importAdif(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Options o;
  bool help = false;
  if (const std::string problem = parse(args, o, help); !problem.empty()) {
    err << "qsopad import-adif: " << problem << "\n" << kUsage;
    return 2;
  }
  if (help) {
    out << kUsage;
    return 0;
  }
  const std::string name = o.file == "-" ? std::string("standard input") : o.file;
  try {
    struct stat dir {};
    if (::stat(o.dir.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) throw ImportError(o.dir + " is not a directory");
    const std::string text = readInput(o.file, in);
    refuseAdx(text, name);
    const HostPaths paths(o.dir);
    DataFiles d;
    locateFiles(paths, d);
    // Held to the end: the counts read below stay true while the files are
    // written, and the logbook cannot start on them meanwhile.
    DataLock lock;
    if (const std::string problem = lock.lock(d.dir); !problem.empty())
      throw ImportError(problem + ": nothing imported");
    std::unordered_set<std::string> keys;
    readStored(paths, d, keys);
    const std::string_view adi = withoutLotwEnd(text);
    if (const bool lotw = isLotwReport(adi); lotw || o.confirmations) {
      mergeConfirmations(o, d, adi, lotw, err);
      return 0;
    }
    const Plan p = plan(adi, d, keys);
    checkLimits(d, p);
    if (!o.dryRun && !p.contacts.empty()) {
      try {
        const std::string extras = p.extras.empty() ? std::string() : p.extras.bytes();
        if (!extras.empty() && d.extrasTorn > 0) cutExtraFieldsTo(d.extrasPath, d.extrasBytes);
        appendAllOrNothing({{d.scrDatPath, d.scrDatBytes, bytesOf(p.setUps)},
                            {d.logaPath, d.logaBytes, bytesOf(p.contacts)},
                            {d.extrasPath, d.extrasBytes, extras}});
      } catch (const AppendFailed& e) {
        throw ImportError(std::string(e.what()) + (e.undone
                                                       ? ": ScrDat.dat and Loga.dat are as they were; nothing imported"
                                                       : ": ScrDat.dat and Loga.dat may hold part of the import"));
      }
    }
    report(o, d, p, err);
    return 0;
  } catch (const AdiSyntaxError& e) {
    err << "qsopad import-adif: " << name << ", line " << e.line << ", column " << e.column << ": " << e.what()
        << ": not an ADI file that can be read; nothing imported\n";
  } catch (const CommandError& e) {
    err << "qsopad import-adif: " << e.what() << "\n";
  } catch (const FileError& e) {
    err << "qsopad import-adif: " << e.what() << "; nothing imported\n";
  }
  return 1;
}

int importAdifCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return importAdif(args, std::cin, std::cout, std::cerr);
}

}  // namespace qsopad::adif
