// Field names with how many records gave each, in the order first met: what
// the summaries of the import and the merge say they kept or passed over.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/records.h"

namespace qsopad::adif {

struct FieldTally {
  std::vector<std::pair<std::string, long>> counts;
  long total = 0;
  void add(std::string_view name) {
    const std::string n = upper(name);
    ++total;
    for (auto& [known, count] : counts)
      if (known == n) return void(++count);
    counts.emplace_back(n, 1);
  }
};

}  // namespace qsopad::adif
