/*
 * Supplies the answers a ticket manager inherits for each slot it does not override. Each returns
 * 0 without looking at its arguments, so no callback is called and no list is changed. A caller
 * cannot tell this 0 from that of a manager which did the work.
 */
#include "common/tickets/CZoruTicketManager.h"

CZoruTicketManager::~CZoruTicketManager() = default;

DWORD CZoruTicketManager::SetTicket(LPCWSTR) { return 0; }
DWORD CZoruTicketManager::EnumContainer(LPCWSTR, ZoruEnumCallback, LONG_PTR) { return 0; }
DWORD CZoruTicketManager::EnumWindows(DWORD, ZoruEnumCallback, LONG_PTR, BOOL) { return 0; }
DWORD CZoruTicketManager::fillFeatureBasicInfo(CZoruConfigController*, std::list<DWORD>*, DWORD, DWORD*) { return 0; }
DWORD CZoruTicketManager::fillFeatureUIInfo(CZoruConfigController*, std::list<DWORD>*, DWORD) { return 0; }
DWORD CZoruTicketManager::fillFeaturePTPCInfo(CZoruConfigController*, std::list<DWORD>*, DWORD) { return 0; }
DWORD CZoruTicketManager::fillTreeViewFeatureInfo(CZoruConfigController*, std::list<DWORD>*, DWORD) { return 0; }
DWORD CZoruTicketManager::Reserved8() { return 0; }
DWORD CZoruTicketManager::EnumWidgets(DWORD, DWORD, ZoruEnumCallback, LONG_PTR) { return 0; }
DWORD CZoruTicketManager::Reserved10() { return 0; }
// The frame kind is not written, so a caller should set it before asking.
DWORD CZoruTicketManager::GetFrameTypefromContainerName(LPCWSTR, DWORD*) { return 0; }
DWORD CZoruTicketManager::Reserved12() { return 0; }
DWORD CZoruTicketManager::Reserved13() { return 0; }
