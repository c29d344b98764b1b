#include "loga/rig_offer.h"

#include "loga/field_input.h"

namespace qsopad {

namespace {

constexpr size_t kFrequencyWidth = 7;

struct ModeRow {
  std::string_view rig;  // Hamlib's name
  std::string_view contact;
};

// Hamlib's names that say what was worked. Reversed CW and RTTY are the
// same modes heard from the other sideband; the ADIF export knows "RTT",
// "DST" and "C4F" as the cut forms of RTTY, DSTAR and C4FM.
constexpr ModeRow kModes[] = {
    {"USB", "USB"}, {"LSB", "LSB"}, {"CW", "CW"},      {"CWR", "CW"},     {"CW-R", "CW"},
    {"CWN", "CW"},  {"AM", "AM"},   {"AMN", "AM"},     {"AMS", "AM"},     {"SAM", "AM"},
    {"SAL", "AM"},  {"SAH", "AM"},  {"ECSSUSB", "AM"}, {"ECSSLSB", "AM"}, {"FM", "FM"},
    {"FMN", "FM"},  {"WFM", "FM"},  {"RTTY", "RTT"},   {"RTTYR", "RTT"},  {"RTTY-R", "RTT"},
    {"FAX", "FAX"}, {"PSK", "PSK"}, {"PSKR", "PSK"},   {"D-STAR", "DST"}, {"C4FM", "C4F"},
};

int64_t powerOfTen(int n) {
  int64_t v = 1;
  while (n-- > 0) v *= 10;
  return v;
}

// The notice in the 78 columns of its row: the closing marks go before
// any of the reason, and a reason still too long is cut in its middle,
// never the address it names, which the operator needs to put it right.
std::string rigNoticeRow(const std::string& fault) {
  constexpr size_t kRow = 78;
  if (fault.size() + 6 <= kRow) return ">> " + fault + " <<";
  if (fault.size() + 3 <= kRow) return ">> " + fault;
  const size_t at = fault.rfind(" AT ");
  if (at == std::string::npos || fault.size() - at > kRow / 2) return (">> " + fault).substr(0, kRow);
  const std::string where = fault.substr(at);
  return ">> " + fault.substr(0, kRow - 6 - where.size()) + "..." + where;
}

// The bottom window until the contact is stored: no wait, for the operator
// is in the middle of a contact and the values offered are usable.
void rigNotReadNotice(Program& p) {
  p.con.traps().timerOff();
  p.bottomPanel();
  p.at(22, 3, rigNoticeRow(p.rig->fault()));
  p.at(23, 3, "   WHAT THE RIG DID NOT GIVE IS OFFERED FROM THE PREVIOUS CONTACT.");
  p.con.window(1, 19);
}

void rigNotRead(Program& p) {
  p.rigFailedInContact = true;
  if (p.rigFaultTold) return;
  p.rigFaultTold = true;
  rigNotReadNotice(p);
}

// A contact made earlier (from the time-change menu) was worked wherever
// the rig was then, not where it is now.
bool rigAsked(const Program& p) { return p.rig && !p.nonCurrentContactPending(); }

}  // namespace

std::string mhzText(int64_t hz) {
  std::string text;
  for (int decimals = 6; decimals >= 0; --decimals) {
    const int64_t step = powerOfTen(6 - decimals), unit = powerOfTen(decimals);
    const int64_t q = (hz + step / 2) / step;  // in units of the last decimal
    text = std::to_string(q / unit);
    if (const int64_t frac = q % unit; frac != 0) {
      std::string digits = std::to_string(frac);
      digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
      digits.erase(digits.find_last_not_of('0') + 1);
      text += "." + digits;
    }
    if (text.size() <= kFrequencyWidth) break;
  }
  return text;
}

std::optional<std::string> modeText(std::string_view rigMode) {
  for (const ModeRow& row : kModes)
    if (row.rig == rigMode) return std::string(row.contact);
  return std::nullopt;
}

void offerRigFrequency(Program& p) {
  if (!rigAsked(p)) return;
  // Step 7 begins the rig's part of a contact.
  p.rigFailedInContact = false;
  if (const auto hz = p.rig->frequencyHz()) {
    storeText(p.log.Frequency, mhzText(*hz));
    p.rigFaultTold = false;
  } else {
    rigNotRead(p);
  }
}

void offerRigMode(Program& p) {
  if (!rigAsked(p) || p.rigFailedInContact) return;
  if (const auto mode = p.rig->mode()) {
    if (const auto text = modeText(*mode)) storeText(p.log.Mode, *text);
    p.rigFaultTold = false;
  } else {
    rigNotRead(p);
  }
}

}  // namespace qsopad
