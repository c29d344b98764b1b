#include "country/country_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "base/ascii.h"
#include "frame/shown_text.h"

namespace qsopad::country {

namespace {

bool blank(char c) { return oneOf(c, kLineBlanks); }

std::string_view trim(std::string_view s) { return trimmed(s, kLineBlanks); }

bool isBlank(std::string_view s) { return trim(s).empty(); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isCallChar(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/'; }

template <class T>
bool number(std::string_view s, T& out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
  // from_chars takes "nan" and "inf" too, which no range check would stop.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

bool isContinent(std::string_view s) {
  for (std::string_view c : {"AF", "AN", "AS", "EU", "NA", "OC", "SA"})
    if (s == c) return true;
  return false;
}

// A part after a slash that says how the station works, not where: R is
// a rover (not Russia), AE and AG a licence upgrade not yet on the call.
bool isOperatingSuffix(std::string_view part) {
  for (std::string_view s : {"P", "M", "A", "B", "J", "R", "QRP", "QRPP", "LH", "BCN", "AE", "AG"})
    if (part == s) return true;
  return false;
}

std::string normalised(std::string_view typed) {
  std::string call;
  for (char c : typed)
    if (!blank(c)) call += upperChar(c);
  return call;
}

// The text of a file, refused when it is no plain file (a FIFO would never
// end) or far larger than any country file. `missing` tells whether it
// failed because nothing is there.
std::string fileText(const std::string& path, bool* missing = nullptr) {
  constexpr off_t kLargest = 16 << 20;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (missing) *missing = err == ENOENT;
    throw CountryFileError("CANNOT READ " + shownPath(path) + ": " + std::strerror(err));
  }
  struct stat st {};
  std::string text;
  std::string fault;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    fault = "IS NOT A FILE";
  else if (st.st_size > kLargest)
    fault = "IS TOO LARGE FOR A COUNTRY FILE";
  else {
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fault = std::string("CANNOT BE READ: ") + std::strerror(errno);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  if (!fault.empty()) throw CountryFileError(shownPath(path) + " " + fault);
  return text;
}

// Each line of `text` without its end, with its number from 1.
template <class F>
void forEachLine(std::string_view text, F each) {
  int number = 0;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    each(text.substr(pos, end - pos), ++number);
    pos = end + 1;
  }
}

}  // namespace

// Reads the file line by line: an entity line of eight fields, each ended
// by ':', then its prefixes and exact calls, separated by commas and ended
// by ';' on the same or a later line.
class Parser {
 public:
  Parser(CountryFile& f, const std::string& name) : f_(f), name_(name) {}

  void text(std::string_view text) {
    bool inList = false;
    forEachLine(text, [&](std::string_view line, int number) {
      line_ = number;
      if (!inList) {
        if (isBlank(line)) return;
        entity(line);
        inList = true;
        return;
      }
      const size_t semi = line.find(';');
      if (semi != std::string_view::npos && !isBlank(line.substr(semi + 1)))
        throw fault(line_, "TEXT AFTER THE ';' THAT ENDS " + f_.entities_.back().name);
      std::string_view list = line.substr(0, semi);
      while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view token = trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (!token.empty()) key(token);
      }
      if (semi != std::string_view::npos) inList = false;
    });
    if (inList)
      throw fault(f_.entities_.back().line, "THE PREFIXES OF " + f_.entities_.back().name + " END WITHOUT ';'");
    if (f_.entities_.empty()) throw CountryFileError(name_ + " HOLDS NO ENTITY");
  }

  // cty.csv: the primary prefix, the name and the ADIF entity number first.
  void numbers(std::string_view csv, const std::string& csvName) {
    std::unordered_map<std::string, int> byPrefix;
    forEachLine(csv, [&](std::string_view line, int lineNo) {
      if (isBlank(line)) return;
      const size_t c1 = line.find(','), c2 = c1 == line.npos ? c1 : line.find(',', c1 + 1);
      const size_t c3 = c2 == line.npos ? c2 : line.find(',', c2 + 1);
      int n = 0;
      if (c2 == line.npos || !number(line.substr(c2 + 1, c3 - c2 - 1), n) || n <= 0)
        throw CountryFileError(csvName + ", LINE " + std::to_string(lineNo) + ": NO ENTITY NUMBER IN ITS THIRD COLUMN");
      byPrefix[std::string(trim(line.substr(0, c1)))] = n;
    });
    for (Entity& e : f_.entities_)
      if (auto it = byPrefix.find((e.dxcc ? "" : "*") + e.prefix); it != byPrefix.end()) e.dxccNumber = it->second;
  }

  // A non-DXCC entity counts under the DXCC entity of its number; without
  // numbers, under the one that lists its calls too (Vienna's under
  // Austria), else under the one its primary prefix falls in (European
  // Turkey's TA1 under Turkey).
  void parents() {
    auto& es = f_.entities_;
    for (size_t i = 0; i < es.size(); ++i) {
      Entity& e = es[i];
      e.parent = i;
      if (e.dxcc) continue;
      if (e.dxccNumber > 0) {
        const auto same =
            std::find_if(es.begin(), es.end(), [&](const Entity& o) { return o.dxcc && o.dxccNumber == e.dxccNumber; });
        if (same != es.end()) {
          e.parent = static_cast<size_t>(same - es.begin());
          continue;
        }
      }
      if (auto it = shared_.find(i); it != shared_.end()) {
        e.parent = it->second;
        continue;
      }
      const std::string_view base = std::string_view(e.prefix).substr(0, e.prefix.find('/'));
      if (const auto* hit = f_.longestPrefix(base, true)) e.parent = hit->entity;
    }
  }

 private:
  CountryFileError fault(int line, const std::string& what) const {
    return CountryFileError(name_ + ", LINE " + std::to_string(line) + ": " + what);
  }

  void entity(std::string_view line) {
    std::string_view fields[8];
    std::string_view rest = line;
    for (auto& field : fields) {
      const size_t colon = rest.find(':');
      if (colon == std::string_view::npos) throw fault(line_, "AN ENTITY LINE HAS EIGHT FIELDS, EACH ENDED BY ':'");
      field = trim(rest.substr(0, colon));
      rest = rest.substr(colon + 1);
    }
    if (!isBlank(rest)) throw fault(line_, "TEXT AFTER THE EIGHTH ':' OF AN ENTITY LINE");
    Entity e;
    e.line = line_;
    e.name = fields[0];
    if (e.name.empty()) throw fault(line_, "AN ENTITY WITHOUT A NAME");
    // The name is shown and exported: plain ASCII only.
    if (!std::all_of(e.name.begin(), e.name.end(), [](char c) { return c >= ' ' && c <= '~'; }))
      throw fault(line_, "THE NAME HOLDS A BYTE THAT IS NO PRINTABLE ASCII");
    Place& p = e.place;
    double west = 0, behind = 0;
    if (!number(fields[1], p.cqZone) || p.cqZone < 1 || p.cqZone > 40)
      throw fault(line_, "NO CQ ZONE (1-40): '" + std::string(fields[1]) + "'");
    if (!number(fields[2], p.ituZone) || p.ituZone < 1 || p.ituZone > 90)
      throw fault(line_, "NO ITU ZONE (1-90): '" + std::string(fields[2]) + "'");
    p.continent = fields[3];
    if (!isContinent(p.continent)) throw fault(line_, "NO CONTINENT: '" + p.continent + "'");
    if (!number(fields[4], p.latitude) || p.latitude < -90 || p.latitude > 90)
      throw fault(line_, "NO LATITUDE: '" + std::string(fields[4]) + "'");
    if (!number(fields[5], west) || west < -180 || west > 180)
      throw fault(line_, "NO LONGITUDE: '" + std::string(fields[5]) + "'");
    if (!number(fields[6], behind) || behind < -24 || behind > 24)
      throw fault(line_, "NO UTC OFFSET: '" + std::string(fields[6]) + "'");
    p.longitude = -west;
    p.utcOffset = -behind;
    std::string_view prefix = fields[7];
    if (!prefix.empty() && prefix.front() == '*') {
      e.dxcc = false;
      prefix.remove_prefix(1);
    }
    if (prefix.empty() || !std::all_of(prefix.begin(), prefix.end(), isCallChar))
      throw fault(line_, "NO PRIMARY PREFIX: '" + std::string(fields[7]) + "'");
    e.prefix = prefix;
    f_.entities_.push_back(std::move(e));
  }

  // A prefix or an exact call (=), with the overrides that follow it:
  // (CQ zone) [ITU zone] <latitude/longitude> {continent} ~UTC offset~.
  void key(std::string_view token) {
    const size_t entity = f_.entities_.size() - 1;
    if (token.find(':') != std::string_view::npos)
      throw fault(line_, "AN ENTITY LINE AMONG PREFIXES: THOSE OF " + f_.entities_[entity].name + " END WITHOUT ';'");
    const bool exact = token.front() == '=';
    if (exact) token.remove_prefix(1);
    size_t at = 0;
    while (at < token.size() && isCallChar(token[at])) ++at;
    std::string key = upper(token.substr(0, at));
    if (key.empty()) throw fault(line_, "NO PREFIX OR CALL IN '" + std::string(token) + "'");
    CountryFile::Entry entry{entity, f_.entities_[entity].place};
    Place& p = entry.place;
    while (at < token.size()) {
      constexpr std::string_view kOpen = "([<{~", kClose = ")]>}~";
      const char open = token[at];
      const size_t kind = kOpen.find(open);
      const size_t end = kind == kOpen.npos ? kind : token.find(kClose[kind], at + 1);
      if (end != std::string_view::npos) {
        const std::string_view v = token.substr(at + 1, end - at - 1);
        bool ok = true;
        if (open == '(')
          ok = number(v, p.cqZone) && p.cqZone >= 1 && p.cqZone <= 40;
        else if (open == '[')
          ok = number(v, p.ituZone) && p.ituZone >= 1 && p.ituZone <= 90;
        else if (open == '{') {
          p.continent = v;
          ok = isContinent(v);
        } else if (open == '~') {
          ok = number(v, p.utcOffset) && std::abs(p.utcOffset) <= 24;
          p.utcOffset = -p.utcOffset;
        } else {
          const size_t slash = v.find('/');
          double west = 0;
          ok = slash != v.npos && number(v.substr(0, slash), p.latitude) && number(v.substr(slash + 1), west) &&
               std::abs(p.latitude) <= 90 && std::abs(west) <= 180;
          p.longitude = -west;
        }
        if (ok) {
          at = end + 1;
          continue;
        }
      }
      throw fault(line_, "'" + std::string(token.substr(at)) + "' IN '" + std::string(token) + "' IS NO OVERRIDE");
    }
    f_.longestKey_ = std::max(f_.longestKey_, key.size());
    add(exact ? f_.exact_ : f_.prefixes_, std::move(key), entry);
  }

  // The same key in two entities: the non-DXCC one takes it (the more
  // particular place); between two alike the first keeps it.
  void add(CountryFile::Table& table, std::string key, const CountryFile::Entry& e) {
    auto [it, fresh] = table.try_emplace(std::move(key), e);
    if (fresh) return;
    const auto& es = f_.entities_;
    const size_t was = it->second.entity;
    if (es[was].dxcc && !es[e.entity].dxcc) {
      shared_.emplace(e.entity, was);
      it->second = e;
    } else if (!es[was].dxcc && es[e.entity].dxcc) {
      shared_.emplace(was, e.entity);
    }
  }

  CountryFile& f_;
  const std::string& name_;
  int line_ = 0;
  std::unordered_map<size_t, size_t> shared_;
};

CountryFile CountryFile::parse(std::string_view text, const std::string& name, std::string_view csv,
                               const std::string& csvName) {
  CountryFile f;
  f.exact_.reserve(text.size() / 12);
  Parser parser(f, name);
  parser.text(text);
  if (!csv.empty()) parser.numbers(csv, csvName);
  parser.parents();
  return f;
}

CountryFile CountryFile::read(const std::string& path) {
  const std::string text = fileText(path);
  const size_t slash = path.rfind('/');
  const std::string csvPath = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "cty.csv";
  std::string csv;
  bool missing = false;
  try {
    csv = fileText(csvPath, &missing);
  } catch (const CountryFileError&) {
    if (!missing) throw;  // without one, the entities have no numbers
  }
  return parse(text, shownPath(path), csv, shownPath(csvPath));
}

const CountryFile::Entry* CountryFile::longestPrefix(std::string_view call, bool dxccOnly) const {
  std::string key(call.substr(0, std::min(call.size(), longestKey_)));
  for (; !key.empty(); key.pop_back()) {
    const auto it = prefixes_.find(key);
    if (it != prefixes_.end() && (!dxccOnly || entities_[it->second.entity].dxcc)) return &it->second;
  }
  return nullptr;
}

Resolution CountryFile::ofCall(std::string_view call) const {
  if (const auto it = exact_.find(std::string(call)); it != exact_.end()) return of(it->second);
  if (const Entry* e = longestPrefix(call, false)) return of(*e);
  return {};
}

// How many characters follow the last digit of a part: a prefix has few
// (KH6, VK9X), a call more (W1AW); one without a digit (F, TF) is a prefix.
size_t afterDigit(std::string_view part) {
  const size_t digit = part.find_last_of("0123456789");
  return digit == std::string_view::npos ? 0 : part.size() - digit - 1;
}

// A call with slashes: /MM and /AM are at sea and in the air; /P, /M, /QRP
// and their like say how, not where; one digit moves the call to that call
// area; of a call and a prefix (KH6/K1ABC, K1ABC/KH6) the shorter part is
// the prefix, and of two as long the one with fewer characters after its
// digit (W1AW/VK9X).
Resolution CountryFile::resolve(std::string_view typed) const {
  const std::string call = normalised(typed);
  if (call.empty()) return {};
  if (const auto it = exact_.find(call); it != exact_.end()) return of(it->second);

  std::vector<std::string_view> parts;
  for (std::string_view rest = call; !rest.empty();) {
    const size_t slash = rest.find('/');
    if (slash > 0) parts.push_back(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  if (parts.empty()) return {};
  std::string_view place = parts[0];
  char area = 0;
  bool elsewhere = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part == "MM" || part == "AM") return {nullptr, {}, part == "MM" ? NoEntity::Maritime : NoEntity::Aeronautical};
    if (isOperatingSuffix(part)) continue;
    if (part.size() == 1 && isDigit(part[0])) {
      area = part[0];
      continue;
    }
    if (part.size() < place.size() || (part.size() == place.size() && afterDigit(part) < afterDigit(place)))
      place = part;
    elsewhere = true;
  }
  if (elsewhere) return ofCall(place);
  std::string moved(parts[0]);
  if (area) {
    const size_t digit = moved.find_last_of("0123456789");
    if (digit != std::string::npos) moved[digit] = area;
  }
  return ofCall(moved);
}

const CountryFile* CountryCache::get(const std::string& path) {
  const std::string wanted = countryFilePath(path);
  if (file_ && wanted == path_) return &*file_;
  file_.reset();
  path_ = wanted;
  try {
    file_ = CountryFile::read(wanted);
    fault_.clear();
    return &*file_;
  } catch (const CountryFileError& e) {
    fault_ = e.what();
    return nullptr;
  }
}

std::string_view CountryFile::noEntityText(NoEntity why) {
  switch (why) {
    case NoEntity::Maritime:
      return "MARITIME MOBILE: NO ENTITY";
    case NoEntity::Aeronautical:
      return "AERONAUTICAL MOBILE: NO ENTITY";
    case NoEntity::Unknown:
      break;
  }
  return "NO ENTITY KNOWN FOR IT";
}

}  // namespace qsopad::country
