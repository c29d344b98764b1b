// A foreign log in and out again: every field comes back, those the record
// cannot hold from Extras.dat, each with its own contact; the fields the
// record holds come back as the record gives them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "adif/field_table.h"
#include "adif/run_subcommand.h"
#include "frame/extra_fields.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;
using Record = AdiFields;

const fs::path kTools = fs::path(QSOPAD_SOURCE_DIR) / "tools" / "adif-check";

std::string upperOf(const std::string& s) { return upper(s); }

// Every field of `in` in `out` once: with its value as given, or, for a
// field the record holds and the export writes again from it, with the
// value the record gives (upper case, a number in its shortest form).
void expectEveryField(const Record& in, const Record& out, const std::string& which) {
  std::map<std::string, std::string> got;
  for (const auto& [name, value] : out)
    EXPECT_TRUE(got.emplace(name, value).second) << which << ": " << name << " twice";
  for (const auto& [name, value] : in) {
    SCOPED_TRACE(which + ": " + name);
    const auto it = got.find(upperOf(name));
    ASSERT_NE(it, got.end()) << "dropped";
    if (it->second == value) continue;
    ASSERT_TRUE(adif::fieldNamed(name).has_value()) << "\"" << value << "\" came back as \"" << it->second << "\"";
    const bool sameText = upperOf(it->second) == upperOf(value);
    const bool sameNumber = !value.empty() && value.find_first_not_of("0123456789.") == std::string::npos &&
                            std::stod(value) == std::stod(it->second);
    EXPECT_TRUE(sameText || sameNumber) << "\"" << value << "\" came back as \"" << it->second << "\"";
  }
}

std::string adi(const std::vector<Record>& records) {
  std::string out = "written by a digital-mode program\n<ADIF_VER:5>3.1.0 <PROGRAMID:6>DIGIPR <EOH>\n";
  for (const Record& r : records) {
    for (const auto& [name, value] : r) out += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
    out += "<EOR>\n";
  }
  return out;
}

// The shape of a digital-mode program's log: the exact frequency, grids,
// the operator and the end of the contact, and a field of its own.
const std::vector<Record> kDigital = {
    {{"CALL", "DL1XY"},
     {"GRIDSQUARE", "JO62"},
     {"MODE", "MFSK"},
     {"SUBMODE", "FT4"},
     {"RST_SENT", "-05"},
     {"RST_RCVD", "-12"},
     {"QSO_DATE", "20240301"},
     {"TIME_ON", "142530"},
     {"QSO_DATE_OFF", "20240301"},
     {"TIME_OFF", "142612"},
     {"BAND", "20m"},
     {"FREQ", "14.081523"},
     {"STATION_CALLSIGN", "W1ABC"},
     {"MY_GRIDSQUARE", "FN42ab"},
     {"TX_PWR", "50"},
     {"OPERATOR", "W1ABC"},
     {"CNTY", "MA,Middlesex"},
     {"APP_DIGIPR_DT", "0.2"},
     {"COMMENT", "tnx fer QSO"},
     {"NAME", "Wolfgang Amadeus von Neumann-Xaver"},
     {"QTH", "Garmisch-Partenkirchen in Oberbayern"}},
    {{"CALL", "K1ABC"},
     {"QSO_DATE", "20240301"},
     {"TIME_ON", "143000"},
     {"BAND", "40m"},
     {"FREQ", "7.074"},
     {"MODE", "FT8"},
     {"GRIDSQUARE", "FN31pr"},
     {"APP_DIGIPR_DT", "-0.4"},
     {"NOTES", "a note beside"},
     {"ADDRESS", "1234 Long Street Name, Apartment 56"},
     {"COMMENT", "both"}},
    {{"CALL", "JA1ZZ"},
     {"QSO_DATE", "20240302"},
     {"TIME_ON", "010203"},
     {"BAND", "60m"},
     {"MODE", "CW"},
     {"STATE", "BC"},
     {"CONTEST_ID", "CQ-WW-CW"},
     {"SRX", "15"},
     {"STX", "7"}},
};

