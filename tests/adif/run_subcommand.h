// The ADIF subcommands run in this process on a data directory, and an ADI
// text read back as records of upper-case names and values.
#pragma once
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "adif/data_dir.h"
#include "adif/export_command.h"
#include "adif/import_command.h"
#include "adif/import_reader.h"

namespace qsopad::test {

// status is what the command function returned, not the exit status of a process; out and err hold
// all it wrote to the two streams.
struct Ran {
  int status;
  std::string out, err;
};

// The text replaces any in.adi left by an earlier call on the same directory. The arguments in
// more come after the file and --dir. The input stream is empty.
inline Ran importText(const DataDir& d, const std::string& text, std::vector<std::string> more = {}) {
  const std::filesystem::path file = d.base.path() / "in.adi";
  writeFile(file, text);
  std::vector<std::string> args = {file.string(), "--dir", d.base.str()};
  args.insert(args.end(), more.begin(), more.end());
  std::istringstream in;
  std::ostringstream out, err;
  const int status = adif::importAdif(args, in, out, err);
  return {status, out.str(), err.str()};
}

inline Ran exportLog(const DataDir& d, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--dir", d.base.str()};
  args.insert(args.end(), more.begin(), more.end());
  std::ostringstream out, err;
  const int status = adif::exportAdif(args, out, err);
  return {status, out.str(), err.str()};
}

using AdiFields = std::vector<std::pair<std::string, std::string>>;

// Fields keep their order and repeated names stay separate, which a map would lose. Values are
// copied into strings of their own, so the result outlives both text and the record r that each
// pass reuses.
inline std::vector<AdiFields> recordsOf(const std::string& text) {
  std::vector<AdiFields> out;
  adif::AdiReader reader(text);
  adif::AdiRecord r;
  while (reader.next(r)) {
    AdiFields fields;
    for (const adif::AdiField& f : r.fields) fields.emplace_back(upper(f.name), std::string(f.value));
    out.push_back(fields);
  }
  return out;
}

}  // namespace qsopad::test
