// The setting of the rig: HOST:PORT of a rigctld, read where the settings
// are checked and where the rig is built.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qsopad::rigctld {

// QSOPAD_RIG's HOST:PORT: HOST a name, an IPv4 address or an IPv6 address in
// brackets ("[::1]:4532"), PORT 1 to 65535.
struct Address {
  std::string host, port;
  std::string text() const;  // as written in the setting
};
std::optional<Address> parseAddress(std::string_view setting);

// Digits only, at least one.
bool digits(std::string_view s);
// A character of a host name (and of Hamlib's mode names).
bool nameCharacter(char c);

}  // namespace qsopad::rigctld
