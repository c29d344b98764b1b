// Field names with how many records gave each, in the order first met: what
// the summaries of the import and the merge say they kept or passed over.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "frame/records.h"

namespace qsopad::adif {

struct FieldTally {
  std::vector<std::pair<std::string, long>> counts;
  long total = 0;
  void add(std::string_view name) {
    ++total;
    for (auto& [known, count] : counts)
      if (sameName(known, name)) return void(++count);
    counts.emplace_back(upper(name), 1);
  }
};

}  // namespace qsopad::adif
