/*
 * Turns a change mode into journal bits and ORs them into the feature's entry; a refused mode
 * creates no entry.
 */
#include "uiplugin/model/CZoruJournal.h"

#include "common/diagnostics/ZLog.h"

DWORD CZoruJournal::BitsOf(DWORD mode) {
  switch (mode) {
    case 3:
      return 2;
    case 7:
      return 4;
    case 4:
    case 8:
      return 1;
    default:
      return mode <= 2 ? 1 : 0;
  }
}

bool CZoruJournal::Record(DWORD featureId, DWORD mode) {
  const DWORD bits = BitsOf(mode);
  if (bits == 0) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::JournalUpdatedFeatureInfo", __LINE__,
                u"Feature Updation mode is Invalid(%d) for the FeatureID=%d", mode, featureId);
    return false;
  }
  // Modes 3 and then 7 leave 2 | 4 = 6.
  m_entries[featureId] |= bits;
  return true;
}