TEST(ExtraFieldsRoundTrip, AForeignLogComesBackWithEveryField) {
  DataDir d({}, {});
  const Ran in = importText(d, adi(kDigital));
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_NE(
      in.err.find("  kept beside the log in Extras.dat: 19 fields: GRIDSQUARE (2), QSO_DATE_OFF (1), "
                  "TIME_OFF (1), FREQ (1), STATION_CALLSIGN (1), MY_GRIDSQUARE (1), OPERATOR (1), CNTY (1), "
                  "APP_DIGIPR_DT (2), NAME (1), QTH (1), NOTES (1), ADDRESS (1), BAND (1), CONTEST_ID (1), SRX (1), "
                  "STX (1)\n"),
      std::string::npos)
      << in.err;
  const Ran out = exportLog(d);
  ASSERT_EQ(out.status, 0) << out.err;
  const auto records = recordsOf(out.out);
  ASSERT_EQ(records.size(), kDigital.size());
  for (size_t i = 0; i < kDigital.size(); ++i)
    expectEveryField(kDigital[i], records[i], "record " + std::to_string(i + 1));
  // The frequency as it was measured, not as the seven characters hold it.
  EXPECT_NE(out.out.find("<FREQ:9>14.081523 "), std::string::npos);
  EXPECT_NE(out.out.find("<NAME:34>Wolfgang Amadeus von Neumann-Xaver "), std::string::npos);

  // Imported again, nothing is duplicated and every field still comes back.
  DataDir again({}, {});
  ASSERT_EQ(importText(again, out.out).status, 0);
  const auto twice = recordsOf(exportLog(again).out);
  ASSERT_EQ(twice.size(), kDigital.size());
  for (size_t i = 0; i < kDigital.size(); ++i)
    expectEveryField(kDigital[i], twice[i], "again " + std::to_string(i + 1));
}

TEST(ExtraFieldsRoundTrip, ADeletedContactTakesItsFieldsOutOfTheExport) {
  DataDir d({}, {});
  ASSERT_EQ(importText(d, adi(kDigital)).status, 0);
  // The deletion mark as the edit menu writes it, in place.
  std::string log = readFile(d.logs / "loga.dat");
  LogRecord first = recordOf<LogRecord>(log, 1);
  const LogRecord asImported = first;
  first.QslReceived[0] = 'D';
  setText(first.Comments, "- DELETED - TO RE-ENTER REMOVE -D- FROM QSL REC. CHANGE COMMENT.");
  keepExtraFields((d.logs / "loga.dat").string(), 1, asImported, first);
  log.replace(0, sizeof first, bytesOf(first));
  writeFile(d.logs / "loga.dat", log);
  const std::string text = exportLog(d).out;
  EXPECT_EQ(text.find("JO62"), std::string::npos);
  EXPECT_EQ(text.find("APP_DIGIPR_DT:3>0.2"), std::string::npos);
  EXPECT_NE(text.find("APP_DIGIPR_DT:4>-0.4"), std::string::npos);
}

TEST(ExtraFieldsRoundTrip, AFileOfAnotherAdifLibraryComesBackWithEveryField) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  if (!fs::exists(kTools / "node_modules" / "tcadif" / "package.json"))
    GTEST_SKIP() << "tcadif is not installed: run tools/ensure-deps";
  // The fields another library's users lost on the way in, and more.
  const std::vector<Record> records = {
      {{"CALL", "EA4ABC"},
       {"QSO_DATE", "20240105"},
       {"TIME_ON", "093000"},
       {"BAND", "20m"},
       {"MODE", "CW"},
       {"COUNTRY", "Spain"},
       {"DXCC", "281"},
       {"GRIDSQUARE", "IN80"},
       {"LOTW_QSL_RCVD", "Y"},
       {"OPERATOR", "K1XX"},
       {"CQZ", "14"},
       {"ITUZ", "37"},
       {"CONTEST_ID", "CQ-WW-CW"},
       {"SRX", "599"},
       {"STX", "123"},
       {"QSL_VIA", "EA4URE"},
       {"PROP_MODE", "F2"}},
      {{"CALL", "VK2XY"},
       {"QSO_DATE", "20240106"},
       {"TIME_ON", "201500"},
       {"BAND", "15m"},
       {"MODE", "FT8"},
       {"COUNTRY", "Australia"},
       {"DXCC", "150"},
       {"GRIDSQUARE", "QF56"},
       {"CQZ", "30"},
       {"ITUZ", "59"},
       {"PROP_MODE", "F2"},
       {"SAT_NAME", "AO-91"}},
  };
  std::string json = "[";
  for (const Record& r : records) {
    json += json.size() > 1 ? ",{" : "{";
    for (size_t i = 0; i < r.size(); ++i) json += (i ? ",\"" : "\"") + r[i].first + "\":\"" + r[i].second + "\"";
    json += "}";
  }
  json += "]";
  TempDir work;
  writeFile(work.path() / "records.json", json);
  const fs::path file = work.path() / "lib.adi";
  const std::string write = "node '" + (kTools / "write.js").string() + "' '" +
                            (work.path() / "records.json").string() + "' '" + file.string() + "' 2>'" +
                            (work.path() / "err").string() + "'";
  ASSERT_EQ(std::system(write.c_str()), 0) << readFile(work.path() / "err");

  DataDir d({}, {});
  const Ran in = importText(d, readFile(file));
  ASSERT_EQ(in.status, 0) << in.err;
  EXPECT_NE(in.err.find("kept beside the log in Extras.dat"), std::string::npos) << in.err;
  const auto written = recordsOf(readFile(file));
  const auto back = recordsOf(exportLog(d).out);
  ASSERT_EQ(back.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) expectEveryField(written[i], back[i], "record " + std::to_string(i + 1));
}

}  // namespace
}  // namespace qsopad::test
