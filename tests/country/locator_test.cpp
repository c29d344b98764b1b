// Locators and the short path between two places.
#include "country/locator.h"

#include <gtest/gtest.h>

namespace qsopad::test {

using country::locatorCentre;
using country::Point;
using country::shortPath;

// Checks the centre found for a grid locator, and the heading and distance between two points.
// Both tests walk tables in degrees, north and east positive; malformed locators must yield no
// point.
TEST(Locator, TheCentreOfEachLength) {
  struct Case {
    const char* locator;
    double lat, lon;
  };
  // FN31 by hand: longitude 5*20 + 3*2 - 180 = -74, latitude 13*10 + 1 - 90 = 41, then half a
  // square more gives -73 and 41.5.
  const Case cases[] = {
      {"FN31", 41.5, -73.0},
      {"fn31", 41.5, -73.0},
      {"FN31pr", 41.729167, -72.708333},
      {"FN31PR45", 41.731250, -72.712500},
      {"JO62", 52.5, 13.0},
      {"AA00", -89.5, -179.0},
      {"RR99xx99", 89.997917, 179.995833},
  };
  for (const Case& c : cases) {
    const auto p = locatorCentre(c.locator);
    ASSERT_TRUE(p) << c.locator;
    EXPECT_NEAR(p->latitude, c.lat, 1e-5) << c.locator;
    EXPECT_NEAR(p->longitude, c.lon, 1e-5) << c.locator;
  }
  for (const char* bad :
       {"", "F", "FN3", "FN31P", "FN31PR4", "FN31PR456", "SN31", "FNA1", "FN31YA", "FN31PRA5", "FN 31"})
    EXPECT_FALSE(locatorCentre(bad)) << bad;
}

TEST(Locator, TheShortPath) {
  struct Case {
    Point from, to;
    int heading;
    double km;
  };
  // The way back is not the heading plus 180: 47 out, 296 home. Equal points must give heading 0.
  const Case cases[] = {
      {{0, 0}, {0, 90}, 90, 10007.5},
      {{0, 0}, {10, 0}, 0, 1111.9},
      {{0, 0}, {0, -10}, 270, 1111.9},
      {{10, 0}, {0, 0}, 180, 1111.9},
      {{41.5, -73.0}, {52.5, 13.0}, 47, 6239.9},  // New England to Berlin
      {{52.5, 13.0}, {41.5, -73.0}, 296, 6239.9},
      {{41.5, -73.0}, {41.5, -73.0}, 0, 0.0},
  };
  for (const Case& c : cases) {
    const country::Path p = shortPath(c.from, c.to);
    EXPECT_EQ(p.heading, c.heading) << c.to.latitude << "," << c.to.longitude;
    // The fixed 0.1 km leaves some tolerance when the distance is zero.
    EXPECT_NEAR(p.km, c.km, c.km * 0.002 + 0.1) << c.to.latitude << "," << c.to.longitude;
  }
  EXPECT_NEAR(shortPath({0, 0}, {10, 0}).miles(), 690.9, 0.5);
}

}  // namespace qsopad::test
