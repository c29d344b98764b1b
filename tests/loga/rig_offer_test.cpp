// A new contact takes the frequency and mode from the rig (QSOPAD_RIG):
// the values' forms, and the entry with a fake rig that answers, stays
// silent or talks nonsense.
#include "loga/rig_offer.h"

#include <gtest/gtest.h>

#include "loga/logbook_fixture.h"
#include "support/fake_rig.h"

namespace qsopad::test {

namespace {

// The previous contact: 14.205 MHz, SSB, 20 m, set-up 1.
Station lastOnTwenty() {
  // The contact's OperatingRecordNumber is 1, so it points at the one set-up stored here; SSB
  // comes from contact(). A new contact in these tests is therefore record 2, and its offers
  // differ visibly from a rig on another band or mode.
  Station st;
  st.setUps = {setUp("BOB", "14.205", "20 ")};
  st.contacts = {contact("K1ABC", 1)};
  return st;
}

// Field steps before the frequency, and from it to the mode.
constexpr int kToFrequency = 6, kToMode = 5;

// Records count from 1: the fixture's K1ABC is 1 and the first contact a test enters is 2. The
// data comes from the file, so a value that only reached the screen does not pass.
LogRecord stored(const Scenario& s, int n) { return recordOf<LogRecord>(s.file("LOGS/Loga.dat"), n); }

// The bottom window's two rows of the rig's notice.
std::string notice(const Scenario& s) { return s.row(22) + "\n" + s.row(23); }

// The rig's notice is written over the key legend in the bottom window, so a legend in its place
// means that no notice is on show.
bool legendShown(const Scenario& s) { return s.text(22, 3, 21) == "ALT-S -> TOGGLE SPLIT"; }

}  // namespace

// The text has to fit the contact's seven-character Frequency field, so the digits before the
// point decide how many decimals are left.
TEST(RigValues, FrequencyFitsSevenCharactersRoundedOnlyWhereItMust) {
  struct Case {
    int64_t hz;
    const char* text;
  };
  // 14074567 Hz is 14.074567 MHz; two digits and the point leave four decimals, giving 14.0746.
  // 9999999 Hz rounds up to 10.00000 and loses its trailing zeros and point, giving 10.
  // 10368150000 Hz has room for one decimal and its half goes up, giving 10368.2. From six digits
  // before the point on, no decimal is left.
  const Case cases[] = {
      {21074000, "21.074"},
      {1296100000, "1296.1"},
      {7000000, "7"},
      {14074500, "14.0745"},
      {3573000, "3.573"},
      {144300000, "144.3"},
      {10368100000, "10368.1"},
      {14074567, "14.0746"},
      {7074123, "7.07412"},
      {1296123456, "1296.12"},
      {10368123456, "10368.1"},
      {10368150000, "10368.2"},
      {24048000000, "24048"},
      {9999999, "10"},
      {14349999, "14.35"},
      {136000, "0.136"},
      {100, "0.0001"},
      {499, "0.0005"},
      {241000000000, "241000"},
      {kHighestRigHz, "9999999"},
      {1234567890123, "1234568"},
  };
  for (const Case& c : cases) EXPECT_EQ(mhzText(c.hz), c.text) << c.hz;
}

// No value means that the rig's mode has no form in the log and the previous contact's mode stays
// on offer; it is not a fault of the rig.
TEST(RigValues, ModeNamesBecomeTheContactsOrKeepThePrevious) {
  struct Case {
    const char* rig;
    std::optional<std::string> contact;
  };
  // Mode holds three characters, so RTTY becomes RTT and D-STAR, without its hyphen, DST. The
  // reverse variants lose their R. Length alone does not decide: DSB would fit and still gives no
  // value.
  const Case cases[] = {
      {"USB", "USB"},
      {"LSB", "LSB"},
      {"CW", "CW"},
      {"CWR", "CW"},
      {"CW-R", "CW"},
      {"FM", "FM"},
      {"FMN", "FM"},
      {"WFM", "FM"},
      {"AM", "AM"},
      {"SAM", "AM"},
      {"RTTY", "RTT"},
      {"RTTYR", "RTT"},
      {"RTTY-R", "RTT"},
      {"D-STAR", "DST"},
      {"C4FM", "C4F"},
      {"PSK", "PSK"},
      {"PKTUSB", std::nullopt},
      {"PKTLSB", std::nullopt},
      {"PKTFM", std::nullopt},
      {"USB-D", std::nullopt},
      {"USBD1", std::nullopt},
      {"DSB", std::nullopt},
      {"NXDN-N", std::nullopt},
      {"SOMETHING", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(modeText(c.rig), c.contact) << c.rig;
}

TEST(RigOffer, EnterEverywhereStoresTheRigsFrequencyBandAndMode) {
  FakeRig rig;
  rig.set(21074000, "USB");
  Scenario s;
  s.withRig(rig);
  const Station st = lastOnTwenty();
  st.startIn(s).press(Down);
  // Leaves the frequency step open, so the offer can be seen before any ENTER accepts it.
  enters(s, kToFrequency);
  EXPECT_EQ(s.text(15, 14, 7), "21.074 ") << "offered at the frequency step\n" << s.dump();
  EXPECT_EQ(s.cell(15, 14).bg, 7);
  // The mode is asked for when its step comes, not before.
  EXPECT_EQ(rig.modeQuestions, 0);
  // The first of these ENTERs accepts the offered frequency; the last one opens the mode step,
  // where the rig is asked for its mode.
  enters(s, kToMode);
  EXPECT_EQ(s.text(10, 58, 3), "USB") << s.dump();
  enters(s, kNewContactLines - kToFrequency - kToMode);

  // ENTER alone keeps what the previous contact held, so the expected record starts as a copy of
  // it and differs in the rig's values: 21.074 MHz, its band of 15 m, and USB.
  LogRecord want = st.contacts[0];
  setText(want.Frequency, "21.074");
  setText(want.Band, "15 ");
  setText(want.Mode, "USB");
  const LogRecord got = stored(s, 2);
  EXPECT_EQ(getText(got.Frequency), getText(want.Frequency));
  EXPECT_EQ(getText(got.Band), getText(want.Band));
  EXPECT_EQ(getText(got.Mode), getText(want.Mode));
  EXPECT_EQ(getText(got.HisCall), getText(want.HisCall));
  // The band step's set-up has the rig's band as well.
  EXPECT_EQ(getText(recordOf<OperatingRecord>(s.file("LOGS/ScrDat.dat"), 2).Band), "15 ");
  // One question of each kind serves the whole contact; later steps work with the answer already
  // given.
  EXPECT_EQ(rig.frequencyQuestions, 1);
  EXPECT_EQ(rig.modeQuestions, 1);
  EXPECT_TRUE(legendShown(s)) << s.dump();
}

TEST(RigOffer, TypedValuesOverrideTheRig) {
  FakeRig rig;
  rig.set(21074000, "USB");
  Scenario s;
  s.withRig(rig);
  lastOnTwenty().startIn(s).press(Down);
  // The typed line is itself the frequency step, so one ENTER fewer leads to the mode. The band
  // must follow the typed 14.2 to 20 m, not the rig's 21.074 to 15 m.
  enters(s, kToFrequency).line("14.2");
  enters(s, kToMode - 1).line("cw");
  enters(s, kNewContactLines - kToFrequency - kToMode);
  const LogRecord got = stored(s, 2);
  EXPECT_EQ(getText(got.Frequency), "14.2   ");
  EXPECT_EQ(getText(got.Band), "20 ");
  EXPECT_EQ(getText(got.Mode), "CW ");
}

// Frequency and mode are taken separately: 7.074 and its band of 40 m come from the rig, while
// PKTUSB has no form in the log and leaves SSB from the previous contact.
TEST(RigOffer, ADataModeKeepsThePreviousContactsMode) {
  FakeRig rig;
  rig.set(7074000, "PKTUSB");
  Scenario s;
  s.withRig(rig);
  lastOnTwenty().startIn(s).press(Down);
  enters(s, kNewContactLines);
  const LogRecord got = stored(s, 2);
  EXPECT_EQ(getText(got.Frequency), "7.074  ");
  EXPECT_EQ(getText(got.Band), "40 ");
  EXPECT_EQ(getText(got.Mode), "SSB");
  EXPECT_TRUE(legendShown(s)) << "a rig in a data mode was read: nothing to tell\n" << s.dump();
}

// A rig not read is told once in the bottom window, without a wait, and
// asked again at the next contact; told again only after it answered.
TEST(RigOffer, ASilentRigIsToldOnceAndAskedAgainAtTheNextContact) {
  FakeRig rig;
  rig.silent();
  Scenario s;
  s.withRig(rig);
  lastOnTwenty().startIn(s);

  s.press(Down);
  enters(s, kToFrequency);
  EXPECT_EQ(s.text(15, 14, 7), "14.205 ") << "the previous contact's\n" << s.dump();
  EXPECT_NE(notice(s).find(">> RIG NOT READ: NO ANSWER IN 200 MS AT FAKE:4532 <<"), std::string::npos) << s.dump();
  EXPECT_NE(notice(s).find("WHAT THE RIG DID NOT GIVE IS OFFERED FROM THE PREVIOUS CONTACT."), std::string::npos);
  EXPECT_EQ(s.cell(22, 3).bg, 3);
  enters(s, kToMode);
  EXPECT_FALSE(legendShown(s)) << "the notice stays while the contact is entered\n" << s.dump();
  enters(s, kNewContactLines - kToFrequency - kToMode);
  // A frequency question that failed spares the mode question, so a dead rig costs one timeout per
  // contact instead of two.
  EXPECT_EQ(rig.modeQuestions, 0) << "not asked again in the same contact";
  EXPECT_EQ(getText(stored(s, 2).Frequency), "14.205 ");
  EXPECT_EQ(getText(stored(s, 2).Mode), "SSB");
  EXPECT_TRUE(legendShown(s));

  // Contact 3 asks again, which brings the count to 2, but the outage is the one already told and
  // the legend stays.
  s.press(Down);
  enters(s, kToFrequency);
  EXPECT_EQ(rig.frequencyQuestions, 2);
  EXPECT_TRUE(legendShown(s)) << "told once\n" << s.dump();
  enters(s, kNewContactLines - kToFrequency);

  // Contact 4 gets an answer. That ends the outage, so the next silence counts as a new one and is
  // told again.
  rig.set(3573000, "CW");
  s.press(Down);
  enters(s, kNewContactLines);
  EXPECT_EQ(getText(stored(s, 4).Frequency), "3.573  ");
  EXPECT_EQ(getText(stored(s, 4).Band), "80 ");
  EXPECT_EQ(getText(stored(s, 4).Mode), "CW ");

  rig.silent();
  s.press(Down);
  enters(s, kToFrequency);
  EXPECT_NE(notice(s).find("RIG NOT READ"), std::string::npos) << "a new outage is told\n" << s.dump();
  enters(s, kNewContactLines - kToFrequency);
  // The fallback is the contact just before, number 4 with 3.573, and no longer the fixture's
  // 14.205.
  EXPECT_EQ(getText(stored(s, 5).Frequency), "3.573  ");
}

// Answers are the raw text the fake sends, line end included; no value stands for silence. In the
// first four cases the frequency fails, and the good USB answer must not be used either. In the
// last four the frequency is good and is kept although the mode fails.
TEST(RigOffer, NonsenseIsNotOfferedAndIsTold) {
  struct Case {
    std::optional<std::string> frequency, mode;
    const char* frequencyStored;
    const char* modeStored;
    const char* told;
  };
  const Case cases[] = {
      {"RPRT -11\n", "USB\n2400\n", "14.205 ", "SSB", "RIG NOT READ: RIGCTLD REPORTS AN ERROR (\"RPRT -11\")"},
      {"14.074 MHz\n", "USB\n2400\n", "14.205 ", "SSB", "RIG NOT READ: ANSWER NOT UNDERSTOOD: \"14.074 MHZ\""},
      {"0\n", "USB\n2400\n", "14.205 ", "SSB", "RIG NOT READ: FREQUENCY OUT OF RANGE"},
      {"21074", "USB\n2400\n", "14.205 ", "SSB", "RIG NOT READ: NO ANSWER"},  // a line never ended
      {"21074000\n", "RPRT -5\n", "21.074 ", "SSB", "RIG NOT READ: THE RADIO DOES NOT ANSWER RIGCTLD"},
      {"21074000\n", "USB 2400\n", "21.074 ", "SSB", "RIG NOT READ: ANSWER NOT UNDERSTOOD: \"USB 2400\""},
      {"21074000\n", "LSB\n", "21.074 ", "SSB", "RIG NOT READ: ANSWER NOT UNDERSTOOD: \"LSB\" WITHOUT A PASSBAND"},
      {"21074000\n", std::nullopt, "21.074 ", "SSB", "RIG NOT READ: NO ANSWER IN 200 MS"},
  };
  for (const Case& c : cases) {
    FakeRig rig;
    rig.frequencyAnswer = c.frequency;
    rig.modeAnswer = c.mode;
    Scenario s;
    s.withRig(rig);
    lastOnTwenty().startIn(s).press(Down);
    // Goes on to the mode step because half of the cases have their fault there; a frequency fault
    // told earlier must still be on show.
    enters(s, kToFrequency + kToMode);
    const std::string what = c.frequency.value_or("(silent)") + " / " + c.mode.value_or("(silent)");
    EXPECT_NE(notice(s).find(c.told), std::string::npos) << what << "\n" << s.dump();
    enters(s, kNewContactLines - kToFrequency - kToMode);
    EXPECT_EQ(getText(stored(s, 2).Frequency), c.frequencyStored) << what;
    EXPECT_EQ(getText(stored(s, 2).Mode), c.modeStored) << what;
    // A bad answer must neither block the entry nor store it twice: one contact is added to the
    // one there was.
    EXPECT_EQ(s.program().LastLogNumber, 2) << what;
  }
}

TEST(RigOffer, AnEditOfAStoredContactNeverAsksTheRig) {
  FakeRig rig;
  rig.set(21074000, "USB");
  Scenario s;
  s.withRig(rig);
  const Station st = lastOnTwenty();
  st.startIn(s).press(PgDn);
  for (const char* l : {"1", "1", "", "2"}) say(s, l);
  enters(s, kEditLines);
  s.enter();
  // ENTER through all steps of the edit must give back the same bytes. A rig value offered here
  // would show as 21.074 in the stored contact.
  EXPECT_EQ(s.file("LOGS/Loga.dat"), bytesOf(st.contacts));
  EXPECT_EQ(rig.frequencyQuestions + rig.modeQuestions, 0);
}

// The rig knows where it is tuned now, which says nothing about a contact dated in the past, so
// the previous contact's values are offered instead.
TEST(RigOffer, AContactMadeEarlierIsNotTakenFromTheRig) {
  FakeRig rig;
  rig.set(21074000, "USB");
  Scenario s;
  s.withRig(rig);
  lastOnTwenty().startIn(s);
  // F10, time change, a contact made earlier, its date and time.
  s.press(F10).line("1").line("2").line("12/24/89").line("23:15:00");
  enters(s, 7);  // the station information of its set-up
  enters(s, kNewContactLines);
  // Stops the test here if the entry did not end, since the checks below read record 2.
  ASSERT_EQ(s.program().LastLogNumber, 2) << s.dump();
  EXPECT_EQ(getText(stored(s, 2).Date), "12/24/89");
  EXPECT_EQ(getText(stored(s, 2).Frequency), "14.205 ");
  EXPECT_EQ(getText(stored(s, 2).Mode), "SSB");
  EXPECT_EQ(rig.frequencyQuestions + rig.modeQuestions, 0);

  // The next contact is worked now.
  s.press(Down);
  // Entering an earlier contact holds for that one contact; the next one takes the rig's frequency
  // again.
  enters(s, kNewContactLines);
  EXPECT_EQ(getText(stored(s, 3).Frequency), "21.074 ");
}

TEST(RigOffer, AMalformedSettingIsToldOnceAndTheRigNeverAsked) {
  Scenario s;
  s.withEnv("QSOPAD_RIG", "localhost");
  lastOnTwenty().startIn(s);
  // A malformed setting still gives a rig object, which carries the reason to the bottom window; a
  // null pointer is kept for no setting at all.
  ASSERT_NE(s.program().rig, nullptr);
  // n is the number of the contact being entered: 2 shows the notice, 3 must leave the legend
  // alone, and both are stored with the previous contact's values.
  for (int n = 2; n <= 3; ++n) {
    s.press(Down);
    enters(s, kToFrequency);
    if (n == 2)
      EXPECT_NE(notice(s).find(">> QSOPAD_RIG=localhost IS NOT HOST:PORT; THE RIG IS NOT ASKED <<"), std::string::npos)
          << s.dump();
    else
      EXPECT_TRUE(legendShown(s)) << s.dump();
    enters(s, kNewContactLines - kToFrequency);
    EXPECT_EQ(getText(stored(s, n).Frequency), "14.205 ");
    EXPECT_EQ(getText(stored(s, n).Mode), "SSB");
  }
}

TEST(RigOffer, WithoutTheSettingThereIsNoRig) {
  Scenario s;
  lastOnTwenty().startIn(s);
  EXPECT_EQ(s.program().rig, nullptr);
}

}  // namespace qsopad::test

namespace qsopad::test {
namespace {

// A reason too long for the row loses its closing marks first, then its
// middle: the address it names stays whole.
TEST(RigOffer, ALongReasonIsCutButNotTheAddress) {
  // Gives no frequency and no mode, so the entry turns to fault() for the text of its notice; each
  // case puts its own reason there.
  struct TalkativeRig : Rig {
    std::string why;
    std::optional<int64_t> frequencyHz() override { return std::nullopt; }
    std::optional<std::string> mode() override { return std::nullopt; }
    std::string fault() const override { return why; }
  };
  // The first and third rows are cut to exactly 78 characters. In the third, the reason with its
  // opening marks takes 82, so seven characters of PASSBAND give way to three dots. The second
  // takes 76 with both marks and stays whole.
  const struct {
    std::string fault, row;
  } cases[] = {
      {"RIG NOT READ: ANSWER NOT UNDERSTOOD: \"HTTP/1.1 400 BAD REQUEST, SERVER SAYS NO\" AT 127.0.0.1:4532",
       ">> RIG NOT READ: ANSWER NOT UNDERSTOOD: \"HTTP/1.1 400 BAD... AT 127.0.0.1:4532"},
      {"RIG NOT READ: NO ANSWER IN 200 MS AT RIG-IN-THE-SHACK.EXAMPLE.ORG:4532",
       ">> RIG NOT READ: NO ANSWER IN 200 MS AT RIG-IN-THE-SHACK.EXAMPLE.ORG:4532 <<"},
      {"RIG NOT READ: ANSWER NOT UNDERSTOOD: \"LSB\" WITHOUT A PASSBAND AT 127.0.0.1:4532",
       ">> RIG NOT READ: ANSWER NOT UNDERSTOOD: \"LSB\" WITHOUT A P... AT 127.0.0.1:4532"},
  };
  for (const auto& c : cases) {
    TalkativeRig rig;
    rig.why = c.fault;
    Scenario s;
    s.withRig(rig);
    lastOnTwenty().startIn(s).press(Down);
    enters(s, kToFrequency);
    EXPECT_EQ(s.text(22, 3, static_cast<int>(c.row.size())), c.row) << s.dump();
    // The notice starts in column 3 of an 80-column row, which leaves 78.
    EXPECT_LE(c.row.size(), 78u);
  }
}

}  // namespace
}  // namespace qsopad::test
