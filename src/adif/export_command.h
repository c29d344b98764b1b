// `qsopad export-adif [-o FILE] [--dir DIR] [--country]`: the log as an ADI
// file, on standard output or in FILE (with --country, each call's entity
// too), and an account of it on standard error. Needs no terminal.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "frame/settings.h"

namespace qsopad::adif {

// From main: argv[0] is "export-adif". Returns the exit status.
int exportAdifCommand(int argc, char** argv, const Settings& settings);

// The same with the arguments after the command's name and the streams
// given; `settings` map the drive letters and name the country file (the
// process environment's without them).
int exportAdif(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Settings& settings = Settings::read({}, {}, std::nullopt));

}  // namespace qsopad::adif
