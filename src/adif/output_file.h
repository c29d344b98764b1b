// Where a subcommand's text goes: standard output, or a file named with -o
// that is opened only once it is known to be none of the data files, in any
// spelling the program would take for one of them.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "adif/log_reader.h"

namespace qsopad::adif {

// Throws ExportError when writing `output` would overwrite one of the files
// read, or make a name the program would take for a data file.
void refuseDataFile(const std::string& output, const LogFiles& files);
// Throws ExportError when the open file `fd` (standard output sent with >>
// onto the log) is one of the files read: the text would be taken for
// records.
void refuseDataFile(int fd, const std::string& name, const LogFiles& files);

class Output {
 public:
  explicit Output(std::ostream& out);
  // A FIFO, a directory or anything else that is neither a file nor a
  // character device (a terminal, /dev/null) is refused. Throws ExportError.
  Output(const std::string& path, const LogFiles& files);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Both throw ExportError. A file that is not closed whole (an error on
  // the way) is taken back: removed when this run made it, emptied when it
  // was there before. A file is emptied and written by a thread of its
  // own while the caller makes the next text; an error there is told by
  // the next call.
  void write(std::string_view text);
  void close();

 private:
  struct Behind;
  std::ostream* stream_ = nullptr;
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  std::unique_ptr<Behind> behind_;

  void abandon();
  void stopBehind(bool discard);
  [[noreturn]] void failed(int error) const;
};

}  // namespace qsopad::adif
