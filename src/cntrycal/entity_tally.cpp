/*
 * Sorts log entries by the entity of their call and keeps band bits per entity, from which the
 * DXCC figures are counted on demand. The marks lie in a vector parallel to the country file's
 * entities, so the file must outlive the tally, and its entity list must stay unchanged.
 */
#include "cntrycal/entity_tally.h"

#include "cntrycal/log_keys.h"
#include "frame/record_reader.h"

namespace qsopad {

// `holds` raises only the field to upper case, so the codes in kBandCodes must be in upper case
// themselves.
size_t bandIndex(const Text<3>& band) {
  for (size_t i = 0; i < kLogBands; ++i)
    if (holds(band, trimmed(kBandCodes[i]))) return i;
  return kLogBands;
}

EntityTally::EntityTally(const country::CountryFile& file) : file_(file), marks_(file.entities().size()) {}

void EntityTally::add(int logNo, const LogRecord& entry) {
  // A record never written, or one without a call, is no contact of any
  // entity, nor one of none.
  const std::string_view call = trimmed(viewOf(entry.HisCall));
  if (entry.deleted() || call.empty()) return;
  const country::Resolution r = file_.resolve(call);
  if (!r) {
    ++withoutEntity_;
    return;
  }
  // The pointer's distance from the start of the list is the index, which holds only for an entity
  // of this same file.
  EntityMarks& m = marks_[static_cast<size_t>(r.entity - file_.entities().data())];
  const auto bit = static_cast<uint16_t>(1u << bandIndex(entry.Band));
  m.worked |= bit;
  if (upperChar(entry.QslReceived[0]) == 'Y') m.confirmed |= bit;
  // The last entry fed wins, so entries must come in ascending log number.
  m.newestLogNo = logNo;
  m.newest = entry;
}

const EntityMarks& EntityTally::of(const country::Entity& e) const {
  return marks_[static_cast<size_t>(&e - file_.entities().data())];
}

int EntityTally::dxccEntities() const {
  int n = 0;
  for (const country::Entity& e : file_.entities()) n += e.dxcc;
  return n;
}

int EntityTally::count(bool confirmed, std::optional<size_t> band) const {
  const auto& es = file_.entities();
  const uint16_t wanted = band ? static_cast<uint16_t>(1u << *band) : 0xFFFF;
  // Each DXCC entity with its non-DXCC ones folded in.
  std::vector<uint16_t> folded(es.size());
  // Uses `parent` for every entity, so a DXCC entity must name its own index there. A parent
  // worked on bit 0 and its child on bit 3 fold to 9: one entity, counted for either band.
  for (size_t i = 0; i < es.size(); ++i) folded[es[i].parent] |= confirmed ? marks_[i].confirmed : marks_[i].worked;
  int n = 0;
  for (uint16_t bits : folded) n += (bits & wanted) != 0;
  return n;
}

EntityTally tallyEntities(const RecordFile& loga, const country::CountryFile& file, int last) {
  EntityTally t(file);
  RecordReader<LogRecord> reader(loga);
  for (int n = 1; n <= last; ++n) t.add(n, reader.at(n));
  return t;
}

}  // namespace qsopad
