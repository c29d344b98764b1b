/*
 * Checks that ADI text is split into the right records, that broken text is refused at the right
 * place, and that the mode and band tables can be read in both directions. The reader tests feed
 * AdiReader through readerOf, either with the whole text or with a stream of small pieces, since
 * the result must not depend on where a read ends. readAll flattens the records into strings that
 * can be compared at once, and faults arrive as AdiSyntaxError with line, column and offset. The
 * long inputs also count the bytes taken from the stream, to show that the reader gives up early.
 * The table test needs no reader and goes from typed form to ADIF pair and back.
 */
#include "adif/import_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adif/adif_tables.h"

namespace qsopad::test {
namespace {

using adif::AdiReader;
using adif::AdiRecord;
using adif::AdiSyntaxError;
using namespace std::string_literals;

// The text as a stream that gives `piece` bytes a read (0: the whole text
// at once, in memory), counting what was taken from it.
AdiReader readerOf(const std::string& text, size_t piece, size_t* taken = nullptr) {
  // The text belongs to the caller in both forms, as the stream below holds a reference to it; it
  // must outlive the reader.
  if (piece == 0) return AdiReader(std::string_view(text));
  // The position lives inside the lambda, hence `mutable`: each reader starts at the first byte
  // and goes on where its last read stopped.
  return AdiReader([&text, piece, taken, at = size_t{0}](char* into, size_t room) mutable {
    // Never more than the reader has room for or the text has left. Once the text is used up this
    // is 0, which tells the reader that the stream has ended.
    const size_t n = std::min({piece, room, text.size() - at});
    text.copy(into, n, at);
    at += n;
    if (taken) *taken = at;
    return n;
  });
}

// Read whole, a byte at a time and in pieces that break tags: the same.
constexpr size_t kPieces[] = {0, 1, 7};

// Each record as "NAME=value;NAME=value", with its number and line.
std::vector<std::string> readAll(const std::string& text, size_t piece = 0) {
  // A fault leaves as AdiSyntaxError, and the records gathered so far are lost with it.
  AdiReader reader = readerOf(text, piece);
  AdiRecord r;
  std::vector<std::string> out;
  while (reader.next(r)) {
    // The line is where the record begins, counted from 1 with the header's lines included: three
    // header lines before the first record give "1@4:CALL=K1AB;".
    std::string line = std::to_string(r.number) + "@" + std::to_string(r.line) + ":";
    // Copied into a string at once, because the next call of next() fills the same record again.
    for (const auto& f : r.fields) line += std::string(f.name) + "=" + std::string(f.value) + ";";
    out.push_back(line);
  }
  return out;
}

TEST(AdiReader, ReadsTheFormsOfAdi) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> records;
  };
  // The length alone decides where a value ends. COMMENT:12 covers "<EOR>", CR LF and "<X:1>", 5 +
  // 2 + 5 bytes, so neither tag counts; CALL:2 before "K1AB" leaves "AB " as text between fields.
  const Case cases[] = {
      {"no header", "<CALL:4>K1AB<EOR>", {"1@1:CALL=K1AB;"}},
      {"a header of text and fields",
       "Exported <by> hand\r\n<ADIF_VER:5>3.1.7\r\n<PROGRAMID:4>TEST <EOH>\r\n<CALL:4>K1AB <EOR>\r\n",
       {"1@4:CALL=K1AB;"}},
      {"a header value holding <EOH>", "log\n<PROGRAMID:5><EOH> <eoh>\n<CALL:2>K1<eor>", {"1@3:CALL=K1;"}},
      {"names in any case, type indicators, LF",
       "<call:5:S>k1abc\n<Qso_Date:8:D>20231105\n<TIME_ON:4:T>1432\n<eor>\n",
       {"1@1:call=k1abc;Qso_Date=20231105;TIME_ON=1432;"}},
      {"lengths count bytes; a value may hold tags and line ends",
       "<COMMENT:12><EOR>\r\n<X:1><NAME:2>JO<EOR>", {"1@1:COMMENT=<EOR>\r\n<X:1>;NAME=JO;"}},
      {"a value longer than its length is cut, the rest is text between fields",
       "<CALL:2>K1AB <EOR>", {"1@1:CALL=K1;"}},
      {"an empty value", "<NAME:0><CALL:2>K1<EOR>", {"1@1:NAME=;CALL=K1;"}},
      {"records count lines", "<CALL:2>K1<EOR>\n\n<CALL:2>K2\n<EOR>", {"1@1:CALL=K1;", "2@3:CALL=K2;"}},
      {"fields before <EOH> in a file beginning with '<' are the header",
       "<ADIF_VER:5>3.1.7<EOH>\n<CALL:2>K1<EOR>", {"1@2:CALL=K1;"}},
      {"a byte-order mark", "\xEF\xBB\xBF<CALL:2>K1<EOR>", {"1@1:CALL=K1;"}},
      {"blanks before the first field", "\n\n  <CALL:2>K1<EOR>", {"1@3:CALL=K1;"}},
      {"an empty record", "<EOR>", {"1@1:"}},
      {"an empty file", "", {}},
      {"only a header", "header <EOH>", {}},
  };
  for (const size_t piece : kPieces)
    for (const Case& c : cases) {
      // Caught for each case, so that one refused text is reported with its name and piece size
      // and the others still run.
      try {
        EXPECT_EQ(readAll(c.text, piece), c.records) << c.what << ", read " << piece;
      } catch (const AdiSyntaxError& e) {
        ADD_FAILURE() << c.what << ", read " << piece << ": " << e.what();
      }
    }
}

