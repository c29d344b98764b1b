// Where the station is and how the other one lies from it: Maidenhead
// locators and the short great-circle path.
#pragma once
#include <optional>
#include <string_view>

namespace qsopad::country {

struct Point {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
};

// The centre of a locator of 4, 6 or 8 characters (FN31, FN31pr, FN31pr45),
// letters in either case; nothing for any other text.
std::optional<Point> locatorCentre(std::string_view locator);

struct Path {
  int heading = 0;  // degrees from true north, 0-359
  double km = 0;
  double miles() const { return km / 1.609344; }
};

// The short path from `from` to `to` on a sphere of the earth's mean radius.
Path shortPath(Point from, Point to);

}  // namespace qsopad::country
