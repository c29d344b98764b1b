/*
 * Checks the Cabrillo export from typed or raw log records to the finished text, its warnings and
 * its refusals. Most tests fill a temporary data directory, run the export inside the test process
 * with string streams, and compare the QSO lines and messages with literal text. The log number in
 * a message is the record's position in the directory, counted from 1, so the order of a table's
 * rows matters. Some logs also go through the separate reader, which is itself tried on faulty
 * logs. The last two tests start the built program, because they depend on its working directory
 * and on real redirected output.
 */
#include "adif/cabrillo_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "adif/cabrillo_checker.h"
#include "adif/data_dir.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

// The call W1AW and the state CT come back in nearly all the expected lines: the call as the
// sending station, the state as part of the exchange sent when no --sent is given. Changing either
// here changes those literals.
StationRecord profile() {
  StationRecord s{};
  setText(s.CallSign, "W1AW");
  setText(s.OwnerName, "HIRAM MAXIM");
  setText(s.Street, "225 MAIN ST");
  setText(s.City, "NEWINGTON");
  setText(s.StateOrCountry, "CT");
  setText(s.ZipCode, "06111");
  return s;
}

// A data directory holding `log`, with the profile above.
struct ContestDir : DataDir {
  // The one set-up matches the default number 1 of a Contact. A test that needs another station
  // hands over its own record.
  explicit ContestDir(const std::vector<LogRecord>& log, const StationRecord& station = profile())
      : DataDir(log, {setup("HIRAM", "TS-430", "100", "DIPOLE", "35")}) {
    // Runs after the base class has made the directory and puts this station's bytes in
    // DATASET.DAT, whatever stood there.
    writeFile(logs / "DATASET.DAT", bytesOf(station));
  }
};

// What one run gave back: its return value and the text of both streams, kept apart because the
// log and the messages are checked separately.
struct Exported {
  int status;
  std::string out, err;
};
// Calls the export directly, without a process or a shell, so arguments need no quoting and may
// hold line ends. `args` is a copy because --dir is put in front of it.
Exported exportIn(const DataDir& d, std::vector<std::string> args) {
  args.insert(args.begin(), {"--dir", d.base.str()});
  std::ostringstream out, err;
  const int status = adif::exportCabrillo(args, out, err);
  return {status, out.str(), err.str()};
}

// Takes the lines that begin with QSO: and so leaves out the header and END-OF-LOG. getline
// removes the LF and the shortened substr the CR before it.
std::vector<std::string> qsoLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("QSO:", 0) == 0) lines.push_back(line.substr(0, line.size() - 1));  // without the CR
  return lines;
}

// Starts at a minute and ends with a bare date, which takes in the whole of that day: a contact at
// 23:59:59 on the 20th is inside, one at 0:00:00 on the 21st is not.
const std::vector<std::string> kSaturday = {"--contest",       "CT-QSO-PARTY", "--from",
                                            "2026-12-19T1800", "--to",         "2026-12-20"};

