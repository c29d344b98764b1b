// `qsopad import-adif FILE [--dir DIR] [--dry-run]`: the contacts of an ADI
// file added to the log after the last one, each with its station set-up,
// duplicates skipped, all or nothing; an account of it on standard error.
// Needs no terminal; refused while QSOPAD runs on the data directory.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "frame/settings.h"

namespace qsopad::adif {

// From main: argv[0] is "import-adif". Returns the exit status.
int importAdifCommand(int argc, char** argv, const Settings& settings);

// The same with the arguments after the command's name and the streams
// given; `in` is read for the FILE "-"; `drives` maps the drive letters
// (none without it).
int importAdif(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
               const Settings::Lookup& drives = {});

}  // namespace qsopad::adif
