// How messages name host paths: absolute, and never with a byte that a
// terminal would take as a command (a path comes from DEFALT.DRV or from
// what the operator typed, so it can hold anything).
#pragma once
#include <string>
#include <string_view>

namespace qsopad {

// `text` with every control character (C0, DEL, C1) and every byte that is
// no part of valid UTF-8 written as \xHH; the rest as it stands.
std::string escapedText(std::string_view text);

// A host path for a message: made absolute against the current directory
// ("." says nothing to someone reading it later), then escaped.
std::string shownPath(const std::string& hostPath);

// `message` cut to `width` characters, the middle of its longest path (a
// word holding a slash) given up first, so that what failed and why stay.
std::string fitText(const std::string& message, size_t width);

}  // namespace qsopad