// Each contact against the line it makes (none where it is not written),
// in one log: what is written, in which columns, and where the time range
// ends.
TEST(ExportCabrillo, ContactsMakeTheirQsoLines) {
  struct Case {
    Contact contact;
    const char* line;  // nullptr: not written
  };
  // A row's place is its log number, and the messages below name rows by it: W7EDGE is the 13th
  // and is told of as log 13. A row added in the middle shifts the numbers after it.
  const Case cases[] = {
      // The range's ends: the first minute is in, the one before it not;
      // the last day is in to its last minute, the next day not.
      {{.call = "K1EARLY", .freq = "14.2", .mode = "USB", .date = "12-19-26", .time = "17:59:59"}, nullptr},
      {{.call = "K1FIRST",
        .state = "ma",
        .freq = "14.205",
        .hisRst = "59",
        .myRst = "57",
        .mode = "USB",
        .date = "12-19-26",
        .time = "18:00:00"},
       "QSO: 14205 PH 2026-12-19 1800 W1AW          59  CT     K1FIRST       57  MA"},
      // Modes: SSB, AM and voice are phone; RTTY and data modes their own.
      {{.call = "N2CW",
        .state = "NY",
        .freq = "7.0305",
        .hisRst = "599",
        .myRst = "579",
        .mode = "CW",
        .date = "12-19-26",
        .time = "18:05:30"},
       "QSO:  7030 CW 2026-12-19 1805 W1AW          599 CT     N2CW          579 NY"},
      {{.call = "W3AM",
        .state = "PA",
        .freq = "3.885",
        .hisRst = "59",
        .myRst = "59",
        .mode = "AM",
        .date = "12-19-26",
        .time = "9:07:00"},
       nullptr},  // 09:07 of the first day: before the range
      {{.call = "W3LSB",
        .state = "PA",
        .freq = "3.885",
        .hisRst = "59",
        .myRst = "59",
        .mode = "LSB",
        .date = "12-19-26",
        .time = "21:07:00"},
       "QSO:  3885 PH 2026-12-19 2107 W1AW          59  CT     W3LSB         59  PA"},
      {{.call = "K4RTY",
        .state = "GA",
        .freq = "14.085",
        .myRst = "599",
        .mode = "RTT",
        .date = "12-19-26",
        .time = "22:00:00"},
       "QSO: 14085 RY 2026-12-19 2200 W1AW          -   CT     K4RTY         599 GA"},
      {{.call = "K5FT", .state = "TX", .freq = "14.074", .mode = "FT8", .date = "12-19-26", .time = "22:01:00"},
       "QSO: 14074 DG 2026-12-19 2201 W1AW          -   CT     K5FT          -   TX"},
      {{.call = "K5PSK", .state = "TX", .freq = "21.070", .mode = "PSK", .date = "12-19-26", .time = "22:02:00"},
       "QSO: 21070 DG 2026-12-19 2202 W1AW          -   CT     K5PSK         -   TX"},
      // A deleted contact is not written, a contact with no call neither.
      {{.call = "K6DEL", .freq = "7.030", .qslRcvd = "D", .mode = "CW", .date = "12-19-26", .time = "23:00:00"},
       nullptr},
      {{.call = "", .freq = "7.031", .mode = "CW", .date = "12-19-26", .time = "23:01:00"}, nullptr},
      // From 100 MHz on, the band's name; no frequency, the band's lower edge.
      {{.call = "W6FM",
        .state = "CA",
        .freq = "146.52",
        .band = "2",
        .myRst = "59",
        .mode = "FM",
        .date = "12-20-26",
        .time = "0:10:00"},
       "QSO:   144 FM 2026-12-20 0010 W1AW          -   CT     W6FM          59  CA"},
      {{.call = "W6UHF", .freq = "1296.1", .band = "UHF", .mode = "CW", .date = "12-20-26", .time = "0:20:00"},
       "QSO:  1.2G CW 2026-12-20 0020 W1AW          -   CT     W6UHF         -   -"},
      {{.call = "W7EDGE", .band = "40", .mode = "CW", .date = "12-20-26", .time = "1:00:00"},
       "QSO:  7000 CW 2026-12-20 0100 W1AW          -   CT     W7EDGE        -   -"},
      {{.call = "W7TYPO", .freq = "14.2O5", .band = "20", .mode = "SSB", .date = "12-20-26", .time = "1:01:00"},
       "QSO: 14000 PH 2026-12-20 0101 W1AW          -   CT     W7TYPO        -   -"},
      {{.call = "W7NONE", .mode = "SSB", .date = "12-20-26", .time = "1:02:00"}, nullptr},
      {{.call = "W7MODE", .freq = "14.1", .mode = "XYZ", .date = "12-20-26", .time = "1:03:00"}, nullptr},
      {{.call = "W8LAST", .state = "oh", .freq = "28.4", .mode = "SSB", .date = "12-20-26", .time = "23:59:59"},
       "QSO: 28400 PH 2026-12-20 2359 W1AW          -   CT     W8LAST        -   OH"},
      // Entered later with an earlier time: in log-number order, told.
      {{.call = "W8LATE", .freq = "28.4", .mode = "CW", .date = "12-20-26", .time = "0:30:00"},
       "QSO: 28400 CW 2026-12-20 0030 W1AW          -   CT     W8LATE        -   -"},
      {{.call = "W8NEXT", .freq = "28.4", .mode = "SSB", .date = "12-21-26", .time = "0:00:00"}, nullptr},
      {{.call = "W9DATE", .freq = "28.4", .mode = "SSB", .date = "", .time = "12:00:00"}, nullptr},
  };
  std::vector<LogRecord> log;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    log.push_back(logRecord(c.contact));
    // Rows without a line add nothing, so comparing the two lists also shows a contact written
    // that should have been left out.
    if (c.line) expected.push_back(c.line);
  }
  ContestDir d(log);
  const Exported run = exportIn(d, kSaturday);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(qsoLines(run.out), expected);
  // The counts add up to the twenty rows: 12 written, 3 outside the range, 1 deleted, and 4
  // refused with a warning (log 10, 15, 16 and 20). The other three warnings, log 13, 14 and 18,
  // belong to contacts that were written all the same.
  EXPECT_EQ(run.err,
            "qsopad export-cabrillo: 12 contacts exported, 3 contacts of other times, 1 deleted entry skipped, 7 "
            "warnings\n"
            "  log 10: no call: not written\n"
            "  log 13: no frequency: the lower edge of band 40, 7000 kHz, written\n"
            "  log 14: frequency '14.2O5' is no number: the lower edge of band 20, 14000 kHz, written\n"
            "  log 15: no frequency and no band: not written\n"
            "  log 16: mode 'XYZ' is none of CW, PH, FM, RY and DG: not written\n"
            "  log 18: earlier than the line before it: the lines are in log-number order\n"
            "  log 20: date '' and time '12:00:00' are no date and time: not written\n");
}

// The header: the station profile, the contest, the tags given (values in
// any case, written as the format spells them), in this order.
TEST(ExportCabrillo, TheHeaderComesFromTheProfileAndTheOptions) {
  // One contact on 7.030 MHz, so the header can work out CATEGORY-BAND as 40M without being told.
  ContestDir d({logRecord({.call = "K1ABC",
                           .state = "MA",
                           .freq = "7.030",
                           .myRst = "599",
                           .mode = "CW",
                           .date = "12-19-26",
                           .time = "18:30:00"})});
  std::vector<std::string> args = kSaturday;
  // The options come in another order than the header's tags and use both spellings, a value after
  // a blank and one after an equals sign. Category values and calls are given in mixed case and
  // expected in capitals, while the club and the soapbox keep theirs. The soapbox given twice
  // makes two lines in the order given.
  for (const char* a :
       {"--category-operator", "single-op", "--category-power=low", "--category-mode", "CW", "--category-station",
        "Fixed", "--claimed-score", "12", "--club", "Yankee Clipper Contest Club", "--operators", "w1aw, k1abc",
        "--soapbox", "Worked from the kitchen table.", "--soapbox", "73!", "--sent", "599 CT"})
    args.push_back(a);
  const Exported run = exportIn(d, args);
  ASSERT_EQ(run.status, 0) << run.err;
  // Compares the whole log, so a tag too many, a tag out of order or a bare LF fails here. The
  // comma in the list of operators is expected to become a blank.
  EXPECT_EQ(run.out,
            "START-OF-LOG: 3.0\r\n"
            "CREATED-BY: QSOPAD " QSOPAD_VERSION
            "\r\n"
            "CONTEST: CT-QSO-PARTY\r\n"
            "CALLSIGN: W1AW\r\n"
            "NAME: HIRAM MAXIM\r\n"
            "ADDRESS: 225 MAIN ST\r\n"
            "ADDRESS-CITY: NEWINGTON\r\n"
            "ADDRESS-STATE-PROVINCE: CT\r\n"
            "ADDRESS-POSTALCODE: 06111\r\n"
            "CATEGORY-BAND: 40M\r\n"
            "CATEGORY-MODE: CW\r\n"
            "CATEGORY-OPERATOR: SINGLE-OP\r\n"
            "CATEGORY-POWER: LOW\r\n"
            "CATEGORY-STATION: FIXED\r\n"
            "CLAIMED-SCORE: 12\r\n"
            "CLUB: Yankee Clipper Contest Club\r\n"
            "OPERATORS: W1AW K1ABC\r\n"
            "SOAPBOX: Worked from the kitchen table.\r\n"
            "SOAPBOX: 73!\r\n"
            "QSO:  7030 CW 2026-12-19 1830 W1AW          599 CT     K1ABC         599 MA\r\n"
            "END-OF-LOG:\r\n");
  // Counts of zero are still told, with the plural. Empty records are not mentioned when there are
  // none; the test with raw records shows the longer form.
  EXPECT_EQ(run.err,
            "qsopad export-cabrillo: 1 contact exported, 0 contacts of other times, 0 deleted entries skipped, 0 "
            "warnings\n");
}

