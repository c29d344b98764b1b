// The printer of the host: a file, or a command that takes the listing on
// its standard input (QSOPAD_PRINTER, "|lp" for example). Default LPT1.PRN.
#pragma once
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
  // A file is flushed to the disk; a spooled listing goes to the command,
  // unless nothing was printed or a line could not be written.
  void close() override;

 private:
  void runCommand();

  std::string destination_;
  std::string baseDir_;
  std::string path_;     // the file the lines go to
  std::string command_;  // empty for a file destination
  FILE* file_ = nullptr;
  long lines_ = 0;       // lines of this listing
  bool failed_ = false;  // a line of this listing could not be written
};

}  // namespace qsopad
