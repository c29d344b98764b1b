#include "adif/import_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "adif/command_line.h"
#include "adif/confirmations.h"
#include "adif/data_directory.h"
#include "adif/field_tally.h"
#include "adif/held_bytes.h"
#include "adif/import_append.h"
#include "adif/import_mapping.h"
#include "adif/import_reader.h"
#include "base/worker_thread.h"
#include "frame/data_lock.h"
#include "frame/dos_path.h"
#include "frame/extra_fields.h"
#include "frame/record_file.h"
#include "frame/record_reader.h"
#include "frame/records.h"
#include "frame/write_intent.h"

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
    "is not ADI, or a failure while writing, leaves the log as it was; so does\n"
    "a kill or a power cut, undone by whatever opens the data directory next.\n"
    "A signal while the files are written waits until they are (status 0).\n"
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

// What is read ahead to tell an ADX file or a LoTW report by its start.
constexpr size_t kHeadBytes = 4096;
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
    } else if (!optionsEnd && isOption(a, "--dir")) {
      if (std::string problem = optionValue(args, i, "--dir", o.dir); !problem.empty()) return problem;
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

// The ADI text as the reader takes it: a file, standard input, or (for the
// tests) a stream standing for it. Only a piece at a time is held.
class Input {
 public:
  Input(const std::string& file, std::istream& in) : name_(file == "-" ? "standard input" : file) {
    if (file != "-") {
      fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) throw ImportError("cannot read " + file + ": " + std::strerror(errno));
      owned_ = true;
    } else if (&in == &std::cin) {
      fd_ = STDIN_FILENO;
    } else {
      stream_ = &in;
    }
    if (fd_ >= 0) {
      struct stat st {};
      if (::fstat(fd_, &st) != 0) throw ImportError("cannot read " + name_ + ": " + std::strerror(errno));
      if (S_ISDIR(st.st_mode)) throw ImportError(name_ + " is a directory");
    }
  }
  ~Input() {
    if (owned_) ::close(fd_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The text from its start, as far as `most` bytes: read once and handed
  // on again by the source.
  std::string_view head(size_t most) {
    while (head_.size() < most && !ended_) {
      const size_t had = head_.size();
      head_.resize(most);
      const size_t got = raw(head_.data() + had, most - had);
      head_.resize(had + got);
      ended_ = got == 0;
    }
    return std::string_view(head_).substr(0, std::min(most, head_.size()));
  }
  AdiReader::Source source() {
    return [this](char* into, size_t room) -> size_t {
      if (given_ < head_.size()) {
        const size_t n = std::min(room, head_.size() - given_);
        std::memcpy(into, head_.data() + given_, n);
        given_ += n;
        return n;
      }
      return ended_ ? 0 : raw(into, room);
    };
  }
  const std::string& name() const { return name_; }

 private:
  size_t raw(char* into, size_t room) {
    if (fd_ >= 0) return AdiReader::fromFile(fd_)(into, room);
    stream_->read(into, static_cast<std::streamsize>(room));
    if (stream_->bad()) throw AdiReadError("the stream failed");
    return static_cast<size_t>(stream_->gcount());
  }
  std::string head_;
  size_t given_ = 0;
  bool ended_ = false;
  std::string name_;
  int fd_ = -1;
  bool owned_ = false;
  std::istream* stream_ = nullptr;
};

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
// `undoneTo` gives the length a write that did not finish left it to go
// back to (a dry run reads as if it had gone back).
long long wholeRecords(const std::string& path, size_t recordLength, const std::string& name,
                       const std::vector<FileLength>& undoneTo) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  if (!S_ISREG(st.st_mode)) throw ImportError(path + " is not a file");
  const std::string base = path.substr(path.rfind('/') + 1);
  for (const FileLength& f : undoneTo)
    if (f.name == base && f.length < st.st_size) st.st_size = static_cast<off_t>(f.length);
  if (st.st_size % static_cast<off_t>(recordLength) != 0)
    throw ImportError(name + " (" + path + ") is " + std::to_string(st.st_size) + " bytes, not a whole number of " +
                      std::to_string(recordLength) + "-byte records: not added to");
  return st.st_size;
}

// What makes contacts the same (duplicateKey), for the log and the file so
// far: a table of hashes, each with the contact it came from, where a hash
// that matches is compared in full against that contact's key. Eight bytes
// a contact, whatever the keys' length.
class SeenContacts {
 public:
  // `from` names a contact for `keyOf`, which makes its key into the
  // string given; `most` is how many can come.
  SeenContacts(size_t most, std::function<void(uint32_t from, std::string& key)> keyOf) : keyOf_(std::move(keyOf)) {
    size_t slots = 1024;
    while (slots < 2 * most) slots *= 2;
    slots_.resize(slots);
  }
  // False when a contact with the same key is there already.
  bool add(std::string_view key, uint32_t from) {
    const uint64_t hash = std::hash<std::string_view>{}(key);
    const uint32_t tag = static_cast<uint32_t>(hash >> 32) | 1;  // 0 marks a free slot
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.tag == 0) {
        s = {tag, from};
        return true;
      }
      if (s.tag == tag) {
        keyOf_(s.from, other_);
        if (other_ == key) return false;
      }
    }
  }

 private:
  struct Slot {
    uint32_t tag = 0, from = 0;
  };
  std::function<void(uint32_t, std::string&)> keyOf_;
  std::vector<Slot> slots_;
  std::string other_;  // the key of a contact whose hash matches
};