// CATEGORY-BAND: the one band worked, ALL for several or for a band the
// tag has no value for; the one given otherwise.
TEST(ExportCabrillo, TheCategoryBandIsTheOneBandWorked) {
  // `args` holds options added to the usual contest and range, and `band` is the value the header
  // must show.
  struct Case {
    std::vector<std::string> freqs;
    std::vector<std::string> args;
    const char* band;
  } cases[] = {
      {{"14.2", "14.3"}, {}, "20M"},
      {{"14.2", "7.0"}, {}, "ALL"},
      {{"10.12"}, {}, "ALL"},  // 30 m: no contest band
      {{"432.1", "432.2"}, {}, "432"},
      {{"14.2", "7.0"}, {"--category-band", "40m"}, "40M"},
      {{}, {}, "ALL"},
  };
  // Contacts of one log share the same minute, so nothing but the frequency differs between them.
  // The last row has no contacts at all and still has to give a log with status 0.
  for (const Case& c : cases) {
    std::vector<LogRecord> log;
    for (const std::string& f : c.freqs)
      log.push_back(logRecord({.call = "K1ABC", .freq = f, .mode = "CW", .date = "12-19-26", .time = "19:00:00"}));
    ContestDir d(log);
    std::vector<std::string> args = kSaturday;
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Exported run = exportIn(d, args);
    ASSERT_EQ(run.status, 0) << run.err;
    // The line ends on both sides belong to the text looked for: the tag must start its line and
    // the value must end it, so 432 can't be found inside a longer value.
    EXPECT_NE(run.out.find(std::string("\r\nCATEGORY-BAND: ") + c.band + "\r\n"), std::string::npos) << c.band << ":\n"
                                                                                                     << run.out;
  }
}

// The exchanges: the sent one as --sent gives it, {serial} counting the
// lines written; the received one from the fields --received names, blanks
// trimmed, an empty field "-"; a value wider than its column is written
// whole, with a warning.
TEST(ExportCabrillo, ExchangesAreBuiltAsTheOptionsSay) {
  // The middle contact has no call and isn't written, so it shows that {serial} counts lines and
  // not records: the third contact gets 2. The literals with \x87 and \xB3 are broken off because
  // the 2 and the C after them would be read as hex digits.
  const std::vector<LogRecord> log = {
      logRecord({.call = "K1ABC",
                 .state = " MA ",
                 .freq = "28.4",
                 .comments = "  5NN   05 ",
                 .hisRst = "59",
                 .myRst = "57",
                 .mode = "SSB",
                 .date = "12-19-26",
                 .time = "18:00:00",
                 .tenTen = "12345"}),
      logRecord({.call = "", .freq = "28.4", .mode = "SSB", .date = "12-19-26", .time = "18:01:00"}),
      logRecord({.call = "N\x87"
                         "2XY",
                 .freq = "28.4",
                 .comments = "A LONG\xB3"
                             "COMMENT",
                 .mode = "SSB",
                 .date = "12-19-26",
                 .time = "18:02:00"}),
  };
  struct Case {
    std::vector<std::string> args;
    // The first value of an exchange is padded to 3 columns and the next ones to 6, while the last
    // value of the line gets no padding. That is why CT-1 in first place is warned about although
    // it has just four characters.
    std::vector<std::string> lines;
    // The messages expected after the summary line, without their indentation.
    std::vector<std::string> notes;
  } cases[] = {
      {{"--sent", "59 {serial}", "--received", "rst,ten-ten"},
       {"QSO: 28400 PH 2026-12-19 1800 W1AW          59  1      K1ABC         57  12345",
        "QSO: 28400 PH 2026-12-19 1802 W1AW          59  2      NC2XY         -   -"},
       {"log 2: no call: not written"}},
      {{"--sent", "{rst} {state} {serial}", "--received", "RST, comments"},
       {"QSO: 28400 PH 2026-12-19 1800 W1AW          59  CT     1      K1ABC         57  5NN 05",
        "QSO: 28400 PH 2026-12-19 1802 W1AW          -   CT     2      NC2XY         -   A LONG?COMMENT"},
       {"log 2: no call: not written", "log 3: comments 'A LONG?COMMENT' is wider than its 6 columns: written whole",
        "log 3: 1 character without an ASCII form written as ?"}},
      {{"--sent", "CT-{serial}", "--received", "state"},
       {"QSO: 28400 PH 2026-12-19 1800 W1AW          CT-1 K1ABC         MA",
        "QSO: 28400 PH 2026-12-19 1802 W1AW          CT-2 NC2XY         -"},
       {"log 1: sent 'CT-1' is wider than its 3 columns: written whole", "log 2: no call: not written",
        "log 3: sent 'CT-2' is wider than its 3 columns: written whole"}},
  };
  // One directory serves all the rows, since they change the options and not the records.
  ContestDir d(log);
  for (const Case& c : cases) {
    std::vector<std::string> args = kSaturday;
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Exported run = exportIn(d, args);
    ASSERT_EQ(run.status, 0) << run.err;
    // args[1] is the value of --sent in each row, which is enough to tell the rows apart in a
    // failure.
    EXPECT_EQ(qsoLines(run.out), c.lines) << c.args[1];
    std::vector<std::string> notes;
    std::istringstream err(run.err);
    std::string line;
    // Drops the summary line. The loop below then cuts the two blanks that indent each message.
    std::getline(err, line);
    while (std::getline(err, line)) notes.push_back(line.substr(2));
    EXPECT_EQ(notes, c.notes) << c.args[1];
  }
}

