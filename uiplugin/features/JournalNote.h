// A feature that changed another feature's option records (a picture's bitmap, a text) names it in
// the snapshot's change journal, so that the presentation library redraws its control.
#pragma once

#include <windows.h>

class CZoruConfigWorker;

// Adds (feature, options changed) to the journal when the feature has no entry yet.
void NoteOptionsChanged(CZoruConfigWorker& worker, DWORD featureId);