// In SeenContacts: a contact of the file (its place among those to
// append) rather than a log number.
constexpr uint32_t kOfTheFile = 0x80000000u;

// Where Extras.dat's last whole frame ends: the import adds after it.
// A dry run reads it at the length an unfinished write goes back to.
void readExtras(DataFiles& d, const std::vector<FileLength>& undoneTo) {
  const ExtraFields extras = ExtraFields::read(d.extrasPath);
  d.extrasBytes = extras.wholeLength();
  const std::string base = d.extrasPath.substr(d.extrasPath.rfind('/') + 1);
  for (const FileLength& f : undoneTo)
    if (f.name == base && f.length < d.extrasBytes) d.extrasBytes = f.length;
  d.extrasTorn = extras.fileLength() - extras.wholeLength();
}

// The profile and the counts of the files.
void readStored(const HostPaths& paths, DataFiles& d, const std::vector<FileLength>& undoneTo) {
  const std::string dataSetPath = paths.hostFile(d.dataPath + "DataSet.dat");
  if (exists(dataSetPath)) {
    RecordFile dataSet(sizeof(StationRecord));
    dataSet.open(dataSetPath, true);
    dataSet.read(1, d.station);
  }
  d.scrDatBytes = wholeRecords(d.scrDatPath, sizeof(OperatingRecord), "ScrDat.dat", undoneTo);
  d.setUps = static_cast<int>(d.scrDatBytes / static_cast<long long>(sizeof(OperatingRecord)));
  d.logaBytes = wholeRecords(d.logaPath, sizeof(LogRecord), "Loga.dat", undoneTo);
  d.contacts = static_cast<int>(d.logaBytes / static_cast<long long>(sizeof(LogRecord)));
  readExtras(d, undoneTo);
}

// What the import will append: the contacts and set-ups as their files
// hold them, and the items of Extras.dat's frame, held beside the files.
struct Plan {
  explicit Plan(const std::string& dir) : contacts(dir), setUps(dir), extrasHeld(dir) {}
  HeldBytes contacts, setUps;
  int contactCount() const { return static_cast<int>(contacts.size() / sizeof(LogRecord)); }
  int setUpCount() const { return static_cast<int>(setUps.size() / sizeof(OperatingRecord)); }
  OperatingRecord lastSetUp{};
  int duplicates = 0, invalid = 0;
  std::vector<std::string> notes;
  // The fields kept beside the log: the items of the newest contacts, and
  // those of the ones before, held.
  ExtraFrame extras;
  HeldBytes extrasHeld;
  bool keepsFields() const { return !extras.empty() || !extrasHeld.empty(); }
  FieldTally kept, passedOver;
};

[[noreturn]] void pastTheLimit(const DataFiles& d, const Plan& p, bool contacts, bool fileEnds) {
  const std::string more = fileEnds ? " " : " at least ";
  if (contacts) {
    const long long total = d.contacts + static_cast<long long>(p.contactCount());
    throw ImportError("Loga.dat holds " + std::to_string(d.contacts) + " contacts and the file has" + more +
                      std::to_string(p.contactCount()) + " more to import: " + std::to_string(total) +
                      " would pass the " + std::to_string(kMaxRecords) +
                      " that the log numbers hold; nothing imported");
  }
  const long long total = d.setUps + static_cast<long long>(p.setUpCount());
  throw ImportError("ScrDat.dat holds " + std::to_string(d.setUps) + " set-ups and the import needs" + more +
                    std::to_string(p.setUpCount()) + " more: " + std::to_string(total) + " would pass the " +
                    std::to_string(kMaxRecords) + " that the set-up numbers hold; nothing imported");
}

