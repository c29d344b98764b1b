// A reader of Cabrillo 3.0 contest logs written for the tests from the
// format's published rules alone, sharing nothing with the writer: it
// refuses what a sponsor's log checker would refuse, and gives back what
// the log says, so a test can compare it with the contacts it came from.
#pragma once
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qsopad::test {

// One QSO line cut at its blanks, the values kept as the text they were, in the order of the line.
struct CabrilloQso {
  std::string freq, mode, date, time, sentCall;
  std::vector<std::string> sent;
  std::string call;
  std::vector<std::string> received;
};

struct CabrilloFile {
  // A multimap, because a tag such as SOAPBOX may come several times. QSO lines are not in it, but
  // X-QSO lines are.
  std::multimap<std::string, std::string> tags;
  // Holds each QSO line with the right number of values, even one whose date or mode was refused,
  // so look at `errors` first.
  std::vector<CabrilloQso> qsos;
  std::vector<std::string> errors;  // empty for a log the rules accept
};

// `sentCount`, `receivedCount`: the number of values of each exchange in
// the contest's QSO template (each sponsor publishes one per contest).
inline CabrilloFile readCabrillo(const std::string& text, size_t sentCount, size_t receivedCount) {
  CabrilloFile f;
  auto error = [&f](size_t line, const std::string& what) {
    f.errors.push_back("line " + std::to_string(line) + ": " + what);
  };
  const std::set<std::string> known = {"START-OF-LOG",
                                       "END-OF-LOG",
                                       "CALLSIGN",
                                       "CONTEST",
                                       "CATEGORY-ASSISTED",
                                       "CATEGORY-BAND",
                                       "CATEGORY-MODE",
                                       "CATEGORY-OPERATOR",
                                       "CATEGORY-POWER",
                                       "CATEGORY-STATION",
                                       "CATEGORY-TIME",
                                       "CATEGORY-TRANSMITTER",
                                       "CATEGORY-OVERLAY",
                                       "CERTIFICATE",
                                       "CLAIMED-SCORE",
                                       "CLUB",
                                       "CREATED-BY",
                                       "EMAIL",
                                       "GRID-LOCATOR",
                                       "LOCATION",
                                       "NAME",
                                       "ADDRESS",
                                       "ADDRESS-CITY",
                                       "ADDRESS-STATE-PROVINCE",
                                       "ADDRESS-POSTALCODE",
                                       "ADDRESS-COUNTRY",
                                       "OPERATORS",
                                       "OFFTIME",
                                       "SOAPBOX",
                                       "QSO",
                                       "X-QSO"};
  // Values are compared exactly, capitals included. A tag that has no entry here is not held to a
  // list.
  const std::map<std::string, std::set<std::string>> allowed = {
      {"CATEGORY-ASSISTED", {"ASSISTED", "NON-ASSISTED"}},
      {"CATEGORY-BAND", {"ALL", "160M", "80M", "40M",  "20M",  "15M",  "10M",   "6M",         "4M",
                         "2M",  "222",  "432", "902",  "1.2G", "2.3G", "3.4G",  "5.7G",       "10G",
                         "24G", "47G",  "75G", "122G", "134G", "241G", "LIGHT", "VHF-3-BAND", "VHF-FM-ONLY"}},
      {"CATEGORY-MODE", {"CW", "DIGI", "FM", "RTTY", "SSB", "MIXED"}},
      {"CATEGORY-OPERATOR", {"SINGLE-OP", "MULTI-OP", "CHECKLOG"}},
      {"CATEGORY-POWER", {"HIGH", "LOW", "QRP"}},
      {"CATEGORY-STATION",
       {"DISTRIBUTED", "FIXED", "MOBILE", "PORTABLE", "ROVER", "ROVER-LIMITED", "ROVER-UNLIMITED", "EXPEDITION", "HQ",
        "SCHOOL", "EXPLORER"}},
      {"CATEGORY-TIME", {"6-HOURS", "8-HOURS", "12-HOURS", "24-HOURS"}},
      {"CATEGORY-TRANSMITTER", {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"}},
      {"CATEGORY-OVERLAY", {"CLASSIC", "ROOKIE", "TB-WIRES", "YOUTH", "NOVICE-TECH", "YL"}},
  };
  const std::set<std::string> modes = {"CW", "PH", "FM", "RY", "DG"};
  // Some of these names are plain digits, such as 144, and so look like a frequency in kHz; the
  // checks below have to ask for the name as well.
  const std::set<std::string> bandNames = {"50",   "70",  "144", "222", "432", "902",  "1.2G", "2.3G", "3.4G",
                                           "5.7G", "10G", "24G", "47G", "75G", "122G", "134G", "241G", "LIGHT"};
  auto isDigits = [](const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The Gregorian calendar, for the QSO line's dates.
  auto daysIn = [](int year, int month) {
    // Indexed by month - 1 without a check of its own: the caller has to make sure of a month from
    // 1 to 12.
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // So 2024 and 2000 have a 29 February, 2026 and 1900 do not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
  };

  // A first pass cuts the text into lines and checks their ends. The tags wait for a second pass,
  // because the rule for the last line needs the number of lines.
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t lf = text.find('\n', at);
    if (lf == std::string::npos) {
      error(lines.size() + 1, "no line end after the last line");
      // The unfinished line is kept, so its tag and values are still checked.
      lines.push_back(text.substr(at));
      break;
    }
    std::string line = text.substr(at, lf - at);
    if (line.empty() || line.back() != '\r')
      error(lines.size() + 1, "line does not end in CR LF");
    else
      line.pop_back();
    lines.push_back(line);
    at = lf + 1;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t n = i + 1;
    // Also catches a CR left inside a line. Bytes above 0x7E fail whether char is signed or not:
    // as negative numbers they miss the lower bound, otherwise the upper one.
    if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }))
      error(n, "not printable ASCII");
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      error(n, "no tag");
      continue;
    }
    const std::string tag = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    if (!value.empty() && value[0] != ' ') error(n, "no blank after the tag's colon");
    // A value made of blanks alone becomes empty, so an END-OF-LOG: with a blank after it still
    // counts as having no value.
    value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
    if (!known.count(tag)) error(n, "unknown tag " + tag);
    if (i == 0 && (tag != "START-OF-LOG" || value != "3.0")) error(n, "the first line is not START-OF-LOG: 3.0");
    if (i + 1 == lines.size() && (tag != "END-OF-LOG" || !value.empty())) error(n, "the last line is not END-OF-LOG:");
    // The two checks above look at what the end lines hold; this one refuses the same tags
    // anywhere else.
    if ((tag == "START-OF-LOG" && i != 0) || (tag == "END-OF-LOG" && i + 1 != lines.size()))
      error(n, tag + " out of place");
    if (const auto a = allowed.find(tag); a != allowed.end() && !a->second.count(value))
      error(n, tag + " may not be " + value);
    if (tag == "CLAIMED-SCORE" && !isDigits(value)) error(n, "CLAIMED-SCORE is no whole number");
    if (tag != "QSO") {
      // Header tags have to come before the first QSO line that was taken; after it the reader
      // allows END-OF-LOG and X-QSO.
      if (!f.qsos.empty() && tag != "END-OF-LOG" && tag != "X-QSO") error(n, tag + " after the QSO lines");
      f.tags.emplace(tag, value);
      continue;
    }
    // The published QSO template's fixed columns (from 1): the frequency
    // right-aligned in 6-10, the mode in 12-13, the date in 15-24, the time
    // in 26-29 and the call sent from 31, one blank between them.
    const bool columns = line.size() > 30 && line[4] == ' ' && line[5 + 4] != ' ' && line[10] == ' ' &&
                         line[11] != ' ' && line[12] != ' ' && line[13] == ' ' && line[14] != ' ' && line[23] != ' ' &&
                         line[24] == ' ' && line[25] != ' ' && line[28] != ' ' && line[29] == ' ' && line[30] != ' ';
    // `line` counts from 0, so column 10 is line[9]; a short name such as 144 leaves columns 6 and
    // 7 blank and passes. A line out of its columns is still read by its blanks below.
    if (!columns) error(n, "QSO line out of the template's columns");
    std::istringstream words(value);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // With two values in each exchange a line has 5 + 2 + 1 + 2 = 10 words. A blank inside a call
    // makes it 11. Leaving here keeps the indexing below within `w`.
    if (w.size() != 5 + sentCount + 1 + receivedCount) {
      error(n, "QSO line of " + std::to_string(w.size()) + " values");
      continue;
    }
    CabrilloQso q;
    q.freq = w[0], q.mode = w[1], q.date = w[2], q.time = w[3], q.sentCall = w[4];
    q.sent.assign(w.begin() + 5, w.begin() + 5 + static_cast<long>(sentCount));
    q.call = w[5 + sentCount];
    q.received.assign(w.begin() + 6 + static_cast<long>(sentCount), w.end());
    if (!(isDigits(q.freq) || bandNames.count(q.freq))) error(n, "frequency " + q.freq);
    // Band names are let through first, or 144 would be refused as 144 kHz.
    if (isDigits(q.freq) && !bandNames.count(q.freq) && std::stol(q.freq) < 1800) error(n, "frequency below 1800 kHz");
    if (!modes.count(q.mode)) error(n, "mode " + q.mode);
    // The order matters: length and digits are settled before std::stoi, which throws on text
    // without a number, and the month is known to be in range before daysIn uses it as an index.
    const bool dateOk =
        q.date.size() == 10 && q.date[4] == '-' && q.date[7] == '-' &&
        isDigits(q.date.substr(0, 4) + q.date.substr(5, 2) + q.date.substr(8, 2)) &&
        std::stoi(q.date.substr(5, 2)) >= 1 && std::stoi(q.date.substr(5, 2)) <= 12 &&
        std::stoi(q.date.substr(8, 2)) >= 1 &&
        std::stoi(q.date.substr(8, 2)) <= daysIn(std::stoi(q.date.substr(0, 4)), std::stoi(q.date.substr(5, 2)));
    if (!dateOk) error(n, "date " + q.date);
    if (!(q.time.size() == 4 && isDigits(q.time) && std::stoi(q.time.substr(0, 2)) < 24 &&
          std::stoi(q.time.substr(2)) < 60))
      error(n, "time " + q.time);
    // Looks among the tags read so far, so CALLSIGN has to stand above the QSO lines.
    const auto callsign = f.tags.find("CALLSIGN");
    if (callsign == f.tags.end() || callsign->second != q.sentCall) error(n, "sent call is not CALLSIGN");
    if (!f.qsos.empty()) {
      const CabrilloQso& last = f.qsos.back();
      // Comparing text is enough, since both parts have fixed widths and run from year down to
      // minute. Two contacts in the same minute are accepted.
      if (last.date + last.time > q.date + q.time) error(n, "earlier than the line before");
    }
    f.qsos.push_back(q);
  }
  if (!f.tags.count("CALLSIGN")) error(0, "no CALLSIGN");
  if (!f.tags.count("CONTEST")) error(0, "no CONTEST");
  return f;
}

}  // namespace qsopad::test
