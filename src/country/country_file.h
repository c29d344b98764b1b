// The country file that loggers share (cty.dat): the entities of the DXCC
// list and of the awards beside it, the prefixes and exact calls of each,
// and the zones, place and time zone of each; and the entity of a call.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qsopad::country {

// A file that cannot be used: the text names the file and, for a fault in
// it, the line.
class CountryFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a prefix or an exact call tells: the entity's own values unless the
// file overrides them for it.
struct Place {
  int cqZone = 0;
  int ituZone = 0;
  std::string continent;  // AF AN AS EU NA OC SA
  double latitude = 0;    // degrees, north positive
  double longitude = 0;   // degrees, east positive (the file counts west)
  double utcOffset = 0;   // hours local time is ahead of UTC (the file counts behind)
};

struct Entity {
  std::string name;
  std::string prefix;  // the primary prefix, without the '*' of a non-DXCC entity
  bool dxcc = true;    // false: it counts for other awards, for DXCC under `parent`
  int dxccNumber = 0;  // the ADIF entity number from cty.csv; 0 where none is known
  size_t parent = 0;   // the entity it counts under for DXCC; itself when `dxcc`
  Place place;
  int line = 0;  // where it begins in the file
};

// Why a call has no entity.
enum class NoEntity { Maritime, Aeronautical, Unknown };

struct Resolution {
  const Entity* entity = nullptr;  // none for a call at sea, in the air or of no known prefix
  Place place;                     // of the exact call or the prefix that matched
  NoEntity none = NoEntity::Unknown;
  explicit operator bool() const { return entity != nullptr; }
};

class CountryFile {
 public:
  // The text of a cty.dat and, when there is one, of its cty.csv, each
  // named in the errors as `name` and `csvName`.
  static CountryFile parse(std::string_view text, const std::string& name, std::string_view csv = {},
                           const std::string& csvName = {});
  // Reads `path`, and cty.csv where it stands beside it.
  static CountryFile read(const std::string& path);

  const std::vector<Entity>& entities() const { return entities_; }
  size_t exactCalls() const { return exact_.size(); }

  // The entity of a call or prefix as typed: blanks and case do not
  // matter; an exact call of the file first, then the longest prefix, with
  // the parts of a call with a slash read as loggers read them.
  Resolution resolve(std::string_view call) const;

  // The text of a resolution that found nothing, for the screens.
  static std::string_view noEntityText(NoEntity why);

 private:
  struct Entry {
    size_t entity;
    Place place;
  };
  using Table = std::unordered_map<std::string, Entry>;

  friend class Parser;

  const Entry* longestPrefix(std::string_view call, bool dxccOnly) const;
  Resolution ofCall(std::string_view call) const;
  Resolution of(const Entry& e) const { return {&entities_[e.entity], e.place, NoEntity::Unknown}; }

  std::vector<Entity> entities_;
  Table prefixes_, exact_;
  size_t longestKey_ = 0;
};

// The place of the file when the settings name none: Debian's.
inline constexpr const char* kDefaultCountryFile = "/usr/share/hamradio-files/cty.dat";
inline std::string countryFilePath(const std::string& setting) {
  return setting.empty() ? kDefaultCountryFile : setting;
}

// The country file of a run, read once, when first asked for. A fault is
// not kept: the next ask reads again, so a file put right meanwhile is used.
class CountryCache {
 public:
  // The file at `path` (see countryFilePath), or null with
  // `fault()` saying why.
  const CountryFile* get(const std::string& path);
  const std::string& fault() const { return fault_; }

 private:
  std::string path_;
  std::optional<CountryFile> file_;
  std::string fault_;
};

}  // namespace qsopad::country
