// The printer of the host: a file, or a command that takes the listing on
// its standard input (QSOPAD_PRINTER, "|lp" for example). Default LPT1.PRN.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>

#include "frame/console/device.h"

namespace qsopad {

class HostPrinter : public PrinterPort {
 public:
  // `destination` as in QSOPAD_PRINTER: empty for LPT1.PRN in `baseDir`.
  HostPrinter(std::string destination, std::string baseDir);
  ~HostPrinter() override;

  void open() override;
  void printLine(const std::string& line) override;
  void printText(std::string_view lines) override;
  // A file is flushed to the disk; a spooled listing is handed to the
  // command, unless nothing was printed or a line could not be written.
  // The command is started, not waited for: see busy().
  void close() override;

  std::string file() const override;
  bool busy() override;
  std::string leave(bool stop) override;

 private:
  void runCommand();
  // The command has ended with `status`: the spool goes, or the failure is told.
  void commandEnded(int status);

  std::string destination_;
  std::string baseDir_;
  std::string path_;     // the file the lines go to
  std::string command_;  // empty for a file destination
  FILE* file_ = nullptr;
  long printed_ = 0;     // bytes of this listing
  bool failed_ = false;  // a line of this listing could not be written

  // The command at work on the last listing, until it ends or is left.
  pid_t pid_ = 0;
  std::string errPath_;  // where its standard error goes
};

}  // namespace qsopad
