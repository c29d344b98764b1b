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
#include "adif/confirmations.h"
#include "adif/log_reader.h"
#include "frame/dos_path.h"
#include "frame/extra_fields.h"
#include "frame/record_file.h"

namespace qsopad::adif {

namespace {

const char* kUsage =
    "usage: qsopad export-adif [-o FILE] [--dir DIR] [--lotw-pending]\n"
    "\n"
    "Writes the log as an ADIF 3.1.7 file (ADI) on standard output, or in FILE,\n"
    "and tells on standard error what was exported. DEFALT.DRV in the current\n"
    "directory, or in DIR, names the data directory, as for the logbook itself.\n"
    "The data files are only read.\n"
    "\n"
    "  --lotw-pending   only the contacts not yet marked LOTW_QSL_SENT, for\n"
    "                   signing with TQSL\n";

struct Options {
  std::string output;  // empty: standard output
  std::string dir = ".";
  bool lotwPending = false;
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
    else if (a == "--lotw-pending") o.lotwPending = true;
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


// The names of the data files, which the program matches whatever their case.
constexpr const char* kDataFileNames[] = {"DEFALT.DRV", "DataSet.dat", "ScrDat.dat", "Loga.dat"};

bool sameName(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

bool sameDirectory(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Where writing `path` would put the bytes: a symbolic link is followed to
// the name it points to, whether that exists yet or not.
std::string finalPath(std::string path) {
  for (int hop = 0; hop < 16; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) break;
    target.resize(static_cast<size_t>(n));
    if (target.empty() || target[0] == '/') {
      path = target;
    } else {
      const size_t slash = path.rfind('/');
      path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
  }
  return path;
}

// The output must not be one of the files it is made from, nor a name that
// the program would take for one of them: the data directory (and the
// directory of DEFALT.DRV) match names whatever their case, so -o Loga.dat
// beside LOGA.DAT would become the log of the next run.
void refuseDataFile(const std::string& output, const LogFiles& files) {
  struct stat target {};
  if (::stat(output.c_str(), &target) == 0) {
    const std::string file = files.fileThatIs(target);
    if (!file.empty()) throw ExportError(output + " is the data file " + file + ": not overwritten");
  }
  const std::string path = finalPath(output);
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (const char* dataFile : kDataFileNames) {
    if (!sameName(name, dataFile)) continue;
    if (sameDirectory(dir, files.dataDir()))
      throw ExportError(output + " would be taken for the data file " + dataFile + " in the data directory " +
                        files.dataPath() + ": not written");
    if (sameDirectory(dir, files.baseDir()))
      throw ExportError(output + " would be taken for the data file " + dataFile + " in " + files.baseDir() +
                        ": not written");
  }
}

// Where the ADI text goes: standard output, or a file opened only once it
// is known not to be a data file.
class Output {
 public:
  explicit Output(std::ostream& out) : stream_(&out) {}
  Output(const std::string& path, const LogFiles& files) : path_(path) {
    refuseDataFile(path, files);
    // Not truncated before it is known for what it is: a file that became
    // a data file in the meantime is left as it is.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) throw ExportError("cannot write " + path + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
      const std::string file = files.fileThatIs(st);
      if (!file.empty()) throw ExportError(path + " is the data file " + file + ": not overwritten");
      if (::ftruncate(fd_, 0) != 0) throw ExportError("cannot write " + path + ": " + std::strerror(errno));
    }
  }
  ~Output() {
    if (fd_ >= 0) ::close(fd_);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void write(std::string_view text) {
    if (stream_) {
      stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
      if (!*stream_) throw ExportError("cannot write to standard output");
      return;
    }
    while (!text.empty()) {
      const ssize_t n = ::write(fd_, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw ExportError("cannot write " + path_ + ": " + std::strerror(n < 0 ? errno : EIO));
      text.remove_prefix(static_cast<size_t>(n));
    }
  }
  void close() {
    if (stream_) {
      stream_->flush();
      if (!*stream_) throw ExportError("cannot write to standard output");
      return;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw ExportError("cannot write " + path_ + ": " + std::strerror(errno));
  }

 private:
  std::ostream* stream_ = nullptr;
  std::string path_;
  int fd_ = -1;
};

void report(const ExportSummary& s, std::ostream& err) {
  err << "qsopad export-adif: " << counted(s.exported, "contact", "contacts") << " exported, "
      << counted(s.deletedSkipped, "deleted entry", "deleted entries") << " skipped, ";
  if (s.emptySkipped > 0) err << counted(s.emptySkipped, "empty record", "empty records") << " skipped, ";
  err << counted(s.unmapped, "unmapped value", "unmapped values") << " kept in APP_QSOPAD_ fields, "
      << counted(s.warnings, "warning", "warnings") << "\n";
  for (const std::string& note : s.notes) err << "  " << note << "\n";
  if (s.notesNotKept > 0) err << "  ... and " << s.notesNotKept << " more\n";
}

// Whether a contact is marked as uploaded to LoTW (or confirmed there,
// which it could not be without).
bool sentToLotw(const ExtraFields& extras, int n, const LogRecord& r) {
  if (extras.empty()) return false;
  const std::string_view sent = extras.get(n, r, "LOTW_QSL_SENT");
  return (sent == "Y" || sent == "y") || confirmedByLotw(extras, n, r);
}

// The text is handed on in pieces of this size: large enough for few
// writes, small enough to stay out of the way.
constexpr size_t kWriteAt = 256 * 1024;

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
    LogFiles files{HostPaths(o.dir)};
    std::optional<Output> sink;
    if (o.output.empty()) sink.emplace(out);
    else sink.emplace(o.output, files);

    // What the contacts carry beyond their records, when the log has any.
    ExtraFields extras;
    try {
      extras = ExtraFields::read(HostPaths(o.dir).hostFile(files.dataPath() + std::string(kExtraFieldsName)));
    } catch (const FileError& e) {
      throw ExportError(e.what());
    }
    ExportSummary summary;
    AdiWriter writer(files.station(), summary);
    writer.useExtras(&extras);
    writer.header(QSOPAD_VERSION, utcTimestamp());
    const int contacts = files.contacts();
    long sentSkipped = 0;
    for (int n = 1; n <= contacts; ++n) {
      const LogRecord& r = files.contact(n);
      if (o.lotwPending && sentToLotw(extras, n, r)) {
        ++sentSkipped;
        continue;
      }
      writer.entry(n, r, [&files](const LogRecord& contact) { return files.setUpOf(contact); });
      if (writer.text().size() >= kWriteAt) {
        sink->write(writer.text());
        writer.taken();
      }
    }
    writer.finish();
    sink->write(writer.text());
    sink->close();
    report(summary, err);
    if (o.lotwPending) err << "  " << counted(sentSkipped, "contact", "contacts") << " already sent to LoTW left out\n";
    return 0;
  } catch (const CommandError& e) {
    err << "qsopad export-adif: " << e.what() << "\n";
    return 1;
  }
}

int exportAdifCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return exportAdif(args, std::cout, std::cerr);
}

}  // namespace qsopad::adif
