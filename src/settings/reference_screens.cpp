/*
 * Builds four fixed help screens as pages of finished text lines and shows one of them page by
 * page. Each builder sets out its table with placed, which turns column numbers into one padded
 * string, and marks every line as heading or plain text. referenceScreen makes the whole set on
 * its first call and hands out one screen by its menu number; showReference then paints the pages
 * in order and waits after each. The wording comes from constants, so nothing of the log is needed
 * to build a screen. The painted pages stay on the display, and the caller has to redraw what they
 * covered.
 */
#include "settings/reference_screens.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "cntrycal/centred.h"

namespace qsopad {

namespace {

// Texts placed at their columns (from 1) on one row.
std::string placed(std::initializer_list<std::pair<int, std::string_view>> parts) {
  std::string row;
  for (const auto& [col, text] : parts) {
    // Pads up to the column but cuts nothing, so parts must come in rising column order, and a
    // text that already reaches the next column pushes that part right with no gap. For example
    // {3, "1"}, {6, "WEAK"} gives two blanks, the 1, two blanks and WEAK. Columns must be at least
    // 1: a 0 would become a huge size in the cast.
    if (row.size() < static_cast<size_t>(col - 1)) row.resize(static_cast<size_t>(col - 1), ' ');
    row += text;
  }
  return row;
}

// The flag is what paintPage looks at to pick the colours of the line; the text itself is treated
// the same either way.
ReferenceLine heading(std::string text) { return {std::move(text), true}; }
ReferenceLine text(std::string text) { return {std::move(text), false}; }

// ---- RST ------------------------------------------------------------------

ReferenceScreen rstSystem() {
  // In these three lists the position is the scale value less one, so the order of the strings is
  // their meaning. Readability has five steps, the other two nine.
  const char* readability[] = {"NOT READABLE", "BARELY READABLE, A FEW WORDS", "READABLE WITH REAL DIFFICULTY",
                               "READABLE WITH LITTLE DIFFICULTY", "PERFECTLY READABLE"};
  const char* strength[] = {"FAINT, HARDLY THERE", "VERY WEAK", "WEAK",       "FAIR", "FAIRLY GOOD", "GOOD",
                            "MODERATELY STRONG",   "STRONG",    "VERY STRONG"};
  const char* tone[] = {"VERY ROUGH, BROAD AC NOTE",
                        "VERY ROUGH AC NOTE, NO TRACE OF MUSIC",
                        "ROUGH, LOW-PITCHED AC NOTE, SLIGHTLY MUSICAL",
                        "ROUGHISH AC NOTE, MODERATELY MUSICAL",
                        "MUSICAL NOTE, STRONGLY MODULATED BY RIPPLE",
                        "MUSICAL NOTE WITH SOME RIPPLE",
                        "NEARLY PURE NOTE, A TRACE OF RIPPLE",
                        "NEARLY PERFECT NOTE, HARDLY ANY RIPPLE",
                        "PERFECTLY PURE NOTE"};
  ReferencePage first = {heading(placed({{2, "R  READABILITY"}, {42, "S  SIGNAL STRENGTH"}}))};
  for (int i = 0; i < 9; ++i) {
    const std::string n = std::to_string(i + 1);
    // The left half runs out after 5 while the right goes on to 9. From i = 5 the row holds only
    // the strength, and placed fills the 42 columns before it with blanks, so 6 GOOD still stands
    // under 5 FAIRLY GOOD.
    first.push_back(text(i < 5 ? placed({{3, n}, {6, readability[i]}, {43, n}, {46, strength[i]}})
                               : placed({{43, n}, {46, strength[i]}})));
  }
  first.push_back(text(""));
  first.push_back(text(placed({{2, "A REPORT GIVES R, S AND, FOR CW AND DATA, T IN THAT ORDER:"}})));
  first.push_back(text(placed({{2, "59 ON PHONE, 599 ON CW. ENTER SHOWS THE TONE SCALE."}})));

  ReferencePage second = {heading(placed({{2, "T  TONE (CW AND DATA)"}}))};
  for (int i = 0; i < 9; ++i) second.push_back(text(placed({{3, std::to_string(i + 1)}, {6, tone[i]}})));
  second.push_back(text(""));
  second.push_back(text(placed({{2, "THE DIGITAL MODES (FT8, FT4, JT65) REPORT SIGNAL TO NOISE IN DB INSTEAD:"}})));
  second.push_back(text(placed({{2, "FROM ABOUT -24 (JUST DECODED) TO +20 (VERY STRONG), FOR EXAMPLE -07."}})));
  return {"-- RST SYSTEM --", {first, second}};
}

// ---- Q-signals ------------------------------------------------------------

struct QSignal {
  // Printed from column 3 as it stands.
  const char* code;
  // Has the columns 9 to 46: at 38 characters it would touch the stated form, and beyond that push
  // it to the right.
  const char* asked;   // sent with a question mark
  const char* stated;  // sent without one
};

constexpr QSignal kQSignals[] = {
    {"QRG", "WHAT IS MY EXACT FREQUENCY?", "YOUR EXACT FREQUENCY IS ... KHZ."},
    {"QRH", "DOES MY FREQUENCY DRIFT?", "YOUR FREQUENCY DRIFTS."},
    {"QRK", "HOW READABLE ARE MY SIGNALS?", "YOUR READABILITY IS ... (1 TO 5)."},
    {"QRL", "ARE YOU BUSY? IS THE FREQUENCY USED?", "I AM BUSY. THE FREQUENCY IS USED."},
    {"QRM", "IS SOMEONE INTERFERING WITH ME?", "YOU HAVE INTERFERENCE (1 TO 5)."},
    {"QRN", "ARE YOU TROUBLED BY STATIC?", "I AM TROUBLED BY STATIC (1 TO 5)."},
    {"QRO", "SHALL I RAISE MY POWER?", "RAISE YOUR POWER."},
    {"QRP", "SHALL I LOWER MY POWER?", "LOWER YOUR POWER."},
    {"QRQ", "SHALL I SEND FASTER?", "SEND FASTER (... WPM)."},
    {"QRS", "SHALL I SEND MORE SLOWLY?", "SEND MORE SLOWLY (... WPM)."},
    {"QRT", "SHALL I STOP SENDING?", "STOP SENDING. I AM CLOSING DOWN."},
    {"QRU", "HAVE YOU ANYTHING FOR ME?", "I HAVE NOTHING FOR YOU."},
    {"QRV", "ARE YOU READY?", "I AM READY."},
    {"QRX", "WHEN WILL YOU CALL ME AGAIN?", "WAIT. I WILL CALL AGAIN AT ..."},
    {"QRZ", "WHO IS CALLING ME?", "YOU ARE CALLED BY ..."},
    {"QSA", "HOW STRONG ARE MY SIGNALS?", "YOUR STRENGTH IS ... (1 TO 5)."},
    {"QSB", "ARE MY SIGNALS FADING?", "YOUR SIGNALS ARE FADING."},
    {"QSL", "CAN YOU CONFIRM RECEIPT?", "I CONFIRM RECEIPT."},
    {"QSO", "CAN YOU WORK ... DIRECTLY?", "I CAN WORK ... DIRECTLY."},
    {"QSP", "WILL YOU PASS A MESSAGE TO ...?", "I WILL PASS YOUR MESSAGE TO ..."},
    {"QST", "(NO QUESTION FORM)", "A MESSAGE TO ALL AMATEURS."},
    {"QSY", "SHALL I MOVE TO ANOTHER FREQUENCY?", "MOVE TO ... KHZ."},
    {"QTH", "WHERE ARE YOU?", "MY LOCATION IS ..."},
    {"QTR", "WHAT IS THE EXACT TIME?", "THE TIME IS ... UTC."},
};

ReferenceScreen qSignals() {
  // One row of each page goes to the column headings, which are repeated on every page.
  constexpr size_t kPerPage = kReferenceRows - 1;
  ReferenceScreen screen{"-- Q - SIGNALS --", {}};
  for (size_t i = 0; i < std::size(kQSignals); ++i) {
    // True for i = 0 as well, so a page exists before back() is used below. Signals added to the
    // table open further pages by themselves.
    if (i % kPerPage == 0)
      screen.pages.push_back({heading(placed({{2, "SIGNAL"}, {9, "ASKED (WITH ?)"}, {47, "STATED (WITHOUT ?)"}}))});
    const QSignal& q = kQSignals[i];
    screen.pages.back().push_back(text(placed({{3, q.code}, {9, q.asked}, {47, q.stated}})));
  }
  return screen;
}

// ---- phonetics ------------------------------------------------------------

constexpr const char* kLetters[] = {"ALFA",   "BRAVO",   "CHARLIE", "DELTA",  "ECHO",   "FOXTROT", "GOLF",
                                    "HOTEL",  "INDIA",   "JULIETT", "KILO",   "LIMA",   "MIKE",    "NOVEMBER",
                                    "OSCAR",  "PAPA",    "QUEBEC",  "ROMEO",  "SIERRA", "TANGO",   "UNIFORM",
                                    "VICTOR", "WHISKEY", "XRAY",    "YANKEE", "ZULU"};
// The figure as said on the air, and the code word of the international
// table for it.
constexpr std::pair<const char*, const char*> kFigures[] = {
    {"ZERO", "NADAZERO"},  {"WUN", "UNAONE"},  {"TOO", "BISSOTWO"},     {"TREE", "TERRATHREE"}, {"FOWER", "KARTEFOUR"},
    {"FIFE", "PANTAFIVE"}, {"SIX", "SOXISIX"}, {"SEVEN", "SETTESEVEN"}, {"AIT", "OKTOEIGHT"},   {"NINER", "NOVENINE"}};

ReferenceScreen phonetics() {
  // Ten rows because there are ten figures; the letters fill only the first nine, in three columns
  // read downwards.
  constexpr int kRows = 10, kLetterCols[] = {3, 20, 37}, kFigureCol = 54;
  ReferencePage page = {heading(placed({{3, "LETTERS"}, {kFigureCol, "FIGURES"}}))};
  for (int r = 0; r < kRows; ++r) {
    std::string row;
    for (int c = 0; c < 3; ++c) {
      // Row 0 gives A, J and S (0, 9, 18). Row 9 has to be kept out by the test below, or it would
      // show J again (0 * 9 + 9); the limit of 26 leaves the third column empty in row 8, after Z.
      const int i = c * 9 + r;
      if (r < 9 && i < 26)
        row = placed({{1, row}, {kLetterCols[c], std::string(1, static_cast<char>('A' + i)) + "  " + kLetters[i]}});
    }
    // The row number is the figure itself, so the table must start at zero and stay in counting
    // order.
    const auto& [said, code] = kFigures[r];
    row = placed(
        {{1, row}, {kFigureCol, std::to_string(r) + "  " + said}, {kFigureCol + 10, std::string("(") + code + ")"}});
    page.push_back(text(row));
  }
  page.push_back(text(""));
  page.push_back(text(placed({{2, "SPELL A CALL LETTER BY LETTER: W1AW IS WHISKEY WUN ALFA WHISKEY."}})));
  return {"-- PHONETICS --", {page}};
}

// ---- frequency information ------------------------------------------------

const char* const kGuide = "A GUIDE, NOT A LICENCE: YOUR LICENCE AND YOUR BAND PLAN DECIDE.";

// The cells are text padded by hand: leading blanks line up the numbers within a column. The last
// two cells change meaning with the table, since bandPage takes their headings from its caller.
struct BandRow {
  const char* band;
  const char* edges;
  const char* low;   // CW and data
  const char* high;  // phone
};

constexpr BandRow kHfBands[] = {
    {"160 M", "  1.800 -   2.000", "1.800 - 1.843", "1.843 - 2.000"},
    {" 80 M", "  3.500 -   4.000", "3.500 - 3.600", "3.600 - 4.000"},
    {" 40 M", "  7.000 -   7.300", "7.000 - 7.125", "7.125 - 7.300"},
    {" 30 M", " 10.100 -  10.150", "10.100 - 10.150", "NONE"},
    {" 20 M", " 14.000 -  14.350", "14.000 - 14.150", "14.150 - 14.350"},
    {" 17 M", " 18.068 -  18.168", "18.068 - 18.110", "18.110 - 18.168"},
    {" 15 M", " 21.000 -  21.450", "21.000 - 21.200", "21.200 - 21.450"},
    {" 12 M", " 24.890 -  24.990", "24.890 - 24.930", "24.930 - 24.990"},
    {" 10 M", " 28.000 -  29.700", "28.000 - 28.300", "28.300 - 29.700"},
};

// Above 50 MHz: the weak-signal (CW and SSB) part, the FM part.
constexpr BandRow kVhfBands[] = {
    {"  6 M", " 50.000 -  54.000", "50.000 - 50.300", "51.000 - 54.000"},
    {"  2 M", "144.000 - 148.000", "144.000 - 144.300", "144.500 - 148.000"},
    {"1.25 M", "222.000 - 225.000", "222.000 - 222.150", "223.400 - 225.000"},
    {"70 CM", "420.000 - 450.000", "432.000 - 432.300", "440.000 - 450.000"},
    {"33 CM", "902.000 - 928.000", "902.000 - 903.300", "906.000 - 928.000"},
    {"23 CM", "1240.000 - 1300.000", "1296.000 - 1296.300", "1294.000 - 1295.000"},
};

// A "-" stands in a cell with no frequency to show, so that the column is not left blank.
struct CallingRow {
  const char* band;
  const char* ft8;
  const char* ft4;
  const char* psk;
  const char* sstv;
  const char* qrpCw;
  const char* qrpSsb;
};

constexpr CallingRow kCalling[] = {
    {"160 M", "1.840", "-", "1.838", "-", "1.810", "-"},
    {" 80 M", "3.573", "3.575", "3.580", "3.845", "3.560", "3.985"},
    {" 40 M", "7.074", "7.0475", "7.070", "7.171", "7.030", "7.285"},
    {" 30 M", "10.136", "10.140", "10.142", "-", "10.106", "-"},
    {" 20 M", "14.074", "14.080", "14.070", "14.230", "14.060", "14.285"},
    {" 17 M", "18.100", "18.104", "18.100", "-", "18.086", "18.130"},
    {" 15 M", "21.074", "21.140", "21.070", "21.340", "21.060", "21.385"},
    {" 12 M", "24.915", "24.919", "24.920", "-", "24.906", "24.950"},
    {" 10 M", "28.074", "28.180", "28.120", "28.680", "28.060", "28.385"},
    {"  6 M", "50.313", "50.318", "-", "-", "-", "-"},
    {"  2 M", "144.174", "144.170", "-", "-", "-", "-"},
};

// The title goes under the table, not above it. The page ends in exactly three lines (a blank, the
// title, the guide), and frequencyInformation counts on that when it inserts lines before them.
ReferencePage bandPage(const char* title, const char* low, const char* high, const BandRow* rows, size_t n) {
  ReferencePage page = {heading(placed({{2, "BAND"}, {10, "EDGES (MHZ)"}, {32, low}, {56, high}}))};
  for (size_t i = 0; i < n; ++i)
    page.push_back(text(placed({{2, rows[i].band}, {10, rows[i].edges}, {32, rows[i].low}, {56, rows[i].high}})));
  page.push_back(text(""));
  page.push_back(text(placed({{2, title}})));
  page.push_back(text(placed({{2, kGuide}})));
  return page;
}

ReferenceScreen frequencyInformation() {
  ReferencePage hf = bandPage("USUAL SEGMENTS OF THE HF BANDS (US PLAN). CW IS ALLOWED ANYWHERE.", "CW AND DATA",
                              "PHONE", kHfBands, std::size(kHfBands));
  ReferencePage vhf =
      bandPage("THE LOG CALLS EVERY BAND FROM 1.25 M UP UHF.", "CW AND SSB", "FM", kVhfBands, std::size(kVhfBands));
  // Each insertion lands just before the closing three lines, so the new lines keep the order they
  // are written in: blank, first calling line, second. end() is asked for again each time because
  // an insertion makes earlier iterators invalid.
  vhf.insert(vhf.end() - 3, text(""));
  vhf.insert(vhf.end() - 3, text(placed({{2, "CALLING: 6 M 50.125 SSB, 52.525 FM   2 M 144.200 SSB, 146.520 FM"}})));
  vhf.insert(vhf.end() - 3,
             text(placed({{2, "1.25 M 222.100 SSB, 223.500 FM   70 CM 432.100 SSB, 446.000 FM   23 CM 1296.1"}})));

  // Shared by the heading and the rows below so they cannot drift apart. A frequency has ten
  // columns, so it needs to stay under ten characters to keep a gap.
  constexpr int kCols[] = {2, 10, 20, 30, 40, 50, 60};
  ReferencePage calling = {heading(placed({{kCols[0], "BAND"},
                                           {kCols[1], "FT8"},
                                           {kCols[2], "FT4"},
                                           {kCols[3], "PSK31"},
                                           {kCols[4], "SSTV"},
                                           {kCols[5], "QRP CW"},
                                           {kCols[6], "QRP SSB"}}))};
  for (const CallingRow& r : kCalling)
    calling.push_back(text(placed({{kCols[0], r.band},
                                   {kCols[1], r.ft8},
                                   {kCols[2], r.ft4},
                                   {kCols[3], r.psk},
                                   {kCols[4], r.sstv},
                                   {kCols[5], r.qrpCw},
                                   {kCols[6], r.qrpSsb}})));
  calling.push_back(text(placed({{2, "DIAL FREQUENCIES IN MHZ (USB FOR THE DATA MODES). A GUIDE, NOT A LICENCE."}})));
  return {"-- FREQUENCY INFORMATION --", {hf, vhf, calling}};
}

void paintPage(Program& p, const ReferenceScreen& screen, size_t index) {
  p.lowerPanel();
  centred(p, 9, screen.title);
  int row = kReferenceFirstRow;
  // Rows are counted up with no check against the prompt on row 24, so the builders must keep
  // their pages short enough.
  for (const ReferenceLine& line : screen.pages[index]) {
    if (line.heading) p.colors(14, 1);
    p.at(row++, 1, line.text);
    // Set back after every line, so a heading's colours do not run on into the rows or the page
    // count after it.
    p.colors(0, 3);
  }
  // A single page, such as the phonetics, gets no page line. The index counts from 0: with three
  // pages, index 0 reads PAGE 1 OF 3 and offers the next, index 2 reads PAGE 3 OF 3 and offers the
  // menu.
  const size_t count = screen.pages.size();
  if (count > 1)
    centred(p, 24,
            "PAGE " + std::to_string(index + 1) + " OF " + std::to_string(count) +
                (index + 1 < count ? ": ENTER SHOWS THE NEXT" : ": ENTER GOES BACK TO THE MENU"));
}

}  // namespace

const ReferenceScreen& referenceScreen(int choice) {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. The order must match the operator information menu: 1 RST, 2 Q-signals, 3
  // phonetics, 4 frequencies.
  static const ReferenceScreen screens[] = {rstSystem(), qSignals(), phonetics(), frequencyInformation()};
  // The choice is not checked here: it must be 1 to 4, which operatorInformation makes sure of
  // before it calls.
  return screens[choice - 1];
}

void showReference(Program& p, const ReferenceScreen& screen) {
  // The wait follows the last page too, so it can be read before the caller repaints the log
  // screen. There is no way back to an earlier page within one showing.
  for (size_t i = 0; i < screen.pages.size(); ++i) {
    paintPage(p, screen, i);
    p.enterToContinue();
  }
}

}  // namespace qsopad