// A broken file is refused at the place of the fault, with nothing read
// past it.
TEST(AdiReader, RefusesABrokenFileWhereItBreaks) {
  struct Case {
    const char* what;
    std::string text;
    int line, column;
    std::string says;
  };
  // Lines and columns count from 1 and point at the tag, the record's start or the NUL at fault.
  // "<CALL:2>K1<EOR>" is 15 bytes, so a bad tag right after it stands in column 16.
  // 18446744073709551616 is 2 to the 64th, one more than 64 bits can hold, and must not wrap to 0.
  // The suffix s keeps the bytes after a NUL, which a plain literal would lose.
  const Case cases[] = {
      {"a length past the end", "<CALL:2>K1<EOR>\n<NAME:40>JOHN<EOR>", 2, 1,
       "the value of NAME (40 bytes) runs past the end of the file"},
      {"a tag not closed", "<CALL:2>K1<EOR>\n<CALL:2 K2<EOR>", 2, 1, "a tag not closed by '>' at \"<CALL:2 K2<EOR>\""},
      {"a length that is no number", "<CALL:2>K1<EOR>\n  <CALL:x>K2<EOR>", 2, 3, "the length of CALL is not a number"},
      {"a tag without a length", "<CALL:2>K1<EOR><NAME>JOHN<EOR>", 1, 16, "a tag without the length of its value"},
      {"a field name with a blank", "<CALL NAME:2>K1<EOR>", 1, 1, "a tag whose field name holds a blank"},
      {"a tag without a name", "<:2>K1<EOR>", 1, 1, "a tag without a field name"},
      {"an empty data type", "<CALL:2:>K1<EOR>", 1, 1, "an empty data type in the tag of CALL"},
      {"a stray '<' between records", "<CALL:2>K1<EOR> 1 < 2 <CALL:2>K2<EOR>", 1, 19, "a tag without a field name"},
      {"the last record without <EOR>", "<CALL:2>K1<EOR>\r\n<CALL:2>K2 <NAME:4>JOHN\r\n", 2, 1,
       "a record not closed by <EOR>"},
      {"a second header", "<CALL:2>K1<EOR><EOH>", 1, 16, "a second header: <EOH> after a record"},
      {"text but no <EOH>", "My log\n<CALL:2>K1<EOR>", 1, 1, "text before the first field, but no <EOH> ends it as a header"},
      {"a header length past the end", "log <PROGRAMID:99>X <EOH>", 1, 5,
       "the value of PROGRAMID runs past the end of the file"},
      {"a length too long for the machine", "<CALL:2>K1<EOR>\n<NAME:18446744073709551616>X<EOR>", 2, 1,
       "the value of NAME (18446744073709551616 bytes) runs past the end of the file"},
      {"a second data type", "<CALL:2>K1<EOR><CALL:5:S:X>K1ABC<EOR>", 1, 16,
       "a second data type in the tag of CALL at \"<CALL:5:S:X>\""},
      {"a NUL byte between fields", "<CALL:2>K1<EOR>\n <CALL:2>K2\0<EOR>"s, 2, 12, "a NUL byte outside a field value"},
      {"a NUL byte in a header", "log\0 <EOH><CALL:2>K1<EOR>"s, 1, 4, "a NUL byte outside a field value"},
  };
  for (const size_t piece : kPieces)
    for (const Case& c : cases) {
      try {
        // The records are of no interest here; getting past this call is the failure.
        readAll(c.text, piece);
        ADD_FAILURE() << c.what << ", read " << piece << ": read without a fault";
      } catch (const AdiSyntaxError& e) {
        // Only the beginning is compared, so a message may go on after the words given here.
        EXPECT_EQ(std::string(e.what()).substr(0, c.says.size()), c.says) << c.what << ": " << e.what();
        EXPECT_EQ(e.line, c.line) << c.what << ", read " << piece;
        EXPECT_EQ(e.column, c.column) << c.what << ", read " << piece;
      }
    }
}