// The fields of a contact kept beside the log, and the names counted for
// the summary.
void keepExtras(const DataFiles& d, const ImportedContact& c, Plan& p) {
  for (const ExtraField& field : c.extras) p.kept.add(field.name);
  for (std::string_view name : c.passedOver) p.passedOver.add(name);
  if (c.extras.empty()) return;
  p.extras.setFields(d.contacts + p.contactCount(), c.contact, c.extras);
  // The frame grows to a held piece before its items are held.
  if (p.extras.size() >= HeldBytes::kPiece) p.extrasHeld.append(p.extras.takeItems());
}

// One record of the file as the plan takes it: the contact it maps to
// (none for a record that cannot be one), the notes of its mapping and
// the key that tells a duplicate.
struct MappedRecord {
  int number = 0, line = 0;
  bool isContact = false;
  ImportedContact contact;  // where it is one
  std::vector<std::string> notes;
  std::string key;
};

// The records of the file read and mapped ahead, by a thread of its own
// beside this one, in batches that hold copies of their texts. A batch is
// read by that thread, then mapped by whichever of the two comes to it
// first: this one maps the oldest it waits for, the other the newest when
// it is ahead, so that the two share the work however it divides between
// reading and mapping. The records come in the file's order, and what the
// reader throws comes where it was thrown, after the records before it.
// Where no thread can be started, the file is read and mapped here.
class RecordsAhead {
 public:
  RecordsAhead(AdiReader& reader, const StationRecord& station) : reader_(reader), station_(station) {
    try {
      thread_ = workerThread([this] { work(); });
    } catch (const std::system_error&) {
      here_ = true;
    }
  }
  ~RecordsAhead() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  RecordsAhead(const RecordsAhead&) = delete;
  RecordsAhead& operator=(const RecordsAhead&) = delete;

  // The next record, mapped; null after the last. It holds until the next
  // call. Throws what reading or mapping threw.
  MappedRecord* next() {
    for (;;) {
      if (batch_ && at_ < batch_->records.size()) return &batch_->mapped[at_++];
      if (batch_) {
        if (batch_->last) {
          if (std::exception_ptr failure = std::exchange(batch_->failure, nullptr)) std::rethrow_exception(failure);
          return nullptr;
        }
        release();
      }
      take();
    }
  }

 private:
  // Small, so that what is read ahead adds little to the import's memory.
  static constexpr size_t kBatches = 4, kBatchRecords = 64;
  enum class State { Free, Read, Mapping, Mapped };
  struct Batch {
    struct Span {  // a batch's text is far below 4 GB: its records are below a megabyte each
      uint32_t nameAt, nameLength, valueAt, valueLength;
    };
    struct Record {
      int number, line;
      size_t first, count;  // its fields in `spans`
    };
    std::string text;  // the records' texts, one after the other
    std::vector<Span> spans;
    std::vector<Record> records;
    std::vector<MappedRecord> mapped;  // as many as `records`, their room used again
    bool last = false;                 // nothing comes after it
    std::exception_ptr failure;        // what reading threw after its records
    std::exception_ptr mapFailure;     // what mapping threw
    State state = State::Free;

    void add(const AdiRecord& r) {
      records.push_back({r.number, r.line, spans.size(), r.fields.size()});
      const size_t base = text.size();
      text.append(r.text);
      auto at = [&](std::string_view part) { return static_cast<uint32_t>(base + (part.data() - r.text.data())); };
      for (const AdiField& f : r.fields)
        spans.push_back(
            {at(f.name), static_cast<uint32_t>(f.name.size()), at(f.value), static_cast<uint32_t>(f.value.size())});
    }
    void give(size_t n, AdiRecord& r) const {
      const Record& from = records[n];
      r.number = from.number;
      r.line = from.line;
      r.fields.clear();
      const std::string_view all = text;
      for (size_t i = from.first; i < from.first + from.count; ++i)
        r.fields.push_back(
            {all.substr(spans[i].nameAt, spans[i].nameLength), all.substr(spans[i].valueAt, spans[i].valueLength)});
    }
  };

