// A critical section owned by a static object.
#include "common/diagnostics/CCSWrapper.h"

CCSWrapper::CCSWrapper() { InitializeCriticalSection(&m_cs); }

CCSWrapper::~CCSWrapper() { DeleteCriticalSection(&m_cs); }

void CCSWrapper::Enter() { EnterCriticalSection(&m_cs); }

void CCSWrapper::Leave() { LeaveCriticalSection(&m_cs); }
