// The keys a private devmode block carries: the constant table (in the order the importer
// refreshes them) and the ranges beside it.
#pragma once

#include <windows.h>

#include "common/settings/CSettingsHelper.h"
#include "common/settings/TAnyKey.h"

constexpr DWORD PRIVATEDM_KEY_TABLE_SIZE = 136;
extern const TAnyKey PrivateDmKeyTable[PRIVATEDM_KEY_TABLE_SIZE];

// Marks the table keys, Dword keys 10-299 and 301-314 and String keys 20-30 in an initialised helper.
void MarkPrivateDmCarriedKeys(CSettingsHelper* pHelper);

// A new supported-keys helper of the importer and exporter: all clear, then the carried keys marked.
// Null (after a log line under where) when it cannot be made.
CSettingsHelper* CreatePrivateDmSupportedKeysHelper(LPCWSTR where);