// Every refusal says what is wrong, and nothing is written: no output, no
// file made, the data files as they were.
TEST(ExportCabrillo, RefusalsSayWhyAndWriteNothing) {
  // One refusal: the arguments, the status expected and a part of the message. `spoil` damages the
  // fresh data directory before the run and does nothing unless a row gives it.
  struct Case {
    const char* what;
    std::vector<std::string> args;  // "OUT" stands for a file beside the data directory
    int status;
    std::string said;
    std::function<void(DataDir&)> spoil = [](DataDir&) {};
  };
  // The options given, and a contest and a range where they give none.
  auto with = [](std::vector<std::string> args, bool contest = true) {
    // Completes a row's options, so that it names just the one that is wrong. An option the row
    // already gives is not added again, which would be refused as given twice. Passing false for
    // `contest` keeps --contest from being filled in, as the row that tests its absence needs.
    const std::pair<const char*, const char*> defaults[] = {
        {"--contest", "ARRL-10"}, {"--from", "2026-12-19"}, {"--to", "2026-12-20"}};
    for (const auto& [name, value] : defaults)
      if (std::find(args.begin(), args.end(), name) == args.end() && (contest || name != std::string("--contest")))
        args.insert(args.end(), {name, value});
    return args;
  };
  const Case cases[] = {
      {"no contest", with({}, false), 2, "--contest is needed"},
      {"no --to", {"--contest", "X", "--from", "2026-12-19"}, 2, "--to is needed"},
      {"a contest name with a blank", with({"--contest", "ARRL 10"}, false), 2,
       "--contest: 'ARRL 10' is no contest name: A-Z, 0-9 and -, at most 32 of them"},
      {"a contest name of 33", with({"--contest", std::string(33, 'A')}, false), 2, "at most 32 of them"},
      {"a contest name with a line end", with({"--contest", "X\nQSO:"}, false), 2, "is no contest name"},
      {"a time that is none", with({"--to", "2026-12-32"}), 2,
       "--to: '2026-12-32' is no time: YYYY-MM-DD or YYYY-MM-DDTHHMM, UTC"},
      {"a minute that is none", with({"--from", "2026-12-19T2460"}), 2, "--from: '2026-12-19T2460' is no time"},
      {"the range backwards",
       {"--contest", "X", "--from", "2026-12-20T1200", "--to", "2026-12-20T1159"},
       2,
       "--from 2026-12-20T1200 is after --to 2026-12-20T1159"},
      {"a category value not allowed", with({"--category-power", "medium"}), 2,
       "--category-power: 'medium' is not one of HIGH, LOW, QRP"},
      {"a band value not allowed", with({"--category-band", "30M"}), 2,
       "--category-band: '30M' is not one of ALL, 160M, 80M, 40M, 20M, 15M, 10M, 6M, 4M, 2M, 222, 432, 902, 1.2G, "
       "2.3G, 3.4G, 5.7G, 10G, 24G, 47G, 75G, 122G, 134G, 241G, LIGHT, VHF-3-BAND, VHF-FM-ONLY"},
      {"a score that is no number", with({"--claimed-score", "12k"}), 2,
       "--claimed-score: '12k' is no score: a whole number"},
      {"a soapbox line with a line end", with({"--soapbox", "hi\r\nCALLSIGN: K1XX"}), 2,
       "--soapbox: the text takes printable ASCII only"},
      {"operators that are no calls", with({"--operators", "W1AW;rm -rf"}), 2, "--operators: 'W1AW;rm -rf' is no list"},
      {"the host's mark without a call", with({"--operators", "W1AW @"}), 2, "--operators: 'W1AW @' is no list"},
      {"an unknown placeholder", with({"--sent", "599 {zone}"}), 2,
       "--sent: '{zone}' is none of {serial}, {rst} and {state}"},
      {"an unknown field", with({"--received", "rst,zone"}), 2,
       "--received: 'zone' is no field; the fields are rst, state, ten-ten, comments, name, city, zip, power"},
      {"an option twice", with({"--contest", "X", "--contest", "Y"}), 2, "--contest is given twice"},
      {"an unknown argument", with({"--append"}), 2, "unknown argument '--append'"},
      {"no DEFALT.DRV", with({}), 1, "no DEFALT.DRV in ", [](DataDir& d) { fs::remove(d.base.path() / "DEFALT.DRV"); }},
      {"no Loga.dat", with({}), 1, "no Loga.dat in the data directory C:\\LOGS\\",
       [](DataDir& d) { fs::remove(d.logs / "loga.dat"); }},
      {"a profile without a call", with({"-o", "OUT"}), 1,
       "the station profile (DataSet.dat) holds no call sign to send: set it in qsopad's setup",
       [](DataDir& d) { writeFile(d.logs / "DATASET.DAT", bytesOf(StationRecord{})); }},
      {"an earlier file of the output's name, on an error", with({"-o", "OUT"}), 1, "holds no call sign",
       [](DataDir& d) {
         writeFile(d.logs / "DATASET.DAT", bytesOf(StationRecord{}));
         // The run fails for want of a call sign while a file of the output's name is already
         // there. The snapshot below then shows whether that file kept its contents.
         writeFile(d.base.path() / "OUT", "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n");
       }},
      {"the output on the log", with({"-o", "LOGS/loga.dat"}), 1, "not overwritten"},
      {"the output by the log's name", with({"-o", "LOGS/Loga.dat"}), 1, "would be taken for the data file Loga.dat"},
      {"the output a FIFO", with({"-o", "OUT"}), 1, "is a FIFO: not written",
       [](DataDir& d) { ::mkfifo((d.base.path() / "OUT").c_str(), 0600); }},
      {"the output a directory", with({"-o", "OUT"}), 1, "is a directory: not written",
       [](DataDir& d) { fs::create_directory(d.base.path() / "OUT"); }},
  };
  for (const Case& c : cases) {
    // A new directory for each row, because `spoil` leaves the last one damaged.
    ContestDir d({logRecord({.call = "K1ABC", .freq = "28.4", .mode = "SSB", .date = "12-19-26", .time = "18:00:00"})});
    c.spoil(d);
    ageAll(d.base.path());
    // Taken after `spoil`, so the damaged state is the one to be kept. Taken earlier, the snapshot
    // would show the test's own changes as a difference.
    const auto before = snapshot(d.base.path());
    std::vector<std::string> args;
    // OUT and the names under LOGS/ become full paths inside the directory, so a file made there
    // by mistake shows up in the snapshot. Other arguments go through as they are.
    for (const std::string& a : c.args)
      args.push_back(a == "OUT" || a.rfind("LOGS/", 0) == 0 ? (d.base.path() / a).string() : a);
    const Exported run = exportIn(d, args);
    EXPECT_EQ(run.status, c.status) << c.what;
    // rfind with position 0 looks at the start alone, so this asks whether the message begins with
    // the command's name.
    EXPECT_EQ(run.err.rfind("qsopad export-cabrillo: ", 0), 0u) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.what << ": " << run.err;
    // A usage fault: the reason, the synopsis and where to read more, so the
    // reason stays on the screen.
    if (c.status == 2) {
      // The count holds for the contest name with a line end in it too, so that byte can't reach
      // the screen as it was given.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 6) << c.what << ": " << run.err;
      EXPECT_TRUE(run.err.ends_with("(qsopad export-cabrillo --help tells every option)\n")) << c.what;
    }
    EXPECT_EQ(run.out, "") << c.what;
    // Compares the directory as a whole, so a new file counts as a change as well as an altered
    // one.
    EXPECT_EQ(snapshot(d.base.path()), before) << c.what;
  }
}

