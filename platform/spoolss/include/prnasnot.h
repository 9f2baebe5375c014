// Asynchronous print notifications: the channel a spooler-hosted component (a printer driver's
// rendering plug-in) opens to the user's desktop, the data objects that travel on it and the
// callback that receives the other side's replies.
#pragma once

#include "unknwn.h"

typedef GUID PrintAsyncNotificationType;

enum PrintAsyncNotifyUserFilter { kPerUser = 0, kAllUsers = 1 };
enum PrintAsyncNotifyConversationStyle { kBiDirectional = 0, kUniDirectional = 1 };

// {77CF513E-5D49-4789-9F30-D0822B335C0D}
inline constexpr IID IID_IPrintAsyncNotifyDataObject = {
    0x77CF513E, 0x5D49, 0x4789, {0x9F, 0x30, 0xD0, 0x82, 0x2B, 0x33, 0x5C, 0x0D}};
// {4A5031B1-1F3F-4DB0-A462-4530ED8B0451}
inline constexpr IID IID_IPrintAsyncNotifyChannel = {
    0x4A5031B1, 0x1F3F, 0x4DB0, {0xA4, 0x62, 0x45, 0x30, 0xED, 0x8B, 0x04, 0x51}};
// {7DEF34C1-9D92-4C99-B3B3-DB94A9D4191B}
inline constexpr IID IID_IPrintAsyncNotifyCallback = {
    0x7DEF34C1, 0x9D92, 0x4C99, {0xB3, 0xB3, 0xDB, 0x94, 0xA9, 0xD4, 0x19, 0x1B}};

struct IPrintAsyncNotifyDataObject : public IUnknown {
  // The data stays the object's; AcquireData adds a reference that ReleaseData drops.
  virtual HRESULT STDMETHODCALLTYPE AcquireData(BYTE** ppNotificationData, ULONG* pSize,
                                                PrintAsyncNotificationType** ppSchema) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReleaseData() = 0;

 protected:
  ~IPrintAsyncNotifyDataObject() = default;
};

struct IPrintAsyncNotifyChannel : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SendNotification(IPrintAsyncNotifyDataObject* pData) = 0;
  virtual HRESULT STDMETHODCALLTYPE CloseChannel(IPrintAsyncNotifyDataObject* pData) = 0;

 protected:
  ~IPrintAsyncNotifyChannel() = default;
};

struct IPrintAsyncNotifyCallback : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnEventNotify(IPrintAsyncNotifyChannel* pChannel,
                                                  IPrintAsyncNotifyDataObject* pData) = 0;
  virtual HRESULT STDMETHODCALLTYPE ChannelClosed(IPrintAsyncNotifyChannel* pChannel,
                                                  IPrintAsyncNotifyDataObject* pData) = 0;

 protected:
  ~IPrintAsyncNotifyCallback() = default;
};

// The router's entry point in "spoolss.dll", looked up by name at run time.
typedef HRESULT(WINAPI* PFN_RouterCreatePrintAsyncNotificationChannel)(
    LPCWSTR pName, PrintAsyncNotificationType* pNotificationType, PrintAsyncNotifyUserFilter eUserFilter,
    PrintAsyncNotifyConversationStyle eConversationStyle, IPrintAsyncNotifyCallback* pCallback,
    IPrintAsyncNotifyChannel** ppIAsynchNotification);
