/*
 * Turns a locator into the middle point of its cell, and two points into a heading and a distance
 * by spherical trigonometry.
 */
#include "country/locator.h"

#include <algorithm>
#include <cmath>

#include "base/ascii.h"

namespace qsopad::country {

namespace {

constexpr double kEarthKm = 6371.0;
constexpr double kPi = 3.14159265358979323846;

double radians(double deg) { return deg * kPi / 180.0; }

}  // namespace

std::optional<Point> locatorCentre(std::string_view locator) {
  if (locator.size() != 4 && locator.size() != 6 && locator.size() != 8) return std::nullopt;
  // Each pair narrows the cell: a field of 20 x 10 degrees (A-R), a square
  // of 2 x 1 (0-9), a subsquare of 1/12 x 1/24 (A-X), an extended square
  // of a tenth of that (0-9).
  struct Pair {
    char first, last;
    double lonSize, latSize;
  };
  constexpr Pair kPairs[] = {
      {'A', 'R', 20.0, 10.0}, {'0', '9', 2.0, 1.0}, {'A', 'X', 2.0 / 24, 1.0 / 24}, {'0', '9', 2.0 / 240, 1.0 / 240}};
  // The south-west corner of the cell so far: for FN31 it moves to -80, 40, then to -74, 41, and
  // half a square more gives 41.5 north, 73 west.
  double lon = -180, lat = -90, lonSize = 0, latSize = 0;
  for (size_t i = 0; i < locator.size() / 2; ++i) {
    const Pair& p = kPairs[i];
    const char a = upperChar(locator[2 * i]), b = upperChar(locator[2 * i + 1]);
    if (a < p.first || a > p.last || b < p.first || b > p.last) return std::nullopt;
    lon += (a - p.first) * p.lonSize;
    lat += (b - p.first) * p.latSize;
    lonSize = p.lonSize;
    latSize = p.latSize;
  }
  return Point{lat + latSize / 2, lon + lonSize / 2};
}

Path shortPath(Point from, Point to) {
  const double f1 = radians(from.latitude), f2 = radians(to.latitude);
  // Across the date line this can pass 180 degrees; the sines and cosines below repeat, so it
  // needs no wrapping.
  const double dl = radians(to.longitude - from.longitude);
  const double y = std::sin(dl) * std::cos(f2);
  const double x = std::cos(f1) * std::sin(f2) - std::sin(f1) * std::cos(f2) * std::cos(dl);
  double heading = std::atan2(y, x) * 180.0 / kPi;
  // atan2 gives -180 to 180, so due west comes as -90 and becomes 270.
  if (heading < 0) heading += 360.0;
  const double h = std::pow(std::sin((f2 - f1) / 2), 2) + std::cos(f1) * std::cos(f2) * std::pow(std::sin(dl / 2), 2);
  // Rounding can lift h just above 1 for opposite points, where asin would give NaN.
  const double km = 2 * kEarthKm * std::asin(std::min(1.0, std::sqrt(h)));
  Path p;
  // 359.6 rounds to 360, which the remainder turns into 0.
  p.heading = static_cast<int>(std::lround(heading)) % 360;
  p.km = km;
  return p;
}

}  // namespace qsopad::country
