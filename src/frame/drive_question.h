// The question where the data files live, and DEFALT.DRV that remembers it.
#pragma once
#include <optional>
#include <string>

#include "frame/program.h"

namespace qsopad {

// Asks drive and path (in the bottom rows when `DriveReset` is 1) and sets
// `DataPath`. `notice`, when given, stays shown while the operator answers.
void driveQuestion(Program& p, const std::string& notice = {});
// Writes `DataPath` as record 1 of DEFALT.DRV, opening and closing the file.
void writeDriveRecord(Program& p);

// Whether `DataPath` can be used: its directory (made where missing), this
// run's lock on it, and ScrDat.dat, DataSet.dat and Loga.dat there, left
// open. The reason when not; the lock of the directory in use stays then.
std::string tryDataPath(Program& p);
// The drive question (with `problem` shown) until it names a usable
// directory, which is then stored in DEFALT.DRV: never a path that cannot be used.
void askDataPath(Program& p, std::string problem);

// The drive setting of the change-settings menu: sets `DriveReset`, asks,
// stores DEFALT.DRV and starts the log screen over (throws LogScreenRestart).
[[noreturn]] void resetDrive(Program& p);

}  // namespace qsopad
