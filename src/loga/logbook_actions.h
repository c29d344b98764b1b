// The logbook's screens that the log screen's keys lead to: Down arrow a
// new contact, PgDn the edit menu, Up arrow the station information editor.
#pragma once
#include "loga/contact_entry.h"
#include "loga/edit_menu.h"
#include "loga/station_editor.h"
