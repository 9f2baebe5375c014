/*
 * Queues notifications, at most one per feature. The request is checked and its option settled
 * before the queue is searched, so a bad request fails even when its feature is queued already.
 */
#include "uiplugin/controller/CZoruNotificationQueue.h"

#include "common/diagnostics/ZoruStatus.h"

namespace {

constexpr DWORD kLastReason = 2;
constexpr DWORD kGivenOption = 1;
constexpr DWORD kPreviousOption = 2;

}  // namespace

DWORD CZoruNotificationQueue::Add(IZoruSnapShot* snapshot, DWORD featureId, DWORD optionId, DWORD reason, DWORD kind) {
  if (reason > kLastReason || (kind != kGivenOption && kind != kPreviousOption)) return ZORU_FAILURE;
  // Starts from the option given, which stays in force when a snapshot read for kind 2 succeeds
  // without writing an option.
  DWORD option = optionId;
  if (kind == kPreviousOption) {
    DWORD userValue = 0;
    if (snapshot == nullptr || (snapshot->GetPreviousSelectedOption(featureId, &option, &userValue) != ZORU_SUCCESS &&
                                snapshot->GetDefaultOption(featureId, &option) != ZORU_SUCCESS)) {
      return ZORU_FAILURE;
    }
  }
  for (const Entry& entry : m_entries) {
    if (entry.featureId == featureId) return ZORU_SUCCESS;
  }
  m_entries.push_front({featureId, option, reason});
  return ZORU_SUCCESS;
}