  // Reads records into `b` until it is full or the file ends.
  void read(Batch& b) {
    b.text.clear();
    b.spans.clear();
    b.records.clear();
    try {
      while (b.records.size() < kBatchRecords && !b.last) {
        if (reader_.next(record_))
          b.add(record_);
        else
          b.last = true;
      }
    } catch (...) {
      b.failure = std::current_exception();
      b.last = true;
    }
  }

  // Maps the records of `b`, with `record` for room.
  void map(Batch& b, AdiRecord& record) const {
    try {
      b.mapped.resize(b.records.size());
      for (size_t i = 0; i < b.records.size(); ++i) {
        b.give(i, record);
        MappedRecord& m = b.mapped[i];
        m.number = record.number;
        m.line = record.line;
        m.notes.clear();
        m.isContact = importRecord(record, station_, m.notes, m.contact);
        if (m.isContact) duplicateKey(m.contact, m.key);
      }
    } catch (...) {
      b.mapFailure = std::current_exception();
    }
  }

  // The oldest batch, read and mapped, becomes the one handed out.
  void take() {
    Batch& b = batches_[taken_];
    if (here_) {
      read(b);
      map(b, mine_);
    } else {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return b.state != State::Free; });
      if (b.state == State::Read) {
        b.state = State::Mapping;
        lock.unlock();
        map(b, mine_);
        lock.lock();
        b.state = State::Mapped;
      }
      changed_.wait(lock, [&] { return b.state == State::Mapped; });
    }
    if (std::exception_ptr failure = std::exchange(b.mapFailure, nullptr)) std::rethrow_exception(failure);
    batch_ = &b;
    at_ = 0;
  }

  // The batch handed out is done with: its room goes back to the reader.
  void release() {
    if (!here_) {
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        batch_->state = State::Free;
      }
      changed_.notify_all();
    }
    batch_ = nullptr;
    taken_ = (taken_ + 1) % kBatches;
  }

  // The other thread: reads while there is room, and maps the newest batch
  // read when there is none, until the file is read and mapped.
  void work() {
    AdiRecord room;
    size_t filling = 0;
    bool read = false;  // the whole file
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      Batch* toMap = nullptr;
      changed_.wait(lock, [&] {
        if (stop_ || (!read && batches_[filling].state == State::Free)) return true;
        toMap = newestRead(filling);
        return toMap != nullptr || read;
      });
      if (stop_) return;
      if (!read && batches_[filling].state == State::Free) {
        Batch& b = batches_[filling];
        lock.unlock();
        this->read(b);
        lock.lock();
        b.state = State::Read;
        read = b.last;
        filling = (filling + 1) % kBatches;
      } else if (toMap) {
        toMap->state = State::Mapping;
        lock.unlock();
        map(*toMap, room);
        lock.lock();
        toMap->state = State::Mapped;
      } else {
        return;  // all read, and nothing left to map
      }
      changed_.notify_all();
    }
  }

  // The newest batch read and not yet mapped, from the one before `filling`
  // back; null when there is none.
  Batch* newestRead(size_t filling) {
    for (size_t k = 1; k <= kBatches; ++k) {
      Batch& b = batches_[(filling + kBatches - k) % kBatches];
      if (b.state == State::Read) return &b;
    }
    return nullptr;
  }

  AdiReader& reader_;
  const StationRecord& station_;
  AdiRecord record_;  // the reader's room
  AdiRecord mine_;    // this thread's room for mapping
  std::array<Batch, kBatches> batches_;
  Batch* batch_ = nullptr;  // being handed out
  size_t at_ = 0, taken_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool here_ = false;
  std::thread thread_;
};

