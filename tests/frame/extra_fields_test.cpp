// Extras.dat: the fields of a contact stay with that contact, through an
// edit and a torn tail, and never reach another one.
#include "frame/extra_fields.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/record_file.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::pair<std::string, std::string>>;

LogRecord contact(const std::string& call, const std::string& time = "14:32:00") {
  LogRecord r{};
  setText(r.HisCall, call);
  setText(r.Date, "11-5-23");
  setText(r.UtcTime, time);
  r.OperatingRecordNumber.set(1);
  return r;
}

std::string shown(const ExtraFields& x, int n, const LogRecord& r) {
  std::string out;
  for (const ExtraField& f : x.of(n, r)) out += std::string(f.name) + "=" + std::string(f.value) + ";";
  return out;
}

class ExtraFieldsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qsopad-extras-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "Extras.dat").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string bytes() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void writeBytes(const std::string& b) const { std::ofstream(path_, std::ios::binary | std::ios::trunc) << b; }

  fs::path dir_;
  std::string path_;
};

TEST_F(ExtraFieldsFile, FieldsAreSetReplacedAndTakenAwayInOrder) {
  const LogRecord a = contact("K1ABC"), b = contact("W1AW");
  ExtraFrame first;
  first.set(1, a, Fields{{"gridsquare", "FN31pr"}, {"FREQ", "14.074123"}, {"APP_X", "1"}});
  first.set(2, b, Fields{{"CNTY", "MA,MIDDLESEX"}});
  appendExtraFrame(path_, first);
  ExtraFrame second;
  second.set(1, a, Fields{{"APP_X", ""}, {"GRIDSQUARE", "FN31"}, {"LOTW_QSL_RCVD", "Y"}});
  appendExtraFrame(path_, second);

  const ExtraFields x = ExtraFields::read(path_);
  EXPECT_EQ(shown(x, 1, a), "GRIDSQUARE=FN31;FREQ=14.074123;LOTW_QSL_RCVD=Y;");
  EXPECT_EQ(shown(x, 2, b), "CNTY=MA,MIDDLESEX;");
  EXPECT_EQ(x.get(1, a, "lotw_qsl_rcvd"), "Y");
  EXPECT_EQ(x.wholeLength(), x.fileLength());
}

TEST_F(ExtraFieldsFile, AnotherContactAtTheSameLogNumberGetsNothing) {
  ExtraFrame f;
  f.set(5, contact("K1ABC"), Fields{{"GRIDSQUARE", "FN31"}});
  appendExtraFrame(path_, f);
  const ExtraFields x = ExtraFields::read(path_);
  EXPECT_EQ(shown(x, 5, contact("K1ABC")), "GRIDSQUARE=FN31;");
  EXPECT_EQ(shown(x, 5, contact("K1ABD")), "");              // logged there after the import was undone
  EXPECT_EQ(shown(x, 5, contact("K1ABC", "14:33:00")), "");  // one byte apart
  EXPECT_EQ(shown(x, 6, contact("K1ABC")), "");              // the same contact, another number
}

TEST_F(ExtraFieldsFile, AnEditedContactKeepsItsFieldsAndTheContactAfterDoesNot) {
  const fs::path loga = dir_ / "Loga.dat";
  std::ofstream(loga) << "";
  const LogRecord was = contact("K1ABC");
  LogRecord now = was;
  setText(now.Name, "JOHN");
  keepExtraFields(loga.string(), 3, was, now);  // nothing kept yet: nothing written
  EXPECT_FALSE(fs::exists(path_));

  ExtraFrame f;
  f.set(3, was, Fields{{"GRIDSQUARE", "FN31"}});
  appendExtraFrame(path_, f);
  keepExtraFields(loga.string(), 3, was, now);
  LogRecord again = now;
  setText(again.HisCall, "K1ABD");
  keepExtraFields(loga.string(), 3, now, again);
  const ExtraFields x = ExtraFields::read(path_);
  for (const LogRecord& r : {was, now, again}) EXPECT_EQ(shown(x, 3, r), "GRIDSQUARE=FN31;");
  EXPECT_EQ(shown(x, 3, contact("W1AW")), "");
  EXPECT_EQ(shown(x, 4, now), "");
}

