// The state abbreviation lists shown before the STATE field of a contact.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qsopad {

class Program;

// The list `StateListMode` asks for: 0 the abbreviations in the bottom
// panel (the window is left at rows 9-19, nothing is waited for), any other
// value the full list over two pages, each ended by a line.
void showStateList(Program& p);

// The lines of the lists, as printed from column 3.
std::vector<std::string> fullStateListPage(int page);  // page 1 or 2
std::vector<std::string> stateAbbreviationLines();
// Whether a text is one of the 51 abbreviations of the lists.
bool isStateAbbreviation(std::string_view text);

}  // namespace qsopad
