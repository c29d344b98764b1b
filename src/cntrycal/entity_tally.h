// The entities of the log: which the contacts' calls belong to, on which
// bands each was worked and confirmed, and the DXCC count from that.
#pragma once
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "country/country_file.h"
#include "frame/program.h"

namespace qsopad {

inline constexpr size_t kLogBands = std::size(kBandCodes);

// The bands of an entity, bit i for kBandCodes[i] and bit kLogBands for a
// band the log has no code for; the newest contact with it.
struct EntityMarks {
  uint16_t worked = 0, confirmed = 0;
  int newestLogNo = 0;  // 0: never worked
  LogRecord newest{};
};

// The index of a `Band` field in kBandCodes; kLogBands for any other.
size_t bandIndex(const Text<3>& band);

// Fed the entries of the log; deleted ones count for nothing.
class EntityTally {
 public:
  explicit EntityTally(const country::CountryFile& file);

  void add(int logNo, const LogRecord& entry);
  const EntityMarks& of(const country::Entity& e) const;

  // The DXCC count, a non-DXCC entity's contacts under its parent: on every
  // band, or on kBandCodes[band].
  int worked(std::optional<size_t> band = std::nullopt) const { return count(false, band); }
  int confirmed(std::optional<size_t> band = std::nullopt) const { return count(true, band); }
  // Entities the file counts for DXCC.
  int dxccEntities() const;
  // Contacts whose call has no entity (at sea, in the air, no prefix known).
  int withoutEntity() const { return withoutEntity_; }

 private:
  int count(bool confirmed, std::optional<size_t> band) const;

  const country::CountryFile& file_;
  std::vector<EntityMarks> marks_;  // by the entity's index in the file
  int withoutEntity_ = 0;
};

// Entries 1 to `last` of Loga.dat (open), read ahead as the search reads.
EntityTally tallyEntities(const RecordFile& loga, const country::CountryFile& file, int last);

// The country file the settings name, read when first needed; null with
// `p.countries.fault()` saying why it cannot be used.
inline const country::CountryFile* countryFile(Program& p) { return p.countries.get(p.options.cty); }

}  // namespace qsopad
