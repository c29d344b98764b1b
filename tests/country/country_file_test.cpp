// The country file: its layout read, faults refused with file and line, and
// the entity of a call by the loggers' rules, against the tests' own file
// and, where hamradio-files is installed, the real one.
#include "country/country_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "country/country_fixture.h"
#include "support/scenario.h"

namespace qsopad::test {

using country::CountryFile;
using country::CountryFileError;
using country::NoEntity;

namespace {

const CountryFile& fixture() {
  static const CountryFile f = CountryFile::parse(kCountryFixture, "cty.dat", kCountryCsvFixture, "cty.csv");
  return f;
}

// The message of the fault, or "" when the text is read.
std::string faultOf(const std::string& text, const std::string& csv = {}) {
  try {
    CountryFile::parse(text, "cty.dat", csv, "cty.csv");
  } catch (const CountryFileError& e) {
    return e.what();
  }
  return "";
}

const char* kRealFile = "/usr/share/hamradio-files/cty.dat";

}  // namespace

TEST(CountryFile, ReadsEntitiesTheirPlacesAndNumbers) {
  const auto& es = fixture().entities();
  ASSERT_EQ(es.size(), 12u);
  const country::Entity& us = es[0];
  EXPECT_EQ(us.name, "United States");
  EXPECT_EQ(us.prefix, "K");
  EXPECT_TRUE(us.dxcc);
  EXPECT_EQ(us.dxccNumber, 291);
  EXPECT_EQ(us.place.cqZone, 5);
  EXPECT_EQ(us.place.ituZone, 8);
  EXPECT_EQ(us.place.continent, "NA");
  EXPECT_DOUBLE_EQ(us.place.latitude, 37.60);
  EXPECT_DOUBLE_EQ(us.place.longitude, -91.87) << "the file counts west";
  EXPECT_DOUBLE_EQ(us.place.utcOffset, -5.0) << "the file counts hours behind UTC";
  EXPECT_EQ(es[3].dxccNumber, 0) << "Japan is not in the csv";

  // The non-DXCC entities, each counted under its parent.
  const country::Entity& vienna = es[6];
  EXPECT_EQ(vienna.prefix, "4U1V");
  EXPECT_FALSE(vienna.dxcc);
  EXPECT_EQ(es[vienna.parent].name, "Austria");
  EXPECT_EQ(es[es[8].parent].name, "Turkey");
  EXPECT_EQ(es[0].parent, 0u);

  // Without the csv the same parents follow from the calls and prefixes.
  const CountryFile bare = CountryFile::parse(kCountryFixture, "cty.dat");
  EXPECT_EQ(bare.entities()[6].dxccNumber, 0);
  EXPECT_EQ(bare.entities()[bare.entities()[6].parent].name, "Austria");
  EXPECT_EQ(bare.entities()[bare.entities()[8].parent].name, "Turkey");
}

TEST(CountryFile, ResolvesCallsAsLoggersDo) {
  struct Case {
    const char* call;
    const char* entity;  // primary prefix; "" for none
    int cq, itu;
  };
  const Case cases[] = {
      {"K1ABC", "K", 5, 8},
      {"k1abc", "K", 5, 8},
      {" K1 ABC ", "K", 5, 8},
      {"AA1A", "K", 5, 8},
      {"K6XYZ", "K", 3, 6},    // a prefix's own zones
      {"K1ABC/6", "K", 3, 6},  // a digit moves the call area
      {"K6XYZ/1", "K", 5, 8},  //   and back
      {"VE3ABC", "VE", 4, 4},
      {"VE3ABC/2", "VE", 2, 4},
      {"JA1ABC/6", "JA", 25, 45},
      {"W1AW/KG4", "K", 5, 8},   // an exact call before every rule
      {"KG4AA", "KG4", 8, 11},   // exact
      {"KG4XYZ", "KG4", 8, 11},  // prefix
      {"K1ABC/KG4", "KG4", 8, 11},
      {"KH6/K1ABC", "KH6", 31, 61},
      {"K1ABC/KH6", "KH6", 31, 61},
      {"K1ABC/KH6/P", "KH6", 31, 61},
      {"W1A/KH6", "KH6", 31, 61},  // as long as the call: the one that ends in its digit
      {"KH6/W1A", "KH6", 31, 61},
      {"K1HI", "KH6", 31, 61},  // an exact call of another entity's prefix
      {"K1ABC/P", "K", 5, 8},
      {"K1ABC/M", "K", 5, 8},
      {"K1ABC/QRP", "K", 5, 8},
      {"K1ABC/A", "K", 5, 8},
      {"K1ABC/LH", "K", 5, 8},
      {"K1ABC/M/P", "K", 5, 8},
      {"K1ABC/R", "K", 5, 8},   // a rover, not in Russia
      {"K1ABC/AG", "K", 5, 8},  // a licence upgrade pending
      {"k1abc/ae", "K", 5, 8},
      {"G4ABC/P", "G", 14, 27},
      {"K1ABC/M", "K", 5, 8},  // M is England's prefix, but as a suffix mobile
      {"M0ABC", "G", 14, 27},
      {"N2NL/MM", "K", 7, 8},      // exact, with its zone
      {"4U1VIC", "4U1V", 15, 28},  // the non-DXCC entity shows
      {"OE1ABC", "OE", 15, 28},
      {"TA1ABC", "TA1", 20, 39},
      {"TA2ABC", "TA", 20, 39},
      {"KC4AAA", "CE9", 12, 67},  // every override
      {"VU2ABC", "VU", 22, 41},
      {"JA", "JA", 25, 45},  // a prefix alone
      {"KH6", "KH6", 31, 61},
      {"XX9ABC", "", 0, 0},
      {"", "", 0, 0},
      {"/", "", 0, 0},
      {"K1ABC/MM", "", 0, 0},
      {"K1ABC/AM", "", 0, 0},
  };
  for (const Case& c : cases) {
    const country::Resolution r = fixture().resolve(c.call);
    if (!*c.entity) {
      EXPECT_FALSE(r) << c.call;
      continue;
    }
    ASSERT_TRUE(r) << c.call;
    EXPECT_EQ(r.entity->prefix, c.entity) << c.call;
    EXPECT_EQ(r.place.cqZone, c.cq) << c.call;
    EXPECT_EQ(r.place.ituZone, c.itu) << c.call;
  }
  EXPECT_EQ(fixture().resolve("K1ABC/MM").none, NoEntity::Maritime);
  EXPECT_EQ(fixture().resolve("K1ABC/AM").none, NoEntity::Aeronautical);
  EXPECT_EQ(fixture().resolve("XX9ABC").none, NoEntity::Unknown);

  const auto antarctica = fixture().resolve("KC4AAA").place;
  EXPECT_EQ(antarctica.continent, "AN");
  EXPECT_DOUBLE_EQ(antarctica.latitude, -77.85);
  EXPECT_DOUBLE_EQ(antarctica.longitude, 166.67);
  EXPECT_DOUBLE_EQ(antarctica.utcOffset, 12.0);
  EXPECT_DOUBLE_EQ(fixture().resolve("JA6ABC").place.latitude, 33.0);
  EXPECT_DOUBLE_EQ(fixture().resolve("JA1ABC").place.latitude, 36.40);
  EXPECT_DOUBLE_EQ(fixture().resolve("VU2ABC").place.utcOffset, 5.5);
}

TEST(CountryFile, AGarbledFileIsRefusedNamingTheLine) {
  const std::string good = "Fine:  05: 08: NA: 37.60: 91.87: 5.0: K:\n    K,W;\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "cty.dat HOLDS NO ENTITY"},
      {"\n  \n", "cty.dat HOLDS NO ENTITY"},
      {"Nowhere: 05: 08: NA: 37.6: 91.8: 5.0\n K;\n", "cty.dat, LINE 1: AN ENTITY LINE HAS EIGHT FIELDS"},
      {good + "Bad: 50: 08: NA: 1: 2: 3: X:\n X;\n", "LINE 3: NO CQ ZONE (1-40): '50'"},
      {good + "Bad: 5: 0: NA: 1: 2: 3: X:\n X;\n", "LINE 3: NO ITU ZONE (1-90): '0'"},
      {good + "Bad: 5: 8: XX: 1: 2: 3: X:\n X;\n", "LINE 3: NO CONTINENT: 'XX'"},
      {good + "Bad: 5: 8: NA: 91: 2: 3: X:\n X;\n", "LINE 3: NO LATITUDE: '91'"},
      {good + "Bad: 5: 8: NA: 1: east: 3: X:\n X;\n", "LINE 3: NO LONGITUDE: 'east'"},
      {good + "Bad: 5: 8: NA: 1: 2: 3h: X:\n X;\n", "LINE 3: NO UTC OFFSET: '3h'"},
      {good + "Bad: 5: 8: NA: nan: 2: 3: X:\n X;\n", "LINE 3: NO LATITUDE: 'nan'"},
      {good + "Bad: 5: 8: NA: 1: -NaN: 3: X:\n X;\n", "LINE 3: NO LONGITUDE: '-NaN'"},
      {good + "Bad: 5: 8: NA: 1: 2: nan: X:\n X;\n", "LINE 3: NO UTC OFFSET: 'nan'"},
      {good + "Bad: 5: 8: NA: 1: 2: 3: *:\n X;\n", "LINE 3: NO PRIMARY PREFIX: '*'"},
      {good + "Bad: 5: 8: NA: 1: 2: 3: X: more\n X;\n", "LINE 3: TEXT AFTER THE EIGHTH ':'"},
      {": 5: 8: NA: 1: 2: 3: X:\n X;\n", "LINE 1: AN ENTITY WITHOUT A NAME"},
      {"Esc\x1b[2J: 5: 8: NA: 1: 2: 3: X:\n X;\n", "LINE 1: THE NAME HOLDS A BYTE THAT IS NO PRINTABLE ASCII"},
      {"Open: 5: 8: NA: 1: 2: 3: X:\n X,\n Y\n", "LINE 1: THE PREFIXES OF Open END WITHOUT ';'"},
      {"Open: 5: 8: NA: 1: 2: 3: X:\n X,\nNext: 5: 8: NA: 1: 2: 3: Y:\n Y;\n",
       "LINE 3: AN ENTITY LINE AMONG PREFIXES: THOSE OF Open END WITHOUT ';'"},
      {"Bad: 5: 8: NA: 1: 2: 3: X:\n X(41);\n", "LINE 2: '(41)' IN 'X(41)' IS NO OVERRIDE"},
      {"Bad: 5: 8: NA: 1: 2: 3: X:\n X[7;\n", "LINE 2: '[7' IN 'X[7' IS NO OVERRIDE"},
      {"Bad: 5: 8: NA: 1: 2: 3: X:\n X<1>;\n", "LINE 2: '<1>' IN 'X<1>' IS NO OVERRIDE"},
      {"Bad: 5: 8: NA: 1: 2: 3: X:\n X#;\n", "LINE 2: '#' IN 'X#' IS NO OVERRIDE"},
      {"Bad: 5: 8: NA: 1: 2: 3: X:\n =(5);\n", "LINE 2: NO PREFIX OR CALL IN '(5)'"},
      {"Bad: 5: 8: NA: 1: 2: 3: X:\n X; Y\n", "LINE 2: TEXT AFTER THE ';' THAT ENDS Bad"},
      {good + "\x7f\x45\x4c\x46\x02\x01\x01", "LINE 3: AN ENTITY LINE HAS EIGHT FIELDS"},
  };
  for (const auto& [text, fault] : cases) EXPECT_NE(faultOf(text).find(fault), std::string::npos) << faultOf(text);
  EXPECT_EQ(faultOf(good), "");
  EXPECT_EQ(faultOf(good, "K,United States,291\n\nW,Nothing,x\n"),
            "cty.csv, LINE 3: NO ENTITY NUMBER IN ITS THIRD COLUMN");
  EXPECT_EQ(faultOf(good, "K\n"), "cty.csv, LINE 1: NO ENTITY NUMBER IN ITS THIRD COLUMN");
}