// A log record laid out byte by byte as the file holds it (offsets and
// widths of the record layout), every byte not set a NUL, as in a record
// written by another program or never written at all.
struct RawContact {
  // std::string and not a C string, because some rows carry a NUL inside a value.
  std::string call, state, freq, band, hisRst, myRst, qslRcvd, mode, date, time;
};
// One record is 266 bytes and begins as NULs, so a RawContact with nothing set gives a record that
// was never written.
std::string rawRecord(const RawContact& c) {
  std::string r(266, '\0');
  // Replaces as many bytes as it puts in, so the record keeps its length. A value longer than its
  // field is cut at the width and can't run into the next one.
  auto put = [&r](size_t offset, size_t width, const std::string& value) {
    r.replace(offset, std::min(width, value.size()), value.substr(0, width));
  };
  put(0, 12, c.call);
  put(87, 25, c.state);
  put(137, 7, c.freq);
  put(161, 3, c.band);
  // The two reports lie side by side, 229 to 231 and 232 to 234. Byte 235 is left NUL, which is
  // why the next offset is 236.
  put(229, 3, c.hisRst);
  put(232, 3, c.myRst);
  put(236, 1, c.qslRcvd);
  put(237, 3, c.mode);
  put(240, 8, c.date);
  put(248, 8, c.time);
  return r;
}

