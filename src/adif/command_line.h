// The subcommands' options with a value, written `--name VALUE` or
// `--name=VALUE`.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qsopad::adif {

// Whether args[i] is the option `name`, alone or with "=VALUE".
inline bool isOption(std::string_view arg, std::string_view name) {
  return arg.substr(0, name.size()) == name && (arg.size() == name.size() || arg[name.size()] == '=');
}

// The value of the option at args[i] (which isOption found) into `into`,
// `i` moved past it; what is wrong, empty when nothing is.
inline std::string optionValue(const std::vector<std::string>& args, size_t& i, std::string_view name,
                               std::string& into) {
  const std::string& a = args[i];
  if (a.size() > name.size()) {
    into = a.substr(name.size() + 1);
    return {};
  }
  if (i + 1 >= args.size()) return a + " needs a value";
  into = args[++i];
  return {};
}

}  // namespace qsopad::adif