// Every record of the file, in file order: the contacts to append and the
// set-ups they name, numbered after those stored; a run of contacts with
// the same set-up shares one. The file is read as a stream and refused the
// moment either file would pass the limit, so what is held never passes
// what the two files can take.
void plan(AdiReader& file, const DataFiles& d, SeenContacts& seen, Plan& p) {
  RecordsAhead reader(file, d.station);
  while (MappedRecord* m = reader.next()) {
    if (m->isContact && !seen.add(m->key, kOfTheFile | static_cast<uint32_t>(p.contactCount()))) {
      ++p.duplicates;
      continue;
    }
    if (!m->isContact) ++p.invalid;
    if (!m->notes.empty()) {
      const std::string at = "record " + std::to_string(m->number) + " (line " + std::to_string(m->line) + "): ";
      for (const std::string& n : m->notes) p.notes.push_back(at + n);
    }
    if (!m->isContact) continue;
    ImportedContact& c = m->contact;
    if (p.setUps.empty() || std::memcmp(&p.lastSetUp, &c.setup, sizeof(OperatingRecord)) != 0) {
      p.setUps.append(&c.setup, sizeof c.setup);
      p.lastSetUp = c.setup;
    }
    c.contact.OperatingRecordNumber.set(std::min(d.setUps + std::min(p.setUpCount(), kMaxRecords), kMaxRecords));
    p.contacts.append(&c.contact, sizeof c.contact);
    keepExtras(d, c, p);
    const bool contactsPast = d.contacts + static_cast<long long>(p.contactCount()) > kMaxRecords;
    const bool setUpsPast = d.setUps + static_cast<long long>(p.setUpCount()) > kMaxRecords;
    if (contactsPast || setUpsPast) pastTheLimit(d, p, contactsPast, reader.next() == nullptr);
  }
}