// Odd bytes in the fields of a hand-made log: NULs for blanks, lower case,
// control bytes, two-digit years either side of 2000, a time without
// seconds, a range across midnight. Each contact makes its line, or none
// with the reason told; the independent reader accepts the log.
TEST(ExportCabrillo, OddBytesInTheRecordsAreWrittenOrTold) {
  // Unlike the table of typed contacts, a row carries its own note, and a row may have both a line
  // and a note.
  struct Case {
    RawContact contact;
    const char* line;  // nullptr: not written
    const char* note;  // nullptr: none
  };
  // The NUL inside N0 XY is given with an explicit length, since a string made from the bare
  // literal would end at it. The export is expected to tell of it as a blank. Rows with neither
  // line nor note are the two outside the range, the empty record and the deleted one.
  const Case cases[] = {
      {{"K1EARLY", "MA", "14.2", "20", "59", "59", "N", "CW", "12-31-99", "23:58:59"}, nullptr, nullptr},
      {{"k1abc", "ma", "14.0255", "20", "599", "579", "N", "cw", "12-31-99", "23:59:00"},
       "QSO: 14025 CW 1999-12-31 2359 W1AW          599 CT     K1ABC         579 MA",
       nullptr},
      {{"K1MID", "CT", "7", "40", "59", "59", "N", "CW", "1-1-00", "0:00:00"},
       "QSO:  7000 CW 2000-01-01 0000 W1AW          59  CT     K1MID         59  CT",
       nullptr},
      {{"K1SEC", "CT", "7.1", "40", "59", "", "N", "LSB", "01-1-00", "0:01"},
       "QSO:  7100 PH 2000-01-01 0001 W1AW          59  CT     K1SEC         -   CT",
       nullptr},
      {{"K1 ABC", "CT", "7.1", "40", "59", "59", "N", "CW", "1-1-00", "0:02:00"},
       nullptr,
       "call 'K1 ABC' holds a blank: not written"},
      {{std::string("N0\0XY", 5), "CT", "7.1", "40", "59", "59", "N", "CW", "1-1-00", "0:03:00"},
       nullptr,
       "call 'N0 XY' holds a blank: not written"},
      {{"", "CT", "7.1", "40", "59", "59", "N", "CW", "1-1-00", "0:04:00"}, nullptr, "no call: not written"},
      {{}, nullptr, nullptr},  // never written: an empty record
      {{"K1DEL", "CT", "7.1", "40", "59", "59", "D", "CW", "1-1-00", "0:05:00"}, nullptr, nullptr},
      {{"K1UHF", "CT", "", "uhf", "59", "59", "N", "FM", "1-1-00", "0:06:00"},
       "QSO:   222 FM 2000-01-01 0006 W1AW          59  CT     K1UHF         59  CT",
       "no frequency: the lower edge of band UHF, 222000 kHz, written"},
      {{"K1CTL", "C\nT", "1296.1", "UHF", "59", "59", "N", std::string("CW\0", 3), "1-1-00", "0:07:00"},
       "QSO:  1.2G CW 2000-01-01 0007 W1AW          59  CT     K1CTL         59  C?T",
       "1 character without an ASCII form written as ?"},
      {{"K1LATE", "CT", "7.1", "40", "59", "59", "N", "CW", "1-1-00", "1:01:00"}, nullptr, nullptr},
  };
  std::string bytes;
  std::vector<std::string> expected, notes;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Records follow each other with nothing between them, so a record's place in the file gives
    // its log number.
    bytes += rawRecord(cases[i].contact);
    if (cases[i].line) expected.push_back(cases[i].line);
    // The number comes from the row and not from the notes so far. The empty record has number 8,
    // so the row after it is 9.
    if (cases[i].note) notes.push_back("log " + std::to_string(i + 1) + ": " + cases[i].note);
  }
  // Made with an empty log first; the next line then replaces loga.dat with the raw bytes.
  ContestDir d({});
  writeFile(d.logs / "loga.dat", bytes);
  // Both ends are whole minutes and belong to the range: 23:58:59 is too early, 23:59:00 is in,
  // and 1:01:00 is past the end.
  const Exported run = exportIn(d, {"--contest", "NYE-SPRINT", "--from", "1999-12-31T2359", "--to", "2000-01-01T0100"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(qsoLines(run.out), expected);
  std::vector<std::string> told;
  std::istringstream err(run.err);
  std::string line;
  std::getline(err, line);
  // The twelve rows: 5 written, 2 out of range, 1 deleted, 1 empty, and 3 refused for their call.
  // Those 3 and the two contacts written with a remark make the 5 warnings.
  EXPECT_EQ(line,
            "qsopad export-cabrillo: 5 contacts exported, 2 contacts of other times, 1 deleted entry skipped, 1 empty "
            "record skipped, 5 warnings");
  while (std::getline(err, line)) told.push_back(line.substr(2));
  EXPECT_EQ(told, notes);
  // Two values on each side, report and state, as neither --sent nor --received was given.
  const CabrilloFile file = readCabrillo(run.out, 2, 2);
  EXPECT_EQ(file.errors, std::vector<std::string>{}) << run.out;
  // The reader leaves out a line with the wrong number of values, so the count is checked besides
  // the errors.
  EXPECT_EQ(file.qsos.size(), expected.size());
}

// The frequency column: whole kHz of the MHz typed, the band's name from
// 100 MHz on; a frequency in no amateur band is written, and told.
TEST(ExportCabrillo, TheFrequencyColumnNamesKiloHertzOrTheBand) {
  // `column` is the text expected without its padding. Where `inBand` is false it is also the
  // number of kHz the warning must name.
  const struct {
    const char* mhz;
    const char* column;
    bool inBand;
  } cases[] = {
      {"1.8", "1800", true},    {"7", "7000", true},      {"14.0255", "14025", true}, {"50.125", "50125", true},
      {"70.2", "70200", true},  {"144.2", "144", true},   {"222.1", "222", true},     {"432.1", "432", true},
      {"902.1", "902", true},   {"1296.1", "1.2G", true}, {"10368.1", "10G", true},   {".5", "500", false},
      {"15.0", "15000", false}, {"120", "120000", false},
  };
  // The contacts differ in nothing but the frequency, and their equal times keep warnings about
  // the order out of the messages.
  std::vector<LogRecord> log;
  for (const auto& c : cases)
    log.push_back(logRecord({.call = "K1ABC", .freq = c.mhz, .mode = "CW", .date = "12-19-26", .time = "19:00:00"}));
  ContestDir d(log);
  const Exported run = exportIn(d, kSaturday);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = qsoLines(run.out);
  // Asserted before the loop, which pairs line i with row i. That holds because each row is
  // expected to be written, even one outside the bands.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string column = cases[i].column;
    // Pads on the left to five characters, so 144 gets two more blanks. The test on the size keeps
    // 5 - 6 from wrapping round to a huge count for 120000, which is written whole. The closing
    // blank makes sure the number ends there.
    const std::string start = "QSO: " + std::string(column.size() < 5 ? 5 - column.size() : 0, ' ') + column + " ";
    EXPECT_EQ(lines[i].substr(0, start.size()), start) << cases[i].mhz;
    const std::string note =
        "  log " + std::to_string(i + 1) + ": frequency " + column + " kHz is in no amateur band: written\n";
    // Works both ways: the warning has to be there for a frequency outside the bands and must be
    // missing for the others.
    EXPECT_EQ(run.err.find(note) != std::string::npos, !cases[i].inBand) << cases[i].mhz << "\n" << run.err;
  }
}

// A value with a blank inside reads as several: written as it is, and
// told, but for the comments, which may hold the rest of an exchange.
TEST(ExportCabrillo, AValueWithABlankInsideIsTold) {
  StationRecord station = profile();
  // With no --sent given the exchange is report and state, so this blank ends up in the part sent.
  setText(station.StateOrCountry, "NEW YORK");
  ContestDir d({logRecord({.call = "K1ABC",
                           .name = "MARY ANN",
                           .state = "RI",
                           .freq = "7.030",
                           .comments = "5NN 05",
                           .myRst = "599",
                           .mode = "CW",
                           .date = "12-19-26",
                           .time = "18:30:00"})},
               station);
  std::vector<std::string> args = kSaturday;
  // Puts the comments last, after the name. Both values hold a blank, and just the name is
  // expected to be told of for it.
  args.insert(args.end(), {"--received", "rst,name,comments"});
  const Exported run = exportIn(d, args);
  ASSERT_EQ(run.status, 0) << run.err;
  // With no report typed, a dash stands in its place. NEW YORK and MARY ANN overrun their columns
  // and push the rest of the line to the right, with one blank kept after them.
  EXPECT_EQ(qsoLines(run.out), std::vector<std::string>{"QSO:  7030 CW 2026-12-19 1830 W1AW          -   NEW YORK "
                                                        "K1ABC         599 MARY ANN 5NN 05"});
  // Two warnings for each of the two values, one for the width and one for the blank. The comment
  // 5NN 05 is six characters long and causes none.
  EXPECT_EQ(run.err,
            "qsopad export-cabrillo: 1 contact exported, 0 contacts of other times, 0 deleted entries skipped, 4 "
            "warnings\n"
            "  log 1: sent 'NEW YORK' is wider than its 6 columns: written whole\n"
            "  log 1: sent 'NEW YORK' holds a blank: read as 2 values\n"
            "  log 1: name 'MARY ANN' is wider than its 6 columns: written whole\n"
            "  log 1: name 'MARY ANN' holds a blank: read as 2 values\n");
}