// What cannot be ADI is refused long before memory matters, at the offset
// where it shows, having read little past it; a NUL byte inside a value is
// the value's.
TEST(AdiReader, RefusesWhatIsNoAdiBeforeReadingMuchOfIt) {
  // The reader's own limit for a record and for text without a tag. The messages below spell it
  // out as 1048576, so they change with it.
  const size_t mb = AdiReader::kLongest;
  const std::string record = "<CALL:4>K1AB <COMMENT:3>A\0B <EOR>\n"s;
  // More than three times the limit in good records, to show that the limit holds for one record
  // and not for the file, and that the offset still counts from the file's start.
  std::string many;
  while (many.size() < 3 * mb) many += record;
  struct Case {
    const char* what;
    std::string text;
    size_t offset;
    std::string says;
  };
  // The offset is where the fault shows: the first NUL, the end of the first 1048576 bytes without
  // a tag, or the start of the record that is too long, 15 after one "<CALL:2>K1<EOR>". Each
  // filler is eight times the limit, so a reader that took it all would break the bound on
  // `taken`.
  const Case cases[] = {
      {"zeros, as from /dev/zero", std::string(8 * mb, '\0'), 0, "a NUL byte outside a field value"},
      {"text without a tag", std::string(8 * mb, 'x'), mb, "no ADI tag in the first 1048576 bytes"},
      {"blanks without a tag", std::string(8 * mb, ' '), mb, "no ADI tag in the first 1048576 bytes"},
      {"a record without its end", "<CALL:2>K1<EOR><CALL:2>K2 " + std::string(8 * mb, 'x'), 15,
       "a record running on for more than 1048576 bytes without <EOR>"},
      {"a value longer than a record may be", "<CALL:2>K1<EOR><COMMENT:5000000>" + std::string(8 * mb, 'x'), 15,
       "the value of COMMENT (5000000 bytes) would make a record of more than 1048576 bytes"},
      {"zeros after records", many + std::string(8 * mb, '\0'), many.size(), "a NUL byte outside a field value"},
  };
  for (const Case& c : cases) {
    size_t taken = 0;
    try {
      AdiReader reader = readerOf(c.text, 64 * 1024, &taken);
      AdiRecord r;
      while (reader.next(r)) {
        // Only the repeated record has two fields. Its NUL must come through as part of the value,
        // while the same byte between fields is a fault.
        if (r.fields.size() == 2) {
          EXPECT_EQ(r.fields[1].value, std::string_view("A\0B", 3)) << c.what;
        }
      }
      ADD_FAILURE() << c.what << ": read without a fault";
    } catch (const AdiSyntaxError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.says.size()), c.says) << c.what << ": " << e.what();
      EXPECT_EQ(e.offset, c.offset) << c.what;
      // Twice the limit leaves room for reading ahead in pieces of 64 KiB, yet lies far below the
      // length of the filler.
      EXPECT_LE(taken, c.offset + 2 * mb) << c.what;
    }
  }
}

