// A LoTW report merged into the log: exactly the contacts it confirms are
// marked, beside the log; nothing is appended, nothing typed overwritten,
// and the same report merged again changes nothing.
#include "adif/confirmations.h"

#include <gtest/gtest.h>

#include "adif/run_subcommand.h"

namespace qsopad::test {
namespace {

std::string field(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value + "\n";
}

struct ReportRecord {
  std::string call, band, mode, date, time;
  AdiFields more;
};

// A report as LoTW writes it: its own preamble, APP_LoTW_ fields in the
// header and in each record, lower-case tags, and the closing EOF tag.
std::string lotwReport(const std::vector<ReportRecord>& records) {
  std::string out =
      "ARRL Logbook of the World Status Report\nGenerated at 2024-03-10 12:00:00\nfor w1abc\nQuery:\n"
      "    OWNCALL: W1ABC\n QSL ONLY: YES\nQSLSINCE: 2024-01-01 00:00:00 (user supplied value)\n\n" +
      field("PROGRAMID", "LoTW") + field("APP_LoTW_LASTQSL", "2024-03-05 10:00:00") +
      field("APP_LoTW_NUMREC", std::to_string(records.size())) + "\n<eoh>\n";
  for (const ReportRecord& r : records) {
    out += "\n" + field("APP_LoTW_OWNCALL", "W1ABC") + field("STATION_CALLSIGN", "W1ABC") + field("CALL", r.call) +
           field("BAND", r.band) + field("MODE", r.mode) + field("APP_LoTW_MODEGROUP", "DATA") +
           field("QSO_DATE", r.date) + field("TIME_ON", r.time) + field("QSL_RCVD", "Y") +
           field("QSLRDATE", "20240305") + field("APP_LoTW_RXQSL", "2024-03-05 10:00:00");
    for (const auto& [name, value] : r.more) out += field(name, value);
    out += "<eor>\n";
  }
  return out + "\n<APP_LoTW_EOF>\n";
}

std::vector<LogRecord> theLog() {
  return {
      logRecord({.call = "DL1XY", .freq = "14.074", .band = "20", .mode = "FT4", .date = "3-1-24", .time = "14:25:30"}),
      logRecord({.call = "K1ABC", .band = "40", .mode = "CW", .date = "3-2-24", .time = "1:00:00"}),
      logRecord({.call = "W2XYZ", .band = "20", .mode = "SSB", .date = "3-3-24", .time = "10:00:00"}),
      logRecord({.call = "W2XYZ", .band = "20", .mode = "USB", .date = "3-3-24", .time = "10:20:00"}),
      logRecord({.call = "K1ABC", .band = "20", .mode = "CW", .date = "3-2-24", .time = "1:05:00"}),
      logRecord({.call = "VE3AA", .band = "15", .qslRcvd = "D", .mode = "CW", .date = "3-4-24", .time = "9:00:00"}),
      logRecord({.call = "JA1ZZ",
                 .state = "TOKYO",
                 .freq = "432.1",
                 .band = "UHF",
                 .mode = "FM",
                 .date = "3-5-24",
                 .time = "23:50:00"}),
      logRecord({.call = "KH6AA", .band = "10", .mode = "SSB", .date = "3-6-24", .time = "18:00:00"}),
  };
}

const std::vector<ReportRecord> kReport = {
    // FT8 for an FT4 contact: the same mode group, four minutes apart.
    {"DL1XY",
     "20M",
     "FT8",
     "20240301",
     "142900",
     {{"DXCC", "230"}, {"GRIDSQUARE", "JO62QM"}, {"CQZ", "14"}, {"ITUZ", "28"}}},
    // On 40 m; the contact on 20 m five minutes later is not it.
    {"K1ABC", "40M", "CW", "20240302", "0110", {{"CNTY", "MA,MIDDLESEX"}, {"STATE", "MA"}}},
    // Within 30 minutes of both W2XYZ contacts: neither is changed.
    {"W2XYZ", "20M", "SSB", "20240303", "101000", {}},
    // Logged elsewhere, or on another band, or deleted here.
    {"VK2ABC", "15M", "FT8", "20240303", "101000", {}},
    {"KH6AA", "12M", "SSB", "20240306", "180000", {}},
    {"VE3AA", "15M", "CW", "20240304", "090000", {}},
    // 70 cm under the log's UHF, just past midnight, 20 minutes on; the
    // state the operator typed stays.
    {"JA1ZZ", "70CM", "FM", "20240306", "001000", {{"STATE", "13"}}},
};

TEST(LotwReport, MarksExactlyTheContactsItConfirms) {
  DataDir d(theLog(), {setup("HIRAM", "TS-430", "100", "DIPOLE", "35")});
  // What the operator's import kept: the grid typed in another program.
  ExtraFrame before;
  before.set(1, theLog()[0], {{"GRIDSQUARE", "JO62"}});
  appendExtraFrame((d.logs / "Extras.dat").string(), before);
  const auto unchanged = [&] {
    return readFile(d.logs / "loga.dat") + readFile(d.logs / "ScrDat.dat") + readFile(d.logs / "DATASET.DAT");
  };
  const std::string files = unchanged();

  const Ran r = importText(d, lotwReport(kReport));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "qsopad import-adif: LoTW report merged into C:\\LOGS\\: 7 records, 3 matched, 3 contacts newly "
            "confirmed, 0 already confirmed, 3 matching no contact, 1 matching more than one contact; nothing "
            "appended\n"
            "  kept beside the log in Extras.dat: 14 fields: LOTW_QSL_RCVD (3), LOTW_QSLRDATE (3), "
            "LOTW_QSL_SENT (3), CQZ (1), ITUZ (1), DXCC (1), CNTY (1), STATE (1)\n"
            "  passed over: 14 fields: APP_LOTW_OWNCALL (3), STATION_CALLSIGN (3), APP_LOTW_MODEGROUP (3), "
            "APP_LOTW_RXQSL (3), GRIDSQUARE (1), STATE (1)\n"
            "  record 4 (line 60): VK2ABC 20240303 101000 15M FT8 matches no contact\n"
            "  record 5 (line 73): KH6AA 20240306 180000 12M SSB matches no contact\n"
            "  record 6 (line 86): VE3AA 20240304 090000 15M CW matches no contact\n"
            "  record 3 (line 47): W2XYZ 20240303 101000 20M SSB matches log numbers 3 and 4: none changed\n");
  EXPECT_EQ(unchanged(), files);