// The reader is no rubber stamp: a good log passes, and each fault the
// format's rules name makes it refuse the log.
TEST(ExportCabrillo, TheIndependentReaderRefusesWhatTheRulesRefuse) {
  // The least the reader asks for above the contacts. Without CALLSIGN each QSO line would be
  // refused as well, and the rows meant to pass would fail.
  const std::string head = "START-OF-LOG: 3.0\r\nCONTEST: ARRL-10\r\nCALLSIGN: W1AW\r\n";
  const std::string good = "QSO: 28400 PH 2026-12-19 1800 W1AW          59  CT     K1ABC         59  MA\r\n";
  const std::string end = "END-OF-LOG:\r\n";
  // Rows with nullptr are near misses that must pass: 29 February in 2024 beside the same day in
  // 2026, and single blanks after the sent call, where the reader holds no column fixed.
  const struct {
    std::string log;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {head + good + end, nullptr},
      {head + "QSO: 28400 PH 2026-12-19 1800 W1AW          59  CT     K1 ABC        59  MA\r\n" + end,
       "QSO line of 11 values"},
      {head + "QSO: 28400 PH 2026-12-19 1800 W1AW 59 CT K1ABC 59 MA\r\n" + end, nullptr},
      {head + "QSO: 28400  PH 2026-12-19 1800 W1AW          59  CT     K1ABC         59  MA\r\n" + end,
       "out of the template's columns"},
      {head + "QSO: 28400 PH 2026-02-29 1800 W1AW          59  CT     K1ABC         59  MA\r\n" + end,
       "date 2026-02-29"},
      {head + "QSO: 28400 PH 2024-02-29 1800 W1AW          59  CT     K1ABC         59  MA\r\n" + end, nullptr},
      {head + "QSO: 28400 PH 2026-12-19 2400 W1AW          59  CT     K1ABC         59  MA\r\n" + end, "time 2400"},
      {head + "QSO: 28400 SB 2026-12-19 1800 W1AW          59  CT     K1ABC         59  MA\r\n" + end, "mode SB"},
      {head + "QSO:   500 CW 2026-12-19 1800 W1AW          59  CT     K1ABC         59  MA\r\n" + end,
       "frequency below 1800 kHz"},
      {head + "QSO: 28400 PH 2026-12-19 1800 K1XX          59  CT     K1ABC         59  MA\r\n" + end,
       "sent call is not CALLSIGN"},
      {head + good + "SOAPBOX: late\r\n" + end, "SOAPBOX after the QSO lines"},
      {head + "CATEGORY-BAND: 119G\r\n" + good + end, "CATEGORY-BAND may not be 119G"},
      {head + good + "END-OF-LOG:\n", "line does not end in CR LF"},
      {head + good, "the last line is not END-OF-LOG:"},
      {head + good + end + "QSO: " + good.substr(5), "END-OF-LOG out of place"},
  };
  for (const auto& c : cases) {
    const CabrilloFile file = readCabrillo(c.log, 2, 2);
    // An accepted log must have no errors whatever, while a refused one needs just the fault
    // named.
    if (!c.error) {
      EXPECT_EQ(file.errors, std::vector<std::string>{}) << c.log;
      continue;
    }
    // Looks for the named fault among all of them, because one defect may break several rules: a
    // contact after END-OF-LOG puts that tag out of place and also gives the log a wrong last
    // line.
    const bool found = std::any_of(file.errors.begin(), file.errors.end(),
                                   [&](const std::string& e) { return e.find(c.error) != std::string::npos; });
    EXPECT_TRUE(found) << c.error << "\n" << c.log;
  }
}

// The round check: a second reader, written from the format's rules alone,
// accepts the log and finds in it the contacts it came from.
TEST(ExportCabrillo, AnIndependentReaderAcceptsTheLog) {
  // Listed in order of time, since the reader refuses a contact earlier than the one above it. One
  // state is blank on purpose, to see a dash come back.
  const struct {
    const char* call;
    const char* freq;
    const char* mode;
    const char* time;
    const char* state;
  } contacts[] = {
      {"K1ABC", "7.0305", "CW", "18:00:00", "MA"}, {"VE3XYZ", "14.250", "USB", "18:10:00", "ON"},
      {"W6FM", "146.52", "FM", "19:00:00", ""},    {"K5FT", "14.074", "FT4", "20:00:00", "TX"},
      {"N0RTY", "3.580", "RTT", "21:00:00", "MN"},
  };
  std::vector<LogRecord> log;
  for (const auto& c : contacts)
    log.push_back(logRecord({.call = c.call,
                             .state = c.state,
                             .freq = c.freq,
                             .hisRst = "599",
                             .myRst = "579",
                             .mode = c.mode,
                             .date = "12-19-26",
                             .time = c.time}));
  ContestDir d(log);
  std::vector<std::string> args = kSaturday;
  // Three values are sent, {rst}, the literal CT and {serial}, and two received. The counts handed
  // to the reader below have to follow any change here.
  args.insert(args.end(), {"--sent", "{rst} CT {serial}", "--received", "rst,state", "--category-operator", "SINGLE-OP",
                           "--category-power", "QRP", "--soapbox", "Thanks for the contest!"});
  const Exported run = exportIn(d, args);
  ASSERT_EQ(run.status, 0) << run.err;

  // Reads the text the export made, so from here on the contacts are compared through a path that
  // uses none of the writer's code.
  const CabrilloFile file = readCabrillo(run.out, 3, 2);
  EXPECT_EQ(file.errors, std::vector<std::string>{}) << run.out;
  EXPECT_EQ(file.tags.find("CALLSIGN")->second, "W1AW");
  EXPECT_EQ(file.tags.find("CONTEST")->second, "CT-QSO-PARTY");
  EXPECT_EQ(file.tags.find("CATEGORY-POWER")->second, "QRP");
  // Asserted because the loop uses the same index for the contacts, the modes and the frequencies.
  ASSERT_EQ(file.qsos.size(), std::size(contacts));
  // In the order of the contacts: USB comes back as PH, FT4 as DG and RTT as RY.
  const char* modes[] = {"CW", "PH", "FM", "DG", "RY"};
  // 7.0305 MHz loses its half kHz and gives 7030; 146.52 comes back as the band's name 144.
  const char* freqs[] = {"7030", "14250", "144", "14074", "3580"};
  for (size_t i = 0; i < file.qsos.size(); ++i) {
    const CabrilloQso& q = file.qsos[i];
    EXPECT_EQ(q.call, contacts[i].call);
    EXPECT_EQ(q.mode, modes[i]) << q.call;
    EXPECT_EQ(q.freq, freqs[i]) << q.call;
    EXPECT_EQ(q.date, "2026-12-19");
    // Hours and minutes without colon or seconds: 18:10:00 has to read 1810.
    EXPECT_EQ(q.time, std::string(contacts[i].time).substr(0, 2) + std::string(contacts[i].time).substr(3, 2));
    // The serial follows the line's place, from 1, as all five contacts are written.
    EXPECT_EQ(q.sent, (std::vector<std::string>{"599", "CT", std::to_string(i + 1)})) << q.call;
    // A blank state is expected as a dash, which keeps the number of values on the line the same.
    EXPECT_EQ(q.received, (std::vector<std::string>{"579", *contacts[i].state ? contacts[i].state : "-"}));
  }
}

