// Placeholder until the settings screens are built: back at once.
#include "settings/change_settings.h"

namespace qsopad {

bool changeSettingsMenu(Program&) { return true; }

}  // namespace qsopad
