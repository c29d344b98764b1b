// `qsopad export-adif [-o FILE] [--dir DIR]`: the log as an ADI file, on
// standard output or in FILE, and an account of it on standard error. Needs
// no terminal.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "frame/settings.h"

namespace qsopad::adif {

// From main: argv[0] is "export-adif". Returns the exit status.
int exportAdifCommand(int argc, char** argv, const Settings& settings);

// The same with the arguments after the command's name and the streams
// given; `drives` maps the drive letters (none without it).
int exportAdif(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Settings::Lookup& drives = {});

}  // namespace qsopad::adif