// The real binary, as a user runs it: no terminal, the data files only
// read, the same log on standard output as in FILE.
TEST(ExportCabrillo, TheCommandReadsTheDataFilesAndChangesNothing) {
  ContestDir d({logRecord({.call = "K1ABC", .freq = "28.4", .mode = "SSB", .date = "12-19-26", .time = "18:00:00"})});
  ageAll(d.base.path());
  const auto before = snapshot(d.base.path());
  // The output files lie outside the data directory, so they can't show up in the snapshot
  // compared at the end.
  TempDir elsewhere;
  const fs::path file = elsewhere.path() / "w1aw.log", out = elsewhere.path() / "stdout",
                 err = elsewhere.path() / "stderr";
  // Names no data directory. The first run finds it because it starts there; the second starts
  // elsewhere and gets --dir, so both ways are tried and must yield the same log.
  const std::string args = "export-cabrillo --contest ARRL-10 --from 2026-12-19 --to 2026-12-20";
  ASSERT_EQ(runQsopad(args + " -o '" + file.string() + "'", out, err, d.base.path()), 0) << readFile(err);
  // With -o the log goes to the file alone; the summary is told on standard error.
  EXPECT_EQ(readFile(out), "");
  EXPECT_EQ(readFile(err),
            "qsopad export-cabrillo: 1 contact exported, 0 contacts of other times, 0 deleted entries skipped, 0 "
            "warnings\n");
  ASSERT_EQ(runQsopad(args + " --dir '" + d.base.str() + "'", out, err, elsewhere.path()), 0) << readFile(err);
  // The file still holds the first run's log, as the second run was given no -o.
  EXPECT_EQ(readFile(out), readFile(file));
  EXPECT_NE(readFile(file).find("\r\nQSO: 28400 PH 2026-12-19 1800 W1AW          -   CT     K1ABC         -   -\r\n"
                                "END-OF-LOG:\r\n"),
            std::string::npos);
  // Compared after both runs, so it covers reading from inside the directory and through --dir.
  EXPECT_EQ(snapshot(d.base.path()), before);

  // Help needs no contest or range: it is expected on standard output, with status 0.
  ASSERT_EQ(runQsopad("export-cabrillo --help", out, err), 0);
  EXPECT_EQ(readFile(out).rfind("usage: qsopad export-cabrillo --contest NAME --from WHEN --to WHEN\n", 0), 0u);
  ASSERT_EQ(runQsopad("--help", out, err), 0);
  EXPECT_NE(readFile(out).find("qsopad export-cabrillo --contest NAME --from WHEN --to WHEN"), std::string::npos);
}

// Standard output sent with >> onto a data file: the log is refused
// before a byte of it is written there, as -o onto it is.
TEST(ExportCabrillo, StandardOutputOntoADataFileIsRefused) {
  ContestDir d({logRecord({.call = "K1ABC", .freq = "28.4", .mode = "SSB", .date = "12-19-26", .time = "18:00:00"})});
  ageAll(d.base.path());
  const auto before = snapshot(d.base.path());
  TempDir elsewhere;
  const fs::path err = elsewhere.path() / "stderr";
  // The log, the station profile and the file in the base directory are tried in turn. They share
  // one directory, since a refused run must leave it as it was.
  for (const char* file : {"LOGS/loga.dat", "LOGS/DATASET.DAT", "DEFALT.DRV"}) {
    // Goes through the shell because the >> is the very thing tested, and string streams have no
    // file behind them. The cd makes the short names work and lets the program find its data
    // without --dir.
    const std::string cmd = "cd '" + d.base.str() + "' && '" + std::string(QSOPAD_BINARY) +
                            "' export-cabrillo --contest ARRL-10 --from 2026-12-19 --to 2026-12-20 </dev/null >>'" +
                            file + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    // A program ended by a signal has no exit status; -1 then makes the comparison fail instead of
    // reading a number that isn't there.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << file;
    EXPECT_NE(readFile(err).find("qsopad export-cabrillo: standard output is the data file "), std::string::npos)
        << file << ": " << readFile(err);
    // Checked for each file in turn, so a failure names the redirection that changed something.
    EXPECT_EQ(snapshot(d.base.path()), before) << file;
  }
}

}  // namespace
}  // namespace qsopad::test
