/*
 * Splits a HOST:PORT setting and checks the form of both parts without resolving or contacting the
 * host. An opening bracket selects the IPv6 branch; text() restores the brackets when the host
 * holds a colon, which parseAddress lets through only in that branch.
 */
#include "frame/rig_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace qsopad::rigctld {

namespace {

bool ipv6Literal(std::string_view host) {
  const size_t zone = host.find('%');
  // Without a "%" `zone` is npos and the whole host is taken. inet_pton knows no zone, so
  // "fe80::1%eth0" is checked as "fe80::1" and its zone by characters.
  const std::string address(host.substr(0, zone));
  if (zone != std::string_view::npos) {
    const std::string_view name = host.substr(zone + 1);
    if (name.empty()) return false;
    for (char c : name)
      if (!nameCharacter(c)) return false;
  }
  in6_addr a;
  return inet_pton(AF_INET6, address.c_str(), &a) == 1;
}

}  // namespace

bool digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool nameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

std::string Address::text() const {
  return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + port;
}

std::optional<Address> parseAddress(std::string_view setting) {
  std::string_view host, port;
  if (!setting.empty() && setting.front() == '[') {
    const size_t close = setting.find(']');
    if (close == std::string_view::npos || setting.substr(close + 1, 1) != ":") return std::nullopt;
    host = setting.substr(1, close - 1);
    port = setting.substr(close + 2);
    if (!ipv6Literal(host)) return std::nullopt;
  } else {
    const size_t colon = setting.find(':');
    // More than one colon is an IPv6 address without its brackets.
    if (colon == std::string_view::npos || setting.find(':', colon + 1) != std::string_view::npos) return std::nullopt;
    host = setting.substr(0, colon);
    port = setting.substr(colon + 1);
    if (host.empty() || host.size() > 253) return std::nullopt;
    for (char c : host)
      if (!nameCharacter(c)) return std::nullopt;
  }
  // At most five digits reach stoi, so it can neither throw nor overflow.
  if (!digits(port) || port.size() > 5) return std::nullopt;
  const int number = std::stoi(std::string(port));
  if (number < 1 || number > 65535) return std::nullopt;
  // The port is rebuilt from its number, which drops leading zeros: "04532" becomes "4532".
  return Address{std::string(host), std::to_string(number)};
}

}  // namespace qsopad::rigctld
