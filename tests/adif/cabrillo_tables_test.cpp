#include "adif/cabrillo_tables.h"

#include <gtest/gtest.h>

namespace qsopad::test {
namespace {

// Every text the mode field may hold, as the QSO line names it: voice is
// phone (digital voice too), RTTY its own, every other data mode DG; a text
// that says no mode clearly gets none.
TEST(CabrilloTables, ModesOfTheModeField) {
  const struct {
    const char* typed;
    const char* mode;
  } cases[] = {
      {"CW", "CW"},  {"PCW", "CW"}, {"SSB", "PH"}, {"USB", "PH"}, {"LSB", "PH"}, {"AM", "PH"},  {"DST", "PH"},
      {"C4F", "PH"}, {"DMR", "PH"}, {"FM", "FM"},  {"RTT", "RY"}, {"ASC", "RY"}, {"FT8", "DG"}, {"FT4", "DG"},
      {"PSK", "DG"}, {"OLI", "DG"}, {"SST", "DG"}, {"FAX", "DG"}, {"PKT", "DG"}, {"JT6", "DG"}, {"DIG", "DG"},
      {"PH", "PH"},  {"RY", "RY"},  {"DG", "DG"},  {"XYZ", ""},   {"", ""},      {"PHONE", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(adif::cabrilloMode(c.typed), c.mode) << c.typed;
}

// The bands by their ADIF names: the header's CATEGORY-BAND value and the
// QSO line's name for 50 MHz and up; none for the bands contests leave out.
TEST(CabrilloTables, BandNames) {
  const struct {
    const char* adif;
    const char* category;
    const char* designator;
  } cases[] = {
      {"160m", "160M", ""},     {"20m", "20M", ""},    {"30m", "", ""},         {"60m", "", ""},
      {"6m", "6M", "50"},       {"2m", "2M", "144"},   {"1.25m", "222", "222"}, {"70cm", "432", "432"},
      {"23cm", "1.2G", "1.2G"}, {"3cm", "10G", "10G"},
  };
  for (const auto& c : cases) {
    const adif::AdifBand* band = adif::findBand(c.adif);
    ASSERT_NE(band, nullptr) << c.adif;
    EXPECT_EQ(adif::cabrilloBand(*band).category, c.category) << c.adif;
    EXPECT_EQ(adif::cabrilloBand(*band).designator, c.designator) << c.adif;
  }
}

// Every CATEGORY tag has its option, named after it, and values to take.
TEST(CabrilloTables, EveryCategoryTagHasItsOption) {
  ASSERT_EQ(adif::categoryTags().size(), 9u);
  for (const adif::CategoryTag& t : adif::categoryTags()) {
    std::string option = "--";
    for (char c : t.tag) option += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(t.option, option);
    EXPECT_FALSE(t.allowed.empty()) << t.tag;
  }
}

}  // namespace
}  // namespace qsopad::test
