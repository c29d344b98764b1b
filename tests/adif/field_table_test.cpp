// The field table: every name it holds is found, in any case, with its
// twin told apart, and nothing else is.
#include "adif/field_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qsopad::test {
namespace {

using adif::Field;
using adif::fieldNamed;

// Two tests meet at fieldNamed: this one gives it chosen spellings with fixed answers, the next
// feeds it the names in kFieldRows and compares what comes back with the row.
TEST(FieldTable, EveryNameAndTwinIsFoundInAnyCase) {
  const struct {
    const char* name;
    // nullopt marks a name that must not be found; `twin` is then not compared.
    std::optional<Field> field;
    bool twin;
  } cases[] = {
      {"CALL", Field::Call, false},
      {"call", Field::Call, false},
      {"Freq", Field::Freq, false},
      {"APP_QSOPAD_FREQ", Field::Freq, true},
      {"app_qsopad_state", Field::State, true},
      {"APP_QSOPAD_LOG_NUMBER", Field::LogNumber, true},
      {"APP_QSOPAD_MY_ANTENNA_HEIGHT", Field::MyAntennaHeight, true},
      {"NOTES", Field::Notes, false},
      {"SUBMODE", Field::Submode, false},
      {"LOG_NUMBER", std::nullopt, false},  // only its twin is QSOPAD's
      {"ANTENNA", std::nullopt, false},
      {"APP_QSOPAD_CALL", std::nullopt, false},  // CALL has no twin
      {"GRIDSQUARE", std::nullopt, false},
      {"", std::nullopt, false},
      {"CALLX", std::nullopt, false},
      {"A_NAME_LONGER_THAN_ANY_OF_THE_TABLE_S_NAMES", std::nullopt, false},
  };
  for (const auto& c : cases) {
    const auto named = fieldNamed(c.name);
    // An assertion, not an expectation: it ends the test on a mismatch, so neither optional is
    // dereferenced empty below.
    ASSERT_EQ(named.has_value(), c.field.has_value()) << c.name;
    if (!named) continue;
    EXPECT_EQ(named->field, *c.field) << c.name;
    EXPECT_EQ(named->twin, c.twin) << c.name;
  }
}

TEST(FieldTable, RowsNameEachFieldOnceAndFitTheirRecords) {
  std::set<std::string> names;
  for (const adif::FieldRow& row : adif::kFieldRows) {
    // insert() gives false in `second` for a name already in the set, so a repeated row fails
    // here.
    EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
    // A row that is Twin::Only answers to its prefixed name alone: LOG_NUMBER finds nothing,
    // APP_QSOPAD_LOG_NUMBER does.
    const auto named = fieldNamed(row.twin == adif::Twin::Only ? std::string(adif::kAppPrefix) + std::string(row.name)
                                                               : std::string(row.name));
    ASSERT_TRUE(named) << row.name;
    EXPECT_EQ(named->field, row.field);
    // The end is exclusive, so a field may stop right where OperatingRecordNumber starts, but not
    // reach into it.
    if (row.into == adif::Into::Contact) {
      EXPECT_LE(row.offset + row.width, offsetof(LogRecord, OperatingRecordNumber));
    }
    if (row.into == adif::Into::SetUp) {
      EXPECT_LE(row.offset + row.width, sizeof(OperatingRecord));
    }
  }
}

}  // namespace
}  // namespace qsopad::test