TEST(CountryFile, ReadsTheFileAndTheCsvBesideItOrSaysWhyNot) {
  TempDir dir;
  const std::string cty = (dir.path() / "cty.dat").string();
  try {
    CountryFile::read(cty);
    ADD_FAILURE() << "a missing file read";
  } catch (const CountryFileError& e) {
    EXPECT_EQ(std::string(e.what()), "CANNOT READ " + cty + ": No such file or directory");
  }
  writeFile(cty, kCountryFixture);
  EXPECT_EQ(CountryFile::read(cty).entities()[0].dxccNumber, 0) << "no csv: no numbers";
  writeFile(dir.path() / "cty.csv", kCountryCsvFixture);
  EXPECT_EQ(CountryFile::read(cty).entities()[0].dxccNumber, 291);
  writeFile(dir.path() / "cty.csv", "K,United States\n");
  EXPECT_THROW(CountryFile::read(cty), CountryFileError) << "a garbled csv is a fault too";

  // Neither a directory nor a FIFO is read (a FIFO would never end).
  const std::string fifo = (dir.path() / "fifo.dat").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {dir.str(), fifo}) {
    try {
      CountryFile::read(path);
      ADD_FAILURE() << path;
    } catch (const CountryFileError& e) {
      EXPECT_EQ(std::string(e.what()), path + " IS NOT A FILE");
    }
  }
}

