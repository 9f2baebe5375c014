/*
 * Marks a feature as changed in the snapshot's journal; without a snapshot or journal it does
 * nothing, and an existing entry keeps its value.
 */
#include "uiplugin/features/JournalNote.h"

#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kJournalOptionsChanged = 1;

}  // namespace

void NoteOptionsChanged(CZoruConfigWorker& worker, DWORD featureId) {
  IZoruSnapShot* snapshot = worker.GetSnapShot();
  ZoruJournal* journal = snapshot != nullptr ? snapshot->GetJournal() : nullptr;
  if (journal != nullptr && journal->find(featureId) == journal->end()) (*journal)[featureId] = kJournalOptionsChanged;
}
