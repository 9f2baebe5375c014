/*
 * Brackets a scope with two log lines: the constructor writes the first and the destructor the
 * second, so early returns are traced too. The method text is kept by pointer and must outlive the
 * object.
 */
#include "uiplugin/entry/EntryTrace.h"

#include "common/diagnostics/ZLog.h"

namespace {

constexpr LONG kTraceFlags = LogLevel::Verbose | LogCategory::UndrvEntry;

}  // namespace

EntryTrace::EntryTrace(LPCWSTR method, LPCWSTR entering, DWORD argument) : m_method(method) {
  ZLogMessage(kTraceFlags, m_method, __LINE__, entering != nullptr ? entering : u"Entering", argument);
}

EntryTrace::~EntryTrace() { ZLogMessage(kTraceFlags, m_method, __LINE__, u"Exiting"); }