  const ExtraFields x = ExtraFields::read((d.logs / "Extras.dat").string());
  const auto log = theLog();
  auto shown = [&](int n) {
    std::string out;
    for (const ExtraField& f : x.of(n, log[static_cast<size_t>(n - 1)]))
      out += std::string(f.name) + "=" + std::string(f.value) + " ";
    return out;
  };
  EXPECT_EQ(shown(1),
            "GRIDSQUARE=JO62 LOTW_QSL_RCVD=Y LOTW_QSLRDATE=20240305 LOTW_QSL_SENT=Y CQZ=14 ITUZ=28 DXCC=230 ");
  EXPECT_EQ(shown(2), "LOTW_QSL_RCVD=Y LOTW_QSLRDATE=20240305 LOTW_QSL_SENT=Y CNTY=MA,MIDDLESEX STATE=MA ");
  for (int n : {3, 4, 5, 6, 8}) EXPECT_EQ(shown(n), "") << n;
  EXPECT_EQ(shown(7), "LOTW_QSL_RCVD=Y LOTW_QSLRDATE=20240305 LOTW_QSL_SENT=Y ");
  for (int n = 1; n <= 8; ++n)
    EXPECT_EQ(confirmedByLotw(x, n, log[static_cast<size_t>(n - 1)]), n == 1 || n == 2 || n == 7) << n;

  // The same report again: nothing to change.
  const std::string extras = readFile(d.logs / "Extras.dat");
  const Ran again = importText(d, lotwReport(kReport));
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.err.find("3 matched, 0 contacts newly confirmed, 3 already confirmed"), std::string::npos)
      << again.err;
  EXPECT_EQ(readFile(d.logs / "Extras.dat"), extras);
  EXPECT_EQ(unchanged(), files);

  // Ready for TQSL: only those LoTW does not hold yet.
  const Ran pending = exportLog(d, {"--lotw-pending"});
  ASSERT_EQ(pending.status, 0) << pending.err;
  std::string calls;
  for (const AdiFields& rec : recordsOf(pending.out))
    for (const auto& [name, value] : rec)
      if (name == "CALL") calls += value + " ";
  EXPECT_EQ(calls, "W2XYZ W2XYZ K1ABC KH6AA ");
  EXPECT_NE(pending.err.find("  3 contacts already sent to LoTW left out\n"), std::string::npos) << pending.err;
  // The whole export carries the confirmations with their contacts.
  const std::string all = exportLog(d).out;
  EXPECT_NE(all.find("<CALL:5>DL1XY "), std::string::npos);
  EXPECT_NE(all.find("<GRIDSQUARE:4>JO62 <LOTW_QSL_RCVD:1>Y <LOTW_QSLRDATE:8>20240305 <LOTW_QSL_SENT:1>Y "),
            std::string::npos)
      << all;
}