TEST_F(ExtraFieldsFile, ATornTailIsPassedOverAndCutOffBeforeTheNextFrame) {
  const LogRecord a = contact("K1ABC"), b = contact("W1AW");
  ExtraFrame first, second;
  first.set(1, a, Fields{{"GRIDSQUARE", "FN31"}});
  second.set(1, a, Fields{{"GRIDSQUARE", "FN42"}});
  second.set(2, b, Fields{{"CNTY", "CT,HARTFORD"}});
  appendExtraFrame(path_, first);
  const size_t firstEnd = bytes().size();
  appendExtraFrame(path_, second);
  const std::string both = bytes();
  // Killed at every byte of the second frame: the first alone, or both.
  for (size_t cut = firstEnd; cut <= both.size(); ++cut) {
    writeBytes(both.substr(0, cut));
    const ExtraFields x = ExtraFields::read(path_);
    const bool whole = cut == both.size();
    EXPECT_EQ(shown(x, 1, a), whole ? "GRIDSQUARE=FN42;" : "GRIDSQUARE=FN31;") << cut;
    EXPECT_EQ(shown(x, 2, b), whole ? "CNTY=CT,HARTFORD;" : "") << cut;
    EXPECT_EQ(x.wholeLength(), static_cast<long long>(whole ? both.size() : firstEnd)) << cut;
  }
  // A byte changed inside a frame: the frame and those after it are passed over.
  std::string flipped = both;
  flipped[firstEnd + 30] ^= 0x20;
  writeBytes(flipped);
  EXPECT_EQ(shown(ExtraFields::read(path_), 2, b), "");

  // The next writer cuts the torn tail off, so its frame is read.
  writeBytes(both.substr(0, both.size() - 3));
  ExtraFrame third;
  third.set(2, b, Fields{{"STATE", "CT"}});
  appendExtraFrame(path_, third);
  const ExtraFields x = ExtraFields::read(path_);
  EXPECT_EQ(shown(x, 2, b), "STATE=CT;");
  EXPECT_EQ(bytes().substr(0, firstEnd), both.substr(0, firstEnd));
  EXPECT_EQ(x.wholeLength(), x.fileLength());
}

TEST_F(ExtraFieldsFile, AMissingFileHoldsNothingAndIsFoundInAnyCase) {
  EXPECT_TRUE(ExtraFields::read(path_).empty());
  EXPECT_EQ(extraFieldsBeside((dir_ / "Loga.dat").string()), path_);
  std::ofstream(dir_ / "EXTRAS.DAT") << "";
  EXPECT_EQ(extraFieldsBeside((dir_ / "Loga.dat").string()), (dir_ / "EXTRAS.DAT").string());
}

}  // namespace
}  // namespace qsopad::test

namespace qsopad::test {
namespace {

// A frame whole by its checksum whose log numbers no log can hold (made by
// hand, or by a fault) sets nothing and costs nothing: the fields of the
// contacts beside them in the frame are still read.
TEST_F(ExtraFieldsFile, ALogNumberNoLogHoldsIsPassedOver) {
  const LogRecord a = contact("W1AW");
  ExtraFrame frame;
  for (const int n : {-1, 0, kMaxRecords + 1, 0x7FFFFFFF, static_cast<int>(0x80000000u)})
    frame.set(n, a, {{"CNTY", "MA,ESSEX"}});
  frame.rebind(0x7FFFFFFE, fingerprint(a), fingerprint(contact("K1ABC")));
  frame.set(kMaxRecords, a, {{"GRIDSQUARE", "FN42"}});
  writeBytes(frame.bytes());
  const ExtraFields x = ExtraFields::read(path_);
  EXPECT_EQ(x.wholeLength(), static_cast<long long>(frame.bytes().size()));
  EXPECT_EQ(shown(x, kMaxRecords, a), "GRIDSQUARE=FN42;");
  for (const int n : {-1, 0, 1, kMaxRecords + 1, 0x7FFFFFFF}) EXPECT_EQ(shown(x, n, a), "") << n;
}

}  // namespace
}  // namespace qsopad::test

