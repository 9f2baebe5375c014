// The settings keys the snapshot settings importer computes, in the order RefreshAll refreshes them.
#pragma once

#include <windows.h>

#include "common/settings/TAnyKey.h"

constexpr DWORD SNAPSHOT_IMPORTER_KEY_TABLE_SIZE = 134;
extern const TAnyKey SnapshotImporterKeyTable[SNAPSHOT_IMPORTER_KEY_TABLE_SIZE];