// Long files come through in the pieces a pipe gives, each record as the
// whole text gives it, with its line.
TEST(AdiReader, AStreamReadsAsTheWholeText) {
  std::string text = "Made by hand\r\n<PROGRAMID:4>TEST <EOH>\r\n";
  // Call lengths grow with i, and comments run from 0 to 299 bytes. In every seventh record the
  // comment is all line ends, so the line numbers come out right only if those inside values are
  // counted: record 8, with i = 7, holds seven of them.
  for (int i = 0; i < 20000; ++i)
    text += "<CALL:" + std::to_string(std::to_string(i).size() + 1) + ">K" + std::to_string(i) +
            " <COMMENT:" + std::to_string(i % 300) + ">" +
            std::string(static_cast<size_t>(i % 300), i % 7 ? 'c' : '\n') + " <EOR>\r\n";
  const std::vector<std::string> whole = readAll(text);
  ASSERT_EQ(whole.size(), 20000u);
  // 4093 is odd, so its breaks fall at shifting places within the records; the last size equals
  // the longest record allowed.
  for (const size_t piece : {size_t{4093}, size_t{65536}, size_t{1} << 20}) EXPECT_EQ(readAll(text, piece), whole);
}

// The export's tables read backwards give what the export maps to the
// value read: every mode the log can type comes back as a form that
// exports to the same pair, every band code from the ADIF band it exports.
TEST(AdifTables, ReadBackwardsTheyGiveWhatTheExportWrote) {
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::vector<std::string> typed;
  for (char a : chars)
    for (char b : chars) {
      // All forms of two and three letters or digits, 36 * 36 + 36 * 36 * 36 = 47952 of them. Most
      // are in no row and are passed over below.
      typed.push_back({a, b});
      for (char c : chars) typed.push_back({a, b, c});
    }
  int rows = 0;
  for (const std::string& t : typed) {
    const adif::ModeRow* row = adif::findMode(t);
    if (!row) continue;
    ++rows;
    // Several typed forms may share one ADIF pair, so the way back may give another form than `t`.
    // What must agree is the pair that form exports to.
    const adif::ModeRow* back = adif::findModeOf(row->mode, row->submode);
    ASSERT_NE(back, nullptr) << t;
    const adif::ModeRow* again = adif::findMode(back->typed);
    ASSERT_NE(again, nullptr) << t;
    EXPECT_EQ(again->mode, row->mode) << t;
    EXPECT_EQ(again->submode, row->submode) << t;
  }
  // Without a least number of rows the loop would also pass if findMode found nothing.
  EXPECT_GE(rows, 50);

  // UHF is left out because several ADIF bands share it, so the code cannot lead back to a single
  // one; the next loop checks it from the band's side.
  for (std::string_view code : {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6", "2"}) {
    const adif::AdifBand* band = adif::bandOfCode(code);
    ASSERT_NE(band, nullptr) << code;
    EXPECT_EQ(adif::logCodeOf(*band), code);
    EXPECT_EQ(adif::findBand(std::string(band->name)), band);
  }
  for (const char* uhf : {"1.25m", "70CM", "33cm", "23cm", "13cm", "3cm", "submm"})
    EXPECT_EQ(adif::logCodeOf(*adif::findBand(uhf)), "UHF") << uhf;
  // An empty code means that the band is known but the log has no code for it. That differs from
  // the null findBand gives for "20 m", which is no band at all.
  for (const char* none : {"2190m", "630m", "60m", "8m", "5m", "4m"})
    EXPECT_EQ(adif::logCodeOf(*adif::findBand(none)), "") << none;
  EXPECT_EQ(adif::findBand("20 m"), nullptr);
  EXPECT_EQ(adif::findModeOf("SSB", "USB")->typed, "USB");
  EXPECT_EQ(adif::findModeOf("MFSK", "FT4")->typed, "FT4");
  EXPECT_EQ(adif::findModeOf("RTTY", "")->typed, "RTT");
  EXPECT_EQ(adif::findModeOf("TOR", "")->typed, "TOR");  // AMT files under TOR too; TOR is its own
  // The lookup does not fall back from an unknown submode to its mode; it gives null.
  EXPECT_EQ(adif::findModeOf("PSK", "PSK31"), nullptr);
}

}  // namespace
}  // namespace qsopad::test