namespace qsopad::test {
namespace {

// A file of that name that holds no frame is cut back only when it begins
// as a torn first frame would; another program's is refused and kept.
TEST_F(ExtraFieldsFile, AFileOfAnotherProgramIsNeverCut) {
  ExtraFrame frame;
  frame.set(1, contact("W1AW"), {{"CNTY", "MA,ESSEX"}});
  const std::string whole = frame.bytes();
  const struct {
    std::string bytes;
    bool ours;
  } cases[] = {
      {whole.substr(0, 2), true},
      {whole.substr(0, 20), true},
      {std::string(9, '\0'), true},
      {"DOS DATA\r\n", false},
      {"Q", true},
      {"QY\x01", false},
  };
  for (const auto& c : cases) {
    writeBytes(c.bytes);
    const ExtraFields x = ExtraFields::read(path_);
    EXPECT_TRUE(x.empty());
    if (c.ours) {
      appendExtraFrame(path_, frame);
      EXPECT_EQ(bytes(), whole) << c.bytes;
      writeBytes(c.bytes);
      cutExtraFieldsTo(path_, 0);
      EXPECT_EQ(bytes(), "");
    } else {
      EXPECT_THROW(appendExtraFrame(path_, frame), FileError) << c.bytes;
      EXPECT_THROW(cutExtraFieldsTo(path_, 0), FileError) << c.bytes;
      EXPECT_EQ(bytes(), c.bytes);
    }
  }
}

// A frame whose items are held elsewhere, sealed piece by piece, is the
// frame sealed whole, whatever the pieces.
TEST_F(ExtraFieldsFile, AFrameSealedPieceByPieceIsTheFrameSealedWhole) {
  for (const int contacts : {0, 1, 3, 40, 700}) {
    ExtraFrame whole, items;
    for (int n = 1; n <= contacts; ++n) {
      const Fields fields = {{"GRIDSQUARE", "FN31pr"}, {"APP_X", std::string(static_cast<size_t>(n % 37), 'x')}};
      whole.set(n, contact("K" + std::to_string(n) + "AB"), fields);
      items.set(n, contact("K" + std::to_string(n) + "AB"), fields);
    }
    const std::string sealed = whole.bytes(), held = items.takeItems();
    EXPECT_TRUE(items.empty());
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{32}, size_t{33}, size_t{4096}}) {
      FrameHeader header(held.size());
      for (size_t at = 0; at < held.size(); at += piece) header.add(std::string_view(held).substr(at, piece));
      EXPECT_EQ(header.bytes() + held, sealed) << contacts << " contacts in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace qsopad::test

namespace qsopad::test {
namespace {

// A frame of more than a megabyte, read piece by piece: its items and its
// checksum run across the pieces, and it is still taken whole or not at
// all, wherever it is cut or changed.
TEST_F(ExtraFieldsFile, ALargeFrameIsTakenWholeOrNotAtAll) {
  std::vector<LogRecord> log;
  ExtraFrame large, small;
  for (int n = 1; n <= 3000; ++n) {
    log.push_back(contact("K" + std::to_string(n)));
    // Values of every length, so that items end at every offset.
    large.set(n, log.back(),
              Fields{{"GRIDSQUARE", "FN" + std::to_string(n % 100)}, {"NOTES", std::string(n % 700, 'a')}});
  }
  small.set(7, log[6], Fields{{"CNTY", "MA,ESSEX"}});
  const std::string first = large.bytes(), both = first + small.bytes();
  ASSERT_GT(first.size(), size_t{1} << 20);
  auto check = [&](const std::string& bytes, bool firstWhole, bool secondWhole, const std::string& what) {
    writeBytes(bytes);
    const ExtraFields x = ExtraFields::read(path_);
    EXPECT_EQ(x.fileLength(), static_cast<long long>(bytes.size())) << what;
    EXPECT_EQ(x.wholeLength(), static_cast<long long>(secondWhole  ? both.size()
                                                      : firstWhole ? first.size()
                                                                   : 0))
        << what;
    for (const int n : {1, 2, 7, 1499, 2999, 3000}) {
      const std::string fields =
          "GRIDSQUARE=FN" + std::to_string(n % 100) + ";" + (n % 700 ? "NOTES=" + std::string(n % 700, 'a') + ";" : "");
      const std::string cnty = n == 7 && secondWhole ? "CNTY=MA,ESSEX;" : "";
      EXPECT_EQ(shown(x, n, log[static_cast<size_t>(n - 1)]), firstWhole ? fields + cnty : "") << what << " " << n;
    }
  };
  check(both, true, true, "whole");
  for (const size_t cut : {size_t{17}, size_t{256 * 1024 - 1}, size_t{256 * 1024}, size_t{256 * 1024 + 5},
                           size_t{1 << 20}, first.size() - 1})
    check(both.substr(0, cut), false, false, "cut at " + std::to_string(cut));
  check(both.substr(0, first.size()), true, false, "second missing");
  check(both.substr(0, both.size() - 1), true, false, "second cut");
  for (const size_t at : {size_t{40}, size_t{300000}, first.size() - 2}) {
    std::string changed = both;
    changed[at] ^= 0x01;
    check(changed, false, false, "changed at " + std::to_string(at));
  }
  // The next writer reads it all to cut a torn tail off behind it.
  writeBytes(both.substr(0, first.size() + 10));
  appendExtraFrame(path_, small);
  EXPECT_EQ(bytes(), both);
}

}  // namespace
}  // namespace qsopad::test
