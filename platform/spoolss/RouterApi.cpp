// The spooler router's exports that drivers look up by name in "spoolss.dll".
#include "AsyncNotifyChannel.h"
#include "prnasnot.h"
#include "windows.h"
#include "winspool.h"

extern "C" HRESULT WINAPI RouterCreatePrintAsyncNotificationChannel(
    LPCWSTR pName, PrintAsyncNotificationType* pNotificationType, PrintAsyncNotifyUserFilter eUserFilter,
    PrintAsyncNotifyConversationStyle eConversationStyle, IPrintAsyncNotifyCallback* pCallback,
    IPrintAsyncNotifyChannel** ppIAsynchNotification) {
  if (!ppIAsynchNotification) return E_POINTER;
  *ppIAsynchNotification = nullptr;
  if (!pName || !pNotificationType || (eUserFilter != kPerUser && eUserFilter != kAllUsers)) return E_INVALIDARG;
  // Replies come back only on a bidirectional channel, to its callback.
  if (eConversationStyle != kBiDirectional || !pCallback) return E_INVALIDARG;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(pName, &printer, nullptr)) return HRESULT_FROM_WIN32(GetLastError());
  ClosePrinter(printer);
  *ppIAsynchNotification = new spoolss::AsyncNotifyChannel(pName, *pNotificationType, pCallback);
  return S_OK;
}