// The frame of kept fields made whole: its items all held, and the header
// that goes before them.
std::string sealExtras(Plan& p) {
  p.extrasHeld.append(p.extras.takeItems());
  FrameHeader header(p.extrasHeld.size());
  std::string why;
  if (!p.extrasHeld.each([&](std::string_view piece) { header.add(piece); }, why))
    throw ImportError("cannot read the fields held for Extras.dat: " + why + "; nothing imported");
  return header.bytes();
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
  const long long n = static_cast<long long>(p.contactCount());
  err << "qsopad import-adif: ";
  if (o.dryRun)
    err << "dry run, nothing written: " << counted(n, "contact", "contacts") << " to import";
  else
    err << counted(n, "contact", "contacts") << " imported";
  if (n > 0) {
    err << " into " << d.dataPath << " as log number" << (n == 1 ? " " : "s ") << d.contacts + 1;
    if (n > 1) err << " to " << d.contacts + n;
    err << " with " << counted(static_cast<long long>(p.setUpCount()), "new set-up", "new set-ups");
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

// Once the write had begun it was finished; the signal that asked to end
// meanwhile ends the command now, with the status of one stored.
void tellSignal(std::ostream& err, int signal) {
  if (signal != 0)
    err << "qsopad import-adif: SIG" << sigabbrev_np(signal) << " came while the files were written: the import was "
        << "finished and is stored\n";
}

// A file of confirmations merged: each record marks the contact it
// confirms, in one frame of Extras.dat, all or nothing.
void mergeConfirmations(const Options& o, const DataFiles& d, AdiReader& reader, bool lotw, std::ostream& err) {
  std::vector<LogRecord> log(static_cast<size_t>(d.contacts));
  if (d.contacts > 0) {
    RecordFile loga(sizeof(LogRecord));
    loga.open(d.logaPath, true);
    RecordReader<LogRecord> reader(loga);
    for (int n = 1; n <= d.contacts; ++n) log[static_cast<size_t>(n - 1)] = reader.at(n);
  }
  const ExtraFields extras = ExtraFields::read(d.extrasPath);
  const MergePlan m = planMerge(reader, log, extras, lotw);
  int signal = 0;
  if (!o.dryRun && !m.frame.empty()) {
    if (d.extrasTorn > 0) cutExtraFieldsTo(d.extrasPath, d.extrasBytes);
    try {
      signal = appendAllOrNothing({{d.extrasPath, d.extrasBytes, m.frame.bytes()}});
    } catch (const AppendFailed& e) {
      throw ImportError(std::string(e.what()) + (e.undone ? ": Extras.dat is as it was; nothing merged"
                                                          : ": Extras.dat may hold part of the merge"));
    }
  }
  const std::string what = lotw ? "LoTW report" : "confirmations";
  err << "qsopad import-adif: ";
  if (o.dryRun)
    err << "dry run, nothing written: " << what << " to merge into " << d.dataPath;
  else
    err << what << " merged into " << d.dataPath;
  err << ": " << counted(m.records, "record", "records") << ", " << m.matched << " matched, "
      << counted(m.newlyConfirmed, "contact", "contacts") << " newly confirmed, " << m.alreadyConfirmed
      << " already confirmed, " << m.unmatched.size() << " matching no contact, " << m.ambiguous.size()
      << " matching more than one contact; nothing appended\n";
  tally(err, "kept beside the log in " + std::string(kExtraFieldsName), m.kept);
  tally(err, "passed over", m.passedOver);
  for (const std::string& line : m.unmatched) err << "  " << line << "\n";
  for (const std::string& line : m.ambiguous) err << "  " << line << "\n";
  tellSignal(err, signal);
}

}  // namespace

int importAdif(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
               const Settings::Lookup& drives) {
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
    Input input(o.file, in);
    const HostPaths paths(o.dir, drives);
    DataFiles d;
    locateFiles(paths, d);
    // Held to the end: the counts read below stay true while the files are
    // written, and the logbook cannot start on them meanwhile.
    DataLock lock;
    if (const std::string problem = lock.lock(d.dir); !problem.empty())
      throw ImportError(problem + ": nothing imported");
    // A write that did not finish (a kill, a power cut) is undone first;
    // a dry run, which writes nothing, reads as if it were.
    std::vector<FileLength> undoneTo;
    if (o.dryRun) {
      if (auto pending = pendingIntent(d.dir)) {
        undoneTo = *pending;
        err << "qsopad import-adif: an earlier write that did not finish is read as undone (the next command that "
               "writes undoes it)\n";
      }
    } else if (const RollBack back = rollBackUnfinished(d.dir); back.found) {
      err << "qsopad import-adif: " << back.summary() << "\n";
    }
    readStored(paths, d, undoneTo);
    refuseAdx(input.head(kHeadBytes), name);
    if (const bool lotw = isLotwReport(input.head(kHeadBytes)); lotw || o.confirmations) {
      AdiReader reader(withoutLotwEnd(input.source()));
      mergeConfirmations(o, d, reader, lotw, err);
      return 0;
    }
    // The contacts already stored (deleted entries are no longer in the
    // log and do not count as duplicates), read again where a hash matches.
    RecordFile logFile(sizeof(LogRecord));
    std::optional<RecordReader<LogRecord>> stored;
    if (d.contacts > 0) {
      logFile.open(d.logaPath, true);
      stored.emplace(logFile);
    }
    Plan p(d.dir);
    SeenContacts seen(static_cast<size_t>(d.contacts) + kMaxRecords + 1, [&](uint32_t from, std::string& key) {
      if (from & kOfTheFile) {
        LogRecord held;
        p.contacts.get(size_t{from & ~kOfTheFile} * sizeof held, &held, sizeof held);
        duplicateKey(held, key);
      } else {
        duplicateKey(stored->at(static_cast<int>(from)), key);
      }
    });
    std::string key;
    for (int n = 1; n <= d.contacts; ++n) {
      if (const LogRecord& r = stored->at(n); !r.deleted()) {
        duplicateKey(r, key);
        seen.add(key, static_cast<uint32_t>(n));
      }
    }
    AdiReader reader(input.source());
    plan(reader, d, seen, p);
    int signal = 0;
    if (!o.dryRun && !p.contacts.empty()) {
      try {
        std::vector<FileAppend> parts = {{d.scrDatPath, d.scrDatBytes, {}, &p.setUps},
                                         {d.logaPath, d.logaBytes, {}, &p.contacts}};
        const std::string extrasHeader = p.keepsFields() ? sealExtras(p) : std::string();
        if (p.keepsFields()) {
          if (d.extrasTorn > 0) cutExtraFieldsTo(d.extrasPath, d.extrasBytes);
          parts.push_back({d.extrasPath, d.extrasBytes, extrasHeader, &p.extrasHeld});
        }
        signal = appendAllOrNothing(parts);
      } catch (const AppendFailed& e) {
        const std::string files = p.keepsFields() ? "ScrDat.dat, Loga.dat and Extras.dat" : "ScrDat.dat and Loga.dat";
        throw ImportError(std::string(e.what()) + (e.undone ? ": " + files + " are as they were; nothing imported"
                                                            : ": " + files + " may hold part of the import"));
      }
    }
    report(o, d, p, err);
    tellSignal(err, signal);
    return 0;
  } catch (const AdiReadError& e) {
    err << "qsopad import-adif: cannot read " << name << ": " << e.what() << "; nothing imported\n";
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

int importAdifCommand(int argc, char** argv, const Settings& settings) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return importAdif(args, std::cin, std::cout, std::cerr, settings.drives());
}

}  // namespace qsopad::adif