TEST(CountryFile, TheRealFileResolvesRealCalls) {
  if (!std::filesystem::exists(kRealFile)) GTEST_SKIP() << "hamradio-files is not installed";
  const CountryFile real = CountryFile::read(kRealFile);
  EXPECT_GT(real.entities().size(), 330u);
  EXPECT_GT(real.exactCalls(), 15000u);
  struct Case {
    const char* call;
    const char* name;
    int cq, itu, number;
  };
  const Case cases[] = {
      {"W1AW", "United States of America", 5, 8, 291},
      {"K6XYZ", "United States of America", 3, 6, 291},
      {"JA1ABC", "Japan", 25, 45, 339},
      {"DL1ABC", "Fed. Rep. of Germany", 14, 28, 230},
      {"G4ABC/P", "England", 14, 27, 223},
      {"KH6/K1ABC", "Hawaii", 31, 61, 110},
      {"K1ABC/KH6", "Hawaii", 31, 61, 110},
      {"EA8/DL1ABC", "Canary Islands", 33, 36, 29},
      {"VE3ABC", "Canada", 4, 4, 1},
      {"VE3ABC/2", "Canada", 5, 4, 1},
      {"4U1VIC", "Vienna Intl Ctr", 15, 28, 206},
      {"TA1ABC", "European Turkey", 20, 39, 390},
      {"VK9NS", "Norfolk Island", 32, 60, 189},
      {"n0abc", "United States of America", 4, 7, 291},
      {" aa7 xx ", "United States of America", 3, 6, 291},
      {"W1AW/R", "United States of America", 5, 8, 291},
      {"KL7ABC", "Alaska", 1, 1, 6},
      {"AL7A", "Alaska", 1, 1, 6},
      {"W1AW/KL7", "Alaska", 1, 1, 6},
      {"NH6X", "Hawaii", 31, 61, 110},
      {"KP4ABC", "Puerto Rico", 8, 11, 202},
      {"KG4AB", "Guantanamo Bay", 8, 11, 105},
      {"VY1ABC", "Canada", 1, 2, 1},
      {"JA1ABC/6", "Japan", 25, 45, 339},
      {"JA1ABC/JD1", "Ogasawara", 27, 45, 192},
      {"F/G3ABC", "France", 14, 27, 227},
      {"W1AW/VK9X", "Christmas Island", 29, 54, 35},
      {"VK9X/W1AW", "Christmas Island", 29, 54, 35},
      {"DL1ABC/QRP", "Fed. Rep. of Germany", 14, 28, 230},
      {"4U1A", "Vienna Intl Ctr", 15, 28, 206},
      {"IT9ABC/P", "Sicily", 15, 28, 248},
      {"IG9ABC", "African Italy", 33, 37, 248},
      {"TA2ABC", "Asiatic Turkey", 20, 39, 390},
  };
  for (const Case& c : cases) {
    const country::Resolution r = real.resolve(c.call);
    ASSERT_TRUE(r) << c.call;
    EXPECT_EQ(r.entity->name, c.name) << c.call;
    EXPECT_EQ(r.place.cqZone, c.cq) << c.call;
    EXPECT_EQ(r.place.ituZone, c.itu) << c.call;
    EXPECT_EQ(r.entity->dxccNumber, c.number) << c.call;
  }
  EXPECT_EQ(real.resolve("K1ABC/MM").none, NoEntity::Maritime);
  EXPECT_EQ(real.resolve("dl1abc/am").none, NoEntity::Aeronautical);
  // The non-DXCC entities count under their parents.
  for (const auto& [call, parent] : {std::pair{"4U1VIC", "Austria"}, {"IT9ABC", "Italy"}, {"TA1ABC", "Asiatic Turkey"}})
    EXPECT_EQ(real.entities()[real.resolve(call).entity->parent].name, parent) << call;
  // West is positive in the file, hours behind UTC too.
  const country::Place japan = real.resolve("JA1ABC").place, usa = real.resolve("W1AW").place;
  EXPECT_GT(japan.longitude, 100);
  EXPECT_DOUBLE_EQ(japan.utcOffset, 9);
  EXPECT_LT(usa.longitude, -50);
  EXPECT_DOUBLE_EQ(usa.utcOffset, -5);

  // Without the csv, every non-DXCC entity still finds the parent that the
  // csv's numbers give it.
  const CountryFile bare = CountryFile::parse(readFile(kRealFile), kRealFile);
  int stars = 0;
  for (size_t i = 0; i < real.entities().size(); ++i) {
    const country::Entity& e = real.entities()[i];
    if (e.dxcc) continue;
    ++stars;
    const country::Entity& parent = real.entities()[bare.entities()[i].parent];
    EXPECT_TRUE(parent.dxcc) << e.name;
    EXPECT_EQ(parent.dxccNumber, e.dxccNumber) << e.name << " under " << parent.name;
  }
  EXPECT_GT(stars, 3);
}

}  // namespace qsopad::test