TEST(LotwReport, ADryRunAndAFailedMergeLeaveEverythingAsItWas) {
  DataDir d(theLog(), {setup("HIRAM", "TS-430", "100", "DIPOLE", "35")});
  const Ran dry = importText(d, lotwReport(kReport), {"--dry-run"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.err.rfind("qsopad import-adif: dry run, nothing written: LoTW report to merge into C:\\LOGS\\: 7 "
                          "records, 3 matched, 3 contacts newly confirmed",
                          0),
            0u)
      << dry.err;
  EXPECT_FALSE(std::filesystem::exists(d.logs / "Extras.dat"));

  // A report cut short is refused whole.
  std::string cut = lotwReport(kReport);
  cut.resize(cut.find("<CALL:6>VK2ABC"));
  const Ran refused = importText(d, cut);
  EXPECT_EQ(refused.status, 1);
  EXPECT_FALSE(std::filesystem::exists(d.logs / "Extras.dat"));
}

TEST(Confirmations, AnyFileOfThemIsMergedWithItsOwnQslFields) {
  DataDir d(theLog(), {setup("HIRAM", "TS-430", "100", "DIPOLE", "35")});
  const std::string eqsl = "eQSL download\n<ADIF_VER:5>3.1.0 <EOH>\n" + field("CALL", "K1ABC") + field("BAND", "40m") +
                           field("MODE", "CW") + field("QSO_DATE", "20240302") + field("TIME_ON", "0058") +
                           field("QSL_SENT", "Y") + field("EQSL_QSL_RCVD", "Y") + field("EQSL_QSLRDATE", "20240307") +
                           "<EOR>\n";
  // Without --confirmations it is an ordinary file of contacts to append.
  ASSERT_NE(importText(d, eqsl, {"--dry-run"}).err.find("1 contact to import"), std::string::npos);
  const Ran r = importText(d, eqsl, {"--confirmations"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind("qsopad import-adif: confirmations merged into C:\\LOGS\\: 1 record, 1 matched, 1 contact "
                        "newly confirmed",
                        0),
            0u)
      << r.err;
  EXPECT_NE(r.err.find("passed over: 1 field: QSL_SENT (1)"), std::string::npos) << r.err;
  const ExtraFields x = ExtraFields::read((d.logs / "Extras.dat").string());
  EXPECT_EQ(x.get(2, theLog()[1], "EQSL_QSL_RCVD"), "Y");
  EXPECT_EQ(x.get(2, theLog()[1], "EQSL_QSLRDATE"), "20240307");
  EXPECT_FALSE(confirmedByLotw(x, 2, theLog()[1]));
  EXPECT_EQ(readFile(d.logs / "loga.dat"), bytesOf(theLog()));
}

// Thirty minutes either side, to the second, across midnight as well; a
// time without seconds is on the minute.
TEST(LotwReport, TheTimeMatchesWithinThirtyMinutesToTheSecond) {
  const std::vector<LogRecord> log = {
      logRecord({.call = "W1AW", .band = "20", .mode = "CW", .date = "3-1-24", .time = "12:00:00"}),
      logRecord({.call = "K1ABC", .band = "20", .mode = "CW", .date = "3-1-24", .time = "23:45:30"})};
  const struct {
    const char *call, *date, *time;
    bool matches;
  } cases[] = {
      {"W1AW", "20240301", "123000", true},  {"W1AW", "20240301", "123001", false},
      {"W1AW", "20240301", "113000", true},  {"W1AW", "20240301", "112959", false},
      {"W1AW", "20240301", "1230", true},    {"W1AW", "20240301", "1131", true},
      {"K1ABC", "20240302", "001530", true}, {"K1ABC", "20240302", "001531", false},
      {"K1ABC", "20240301", "231530", true}, {"K1ABC", "20240301", "2315", false},
  };
  for (const auto& c : cases) {
    const std::string text = "<APP_LoTW_NUMREC:1>1 <EOH>\n" + field("CALL", c.call) + field("BAND", "20M") +
                             field("MODE", "CW") + field("QSO_DATE", c.date) + field("TIME_ON", c.time) +
                             field("QSL_RCVD", "Y") + "<EOR>\n";
    const adif::MergePlan p = adif::planMerge(text, log, ExtraFields{}, true);
    EXPECT_EQ(p.matched, c.matches ? 1 : 0) << c.call << " " << c.date << " " << c.time;
  }
}

// Read as a stream, a report loses its closing tag just as read whole,
// however the pieces fall: one byte at a time or beyond what is held back.
TEST(LotwReport, TheClosingTagIsCutFromAStreamAsFromTheWholeText) {
  const std::string body = "<EOH><CALL:4>W1AW<EOR>\n";
  const std::string longBody = body + std::string(200 * 1024, ' ') + body;
  const std::string cases[] = {
      body + "<APP_LoTW_EOF>\n", body + "<app_lotw_eof>\r\n\x1a", longBody + "\n<APP_LoTW_EOF>", body, longBody, "",
      "<APP_LoTW_EOF>" + body,  // not at the end: not cut
  };
  for (const std::string& text : cases) {
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{1} << 20}) {
      size_t at = 0;
      adif::AdiReader::Source cut = adif::withoutLotwEnd([&](char* into, size_t room) {
        const size_t n = std::min({room, piece, text.size() - at});
        text.copy(into, n, at);
        at += n;
        return n;
      });
      std::string out;
      char buffer[4096];
      for (size_t got; (got = cut(buffer, sizeof buffer)) > 0;) out.append(buffer, got);
      EXPECT_EQ(out, adif::withoutLotwEnd(std::string_view(text))) << text.substr(0, 40) << " in pieces of " << piece;
    }
  }
}

TEST(ImportAdifCommand, AnAdxFileIsSaidToBeOneAndNotRead) {
  DataDir d(theLog(), {});
  const Ran r = importText(d, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><HEADER></HEADER></ADX>\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is an ADX (XML) file: QSOPAD reads ADI files only; nothing imported"), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace qsopad::test
