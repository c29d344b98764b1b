// `qsopad export-cabrillo --contest NAME --from WHEN --to WHEN ...`: the
// contacts of a contest's time as a Cabrillo 3.0 log for its sponsor, on
// standard output or in FILE, and an account of it on standard error.
// Needs no terminal.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "frame/settings.h"

namespace qsopad::adif {

// From main: argv[0] is "export-cabrillo". Returns the exit status.
int exportCabrilloCommand(int argc, char** argv, const Settings& settings);

// The same with the arguments after the command's name and the streams given.
int exportCabrillo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Settings::Lookup& drives = {});

}  // namespace qsopad::adif
