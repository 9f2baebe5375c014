/*
 * Carries out the reads and changes that feature objects ask of the feature snapshot, which is
 * fetched from the host again for each request rather than kept. Reads mostly pass through
 * WithSnapShot, which settles what a missing snapshot answers; that answer differs by method and
 * is sometimes ZORU_SUCCESS. Changes that take a class id first pass through Admits, whose yes
 * also means that a snapshot exists. Escapes and alerts go to feature objects looked up by class
 * id, and an alert compares the current selection with the media held in m_hostIOWrapper.
 */
#include "uiplugin/worker/CZoruConfigWorker.h"

#include <algorithm>
#include <vector>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/LocalBlock.h"
#include "common/printer/CPrinterService.h"
#include "common/settings/SettingsValueCodes.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/OptionRecordRelease.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

constexpr WCHAR kNoSnapshot[] = u"The snapshot is not valid";
constexpr WCHAR kSnapshotNotRetrieved[] = u" The snapshot can not be retreived";
// Admits fills the two placeholders with the class id and then the feature id, so any text passed
// as its ownerFormat must take two numbers in that order.
constexpr WCHAR kNotOwner[] = u"Feature Class=%d is not the owner of target featureID=%d";

// A request to the snapshot; without one, the given line is logged (when there is one) and the
// given result answered.
template <typename Call>
DWORD WithSnapShot(IZoruSnapShot* snapshot, LPCWSTR method, LPCWSTR missingText, DWORD missingResult, Call&& call) {
  // Callers also pass a null snapshot on purpose when a required argument of theirs is null, so
  // one test and one log line cover both cases.
  if (snapshot == nullptr) {
    // __LINE__ is the line of this helper for every caller, so the method text is what tells the
    // log entries apart.
    if (missingText != nullptr) ZLogMessage(LogLevel::Error, method, __LINE__, missingText);
    return missingResult;
  }
  return call(snapshot);
}

}  // namespace

// m_hostIOWrapper is declared before m_pHost and so is initialised first, which is why the printer
// service is taken from the parameter and not from the member. The host is kept as a plain pointer
// that the worker does not own, so it must outlive the worker.
CZoruConfigWorker::CZoruConfigWorker(IZoruWorkerHost* host)
    : m_hostIOWrapper(host != nullptr ? host->GetPrinterService() : nullptr),
      m_pHost(host),
      m_pProductData(std::make_unique<CZoruProductDataTicketMgr>()) {}

CZoruConfigWorker::~CZoruConfigWorker() { m_pProductData.reset(); }

// Decides by ownership first, then by presence. Example: if feature 50 is recorded for class 20,
// class 20 is admitted and class 10 is refused under either guard. If the snapshot lacks feature
// 50, class 10 is refused under Strict and admitted under Lenient, while class 0 passes both
// because it counts as the owner of absent features. A true result implies a snapshot, which the
// callers rely on when they use GetSnapShot() right after without a test.
bool CZoruConfigWorker::Admits(Guard guard, DWORD classId, DWORD featureId, LPCWSTR method, LPCWSTR ownerFormat) {
  IZoruSnapShot* snapshot = GetSnapShot();
  DWORD isOwner = 0;
  if (snapshot == nullptr || IsOwnerOfFeature(classId, featureId, &isOwner) != ZORU_SUCCESS) {
    // Under Lenient this refusal is not logged: without a snapshot those callers answer
    // ZORU_SUCCESS, treating the change as nothing to do.
    if (guard == Guard::Strict) ZLogMessage(LogLevel::Error, method, __LINE__, ownerFormat, classId, featureId);
    return false;
  }
  if (isOwner != 0) return true;
  const bool held = snapshot->IsFeaturePresent(featureId) != 0;
  // Lenient lets a change of an absent feature through to the snapshot, whose own status then
  // becomes the caller's answer.
  if (guard == Guard::Lenient && !held) return true;
  ZLogMessage(LogLevel::Error, method, __LINE__, ownerFormat, classId, featureId);
  return false;
}

// The return value only says whether the question could be asked; the answer is in *isOwner. A
// present feature belongs to the class the host recorded for it, and an absent one to class 0.
DWORD CZoruConfigWorker::IsOwnerOfFeature(DWORD classId, DWORD featureId, DWORD* isOwner) {
  IZoruSnapShot* snapshot = GetSnapShot();
  if (snapshot == nullptr || isOwner == nullptr) return ZORU_FAILURE;
  if (snapshot->IsFeaturePresent(featureId)) {
    // When the host cannot name the class, the answer is 0 for every class id, class 0 included,
    // so an unreadable record never grants ownership.
    DWORD recorded = 0;
    *isOwner = m_pHost->GetClassID(featureId, &recorded) == ZORU_SUCCESS && recorded == classId ? 1 : 0;
  } else {
    *isOwner = classId == 0 ? 1 : 0;
  }
  return ZORU_SUCCESS;
}

// *printer is written only on success. A missing service is logged apart from a null handle,
// though both answer ZORU_FAILURE.
DWORD CZoruConfigWorker::GetPrinterHandle(HANDLE* printer) {
  CPrinterService* service = GetPrinterService();
  if (service == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigWorker::GetPrinterHandle", __LINE__,
                u"PrinterService is not set,Can not procced for the Operation requested");
    return ZORU_FAILURE;
  }
  if (printer == nullptr || service->PrinterHandle() == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigWorker::GetPrinterHandle", __LINE__, u"The Printer Handle is NULL");
    return ZORU_FAILURE;
  }
  *printer = service->PrinterHandle();
  return ZORU_SUCCESS;
}

// Shared by GetPrinterName and GetDriverName. With a null *buffer the block made here is handed
// over whether or not the read succeeded, so the caller has to free it after ZORU_FAILURE too. A
// buffer supplied by the caller is taken to hold ZORU_TEXT_CHARS characters, the size passed on to
// the name read.
DWORD CZoruConfigWorker::CopyPrinterText(LPWSTR* buffer, LPCWSTR method, bool driverName) {
  if (buffer == nullptr) return ZORU_FAILURE;
  // A block allocated here goes to the caller only once the read has come back: the read can
  // throw when memory runs out, and the caller then never learns of the block.
  LocalBlock allocated;
  LPWSTR text = *buffer;
  if (text == nullptr) {
    // LPTR zeroes the block, so if the read writes nothing the caller still receives an empty,
    // terminated string.
    allocated.reset(LocalAlloc(LPTR, ZORU_TEXT_CHARS * sizeof(WCHAR)));
    if (!allocated) ThrowVOZException(method, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
    text = BlockAs<WCHAR>(allocated);
  }
  CPrinterService* service = GetPrinterService();
  const BOOL read = service != nullptr &&
                    (driverName ? service->GetDriverName(text) : service->GetPrinterName(text, ZORU_TEXT_CHARS));
  // release() gives up ownership without freeing; otherwise LocalBlock would free the text on
  // return and leave *buffer dangling.
  if (allocated) *buffer = static_cast<LPWSTR>(allocated.release());
  return read ? ZORU_SUCCESS : ZORU_FAILURE;
}

DWORD CZoruConfigWorker::GetPrinterName(LPWSTR* buffer) {
  return CopyPrinterText(buffer, u"CZoruConfigWorker::GetPrinterName", false);
}

DWORD CZoruConfigWorker::GetDriverName(LPWSTR* buffer) {
  return CopyPrinterText(buffer, u"CZoruConfigWorker::GetDriverName", true);
}

DWORD CZoruConfigWorker::GetAssociatedCurrentControlState(DWORD featureId) {
  return WithSnapShot(GetSnapShot(), u"CZoruConfigWorker::GetAssociatedCurrentControlState", kNoSnapshot, 0,
                      [&](IZoruSnapShot* snapshot) { return snapshot->GetAssociatedCurrentControlState(featureId); });
}

// Both early exits answer 1, as if the conditions were met, so a caller that must tell "met" from
// "could not ask" has to look at the last error.
DWORD CZoruConfigWorker::GetRawModeSettings(DWORD mode) {
  constexpr WCHAR kMethod[] = u"CZoruConfigWorker::GetRawModeSettings";
  constexpr DWORD kConditionsHeld = 1;
  if (m_pHost == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u" The config controller is not yet set");
    return kConditionsHeld;
  }
  // The conditions are the model's own rule, not a slot of the snapshot's shared interface.
  auto* snapshot = dynamic_cast<CZoruSnapShot*>(GetSnapShot());
  // The cast yields null both when there is no snapshot and when the snapshot is another
  // implementation of the interface, so this one test covers the two.
  if (snapshot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kSnapshotNotRetrieved);
    return kConditionsHeld;
  }
  return snapshot->CheckApplicationConditions(mode);
}

// A feature the snapshot lacks keeps class id 0 and so resolves to the object of class 0. A
// feature that is present but whose class cannot be read gives null instead, so its escapes do not
// stray to class 0.
IZoruFeature* CZoruConfigWorker::OwnerObject(DWORD featureId) {
  IZoruSnapShot* snapshot = GetSnapShot();
  if (snapshot == nullptr) return nullptr;
  DWORD classId = 0;
  if (snapshot->IsFeaturePresent(featureId) && m_pHost->GetClassID(featureId, &classId) != ZORU_SUCCESS) {
    return nullptr;
  }
  IZoruFeature* feature = nullptr;
  // An unknown class leaves the object null, which the caller looks at.
  static_cast<void>(m_pHost->GetFeatureClass(classId, &feature));
  return feature;
}

// The target id only selects the object; what that object receives is the requesting feature's id,
// along with the escape and its two untouched buffers.
DWORD CZoruConfigWorker::FeatureEscape(DWORD requestingFeatureId, DWORD targetFeatureId, DWORD escapeId, void* in,
                                       void* out) {
  IZoruFeature* target = OwnerObject(targetFeatureId);
  if (target == nullptr) return ZORU_FAILURE;
  return target->FeatureEscape(requestingFeatureId, escapeId, in, out);
}

// Without a snapshot this answers ZORU_SUCCESS and leaves *optionId as it was, so the caller
// should set a starting value. Any other status of the snapshot is narrowed to ZORU_FAILURE.
DWORD CZoruConfigWorker::GetDefaultOption(DWORD featureId, DWORD* optionId) {
  IZoruSnapShot* snapshot = GetSnapShot();
  if (snapshot == nullptr) return ZORU_SUCCESS;
  return snapshot->GetDefaultOption(featureId, optionId) == ZORU_SUCCESS ? ZORU_SUCCESS : ZORU_FAILURE;
}

DWORD CZoruConfigWorker::GetOptionCategoryForOptionID(DWORD featureId, DWORD optionId, DWORD* category) {
  return WithSnapShot(
      GetSnapShot(), u"CZoruConfigWorker::GetOptionCategoryForOptionID", kNoSnapshot, ZORU_FAILURE,
      [&](IZoruSnapShot* snapshot) { return snapshot->GetOptionCategoryForOptionID(featureId, optionId, category); });
}

// A null record is turned into a missing snapshot, so it is logged and answered with ZORU_SUCCESS.
// Success therefore does not prove that the record was filled.
DWORD CZoruConfigWorker::GetOptionInfo(DWORD featureId, DWORD optionId, _ZORU_OPTION* record) {
  return WithSnapShot(record != nullptr ? GetSnapShot() : nullptr, u"CZoruConfigWorker::GetOptionInfo",
                      u"The SnapShot is not valid or pstOptionInfo is NULL", ZORU_SUCCESS,
                      [&](IZoruSnapShot* snapshot) { return snapshot->GetOptionInfo(featureId, optionId, record); });
}

DWORD CZoruConfigWorker::GetOptionInfo(DWORD position, DWORD featureId, DWORD* optionId, LPWSTR name, DWORD* bitmapId,
                                       DWORD* iconId, DWORD* optionState) {
  return WithSnapShot(GetSnapShot(), u"CZoruConfigWorker::GetOptionInfo", u"The SnapShot is not valid", ZORU_SUCCESS,
                      [&](IZoruSnapShot* snapshot) {
                        return snapshot->GetOptionInfo(position, featureId, optionId, name, bitmapId, iconId,
                                                       optionState);
                      });
}

DWORD CZoruConfigWorker::GetOptionIDForString(DWORD featureId, LPCWSTR name, DWORD* optionId) {
  return WithSnapShot(
      name != nullptr ? GetSnapShot() : nullptr, u"CZoruConfigWorker::GetOptionIDForString",
      u"The SnapShot is not valid or pwchOptionStr is NULL", ZORU_SUCCESS,
      [&](IZoruSnapShot* snapshot) { return snapshot->GetOptionIDForOptionName(featureId, name, optionId); });
}

DWORD CZoruConfigWorker::GetOptionCount(DWORD featureId) {
  IZoruSnapShot* snapshot = GetSnapShot();
  return snapshot != nullptr ? snapshot->GetOptionCount(featureId) : 0;
}

DWORD CZoruConfigWorker::GetFeatureInfo(const DWORD* featureId, _FEATURE_INFO** info) {
  return WithSnapShot(info != nullptr ? GetSnapShot() : nullptr, u"CZoruConfigWorker::GetFeatureInfo",
                      u"The SnapShot is not valid or ppFeatureInfo is NULL", ZORU_SUCCESS,
                      [&](IZoruSnapShot* snapshot) { return snapshot->GetFeatureInfo(featureId, info); });
}

// ZORU_SUCCESS is also the answer without a snapshot, and the outputs then stay untouched. The
// alert code below depends on this by setting its variables to 0 before the call.
DWORD CZoruConfigWorker::GetCurrentSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) {
  return WithSnapShot(
      GetSnapShot(), u"CZoruConfigWorker::GetCurrentSelectedOption", kNoSnapshot, ZORU_SUCCESS,
      [&](IZoruSnapShot* snapshot) { return snapshot->GetCurrentSelectedOption(featureId, optionId, userValue); });
}

// A missing snapshot is reported by the status alone, with no log line, unlike in most of the
// neighbouring reads.
DWORD CZoruConfigWorker::IsSupportOption(DWORD featureId, DWORD optionId, DWORD* flag) {
  return WithSnapShot(GetSnapShot(), nullptr, nullptr, ZORU_FAILURE,
                      [&](IZoruSnapShot* snapshot) { return snapshot->IsSupportOption(featureId, optionId, flag); });
}

DWORD CZoruConfigWorker::GetPreviousSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) {
  return WithSnapShot(GetSnapShot(), nullptr, nullptr, ZORU_FAILURE, [&](IZoruSnapShot* snapshot) {
    return snapshot->GetPreviousSelectedOption(featureId, optionId, userValue);
  });
}

DWORD CZoruConfigWorker::IsOptionValidForFeature(DWORD featureId, DWORD optionId, DWORD* flag) {
  return WithSnapShot(
      GetSnapShot(), u"CZoruConfigWorker::IsOptionValidForFeature", kSnapshotNotRetrieved, ZORU_FAILURE,
      [&](IZoruSnapShot* snapshot) { return snapshot->IsOptionValidForFeature(featureId, optionId, flag); });
}

// Searches the list the model gives for this feature. A missing snapshot, or one that is not a
// CZoruSnapShot, answers false, so false can also mean that nobody could be asked.
bool CZoruConfigWorker::IsOptionTakenByConstraints(DWORD featureId, DWORD optionId) {
  // What the constraints took is the model's own bookkeeping, not a slot of the snapshot's shared
  // interface.
  auto* snapshot = dynamic_cast<CZoruSnapShot*>(GetSnapShot());
  if (snapshot == nullptr) return false;
  const std::vector<CZoruConstraintActions::TakenOption> taken = snapshot->OptionsTakenByConstraints(featureId);
  return std::any_of(taken.begin(), taken.end(), [optionId](const CZoruConstraintActions::TakenOption& option) {
    return option.optionId == optionId;
  });
}

DWORD CZoruConfigWorker::IsFeaturePresent(DWORD featureId) {
  return WithSnapShot(GetSnapShot(), u"CZoruConfigWorker::IsFeaturePresent", kSnapshotNotRetrieved, 0,
                      [&](IZoruSnapShot* snapshot) { return snapshot->IsFeaturePresent(featureId); });
}

DWORD CZoruConfigWorker::IsOptionPresentInFeature(DWORD featureId, DWORD optionId, DWORD* flag) {
  return WithSnapShot(
      GetSnapShot(), u"CZoruConfigWorker::IsOptionPresentInFeature", kSnapshotNotRetrieved, ZORU_FAILURE,
      [&](IZoruSnapShot* snapshot) { return snapshot->IsOptionPresentInFeature(featureId, optionId, flag); });
}

DWORD CZoruConfigWorker::GetOptionNameFromOptionID(DWORD featureId, DWORD optionId, LPWSTR name) {
  return WithSnapShot(GetSnapShot(), nullptr, nullptr, ZORU_FAILURE, [&](IZoruSnapShot* snapshot) {
    return snapshot->GetOptionNameFromOptionID(featureId, optionId, name);
  });
}

// An absent feature is a failure here, whereas IsOwnerOfFeature counts it as belonging to class 0.
DWORD CZoruConfigWorker::GetClassIDForFeature(DWORD featureId, DWORD* classId) {
  IZoruSnapShot* snapshot = GetSnapShot();
  if (snapshot == nullptr || classId == nullptr || !snapshot->IsFeaturePresent(featureId)) return ZORU_FAILURE;
  return m_pHost->GetClassID(featureId, classId);
}

namespace {

// Visits the feature's options from the last position to the first, numbered 0 upwards, with the
// read of each position; the visitor's result of the last position is the walk's.
template <typename Visit>
DWORD WalkOptionsLastFirst(IZoruSnapShot* snapshot, DWORD featureId, Visit&& visit) {
  if (snapshot == nullptr) return ZORU_SUCCESS;
  // The count is read once, before the first visit, so the positions asked for do not follow
  // options that a visitor adds or removes during the walk.
  const DWORD count = snapshot->GetOptionCount(featureId);
  DWORD result = ZORU_SUCCESS;
  for (DWORD index = 0; index < count; ++index) {
    // With a count of 3, indexes 0, 1 and 2 read positions 2, 1 and 0.
    const DWORD position = count - 1 - index;
    DWORD optionId = 0;
    WCHAR name[ZORU_TEXT_CHARS] = {};
    const DWORD read = snapshot->GetOptionInfo(position, featureId, &optionId, name, nullptr, nullptr, nullptr);
    // No result ends the walk early: a failure at one position is replaced by the result of the
    // next. The visitor gets the previous result so that it can hand it back for a position it
    // wants to leave out of the outcome.
    result = visit(index, position, optionId, name, read, result);
  }
  return result;
}

}  // namespace

// Only the result for position 0, the last one visited, reaches the caller. A feature without
// options, or a missing snapshot, gives ZORU_SUCCESS without a callback.
DWORD CZoruConfigWorker::EnumOptionsofFeature(DWORD featureId, OptionDetailsCallback callback, void* context) {
  return WalkOptionsLastFirst(GetSnapShot(), featureId,
                              [&](DWORD index, DWORD position, DWORD optionId, LPCWSTR name, DWORD read, DWORD) {
                                if (read == ZORU_SUCCESS && callback != nullptr) {
                                  return callback(index, optionId, name, context);
                                }
                                ZLogMessage(LogLevel::Warning, u"CZoruConfigWorker::EnumOptionsofFeature", __LINE__,
                                            u"optiondetails CallBack not defined or GetOptionInfo Failed for "
                                            u"position(%d) of Feature(%d)",
                                            position, featureId);
                                // With a null callback and a good read this returns ZORU_SUCCESS,
                                // so a missing callback shows only as one warning per option.
                                return read;
                              });
}

// Each option is read twice: the walk's read by position finds the option id, and a second read by
// id fills a newly allocated record for the callback.
DWORD CZoruConfigWorker::EnumOptionInfoOfFeature(DWORD featureId, OptionInfoCallback callback, void* context) {
  IZoruSnapShot* snapshot = GetSnapShot();
  return WalkOptionsLastFirst(
      snapshot, featureId, [&](DWORD, DWORD position, DWORD optionId, LPCWSTR, DWORD read, DWORD last) {
        if (read != ZORU_SUCCESS || callback == nullptr) {
          ZLogMessage(LogLevel::Warning, u"CZoruConfigWorker::EnumOptionInfoOfFeature", __LINE__,
                      u"optioninfodetails CallBack not defined or GetOptionInfo Failed for position(%d) of Feature(%d)",
                      position, featureId);
          return read;
        }
        auto record = AllocateLocalRecord<_ZORU_OPTION>(u"CZoruConfigWorker::EnumOptionInfoOfFeature", __LINE__);
        // A failed second read skips the option without a log line and keeps the previous
        // position's result; the unused record is freed as it goes out of scope.
        if (snapshot->GetOptionInfo(featureId, optionId, record.get()) != ZORU_SUCCESS) return last;
        // The copy shares the stored option's custom data: a refused copy goes without it.
        const DWORD result = callback(optionId, record.get(), context);
        // Any result but ZORU_FAILURE means the callback has taken the record, so it must be let
        // go here or it would be freed twice.
        if (result != ZORU_FAILURE) record.release();
        return result;
      });
}

// The null test has to come first, because Admits is given *featureId. optionId is passed on to
// the snapshot untested.
DWORD CZoruConfigWorker::RemoveOption(DWORD classId, const DWORD* featureId, const DWORD* optionId) {
  if (featureId == nullptr ||
      !Admits(Guard::Strict, classId, *featureId, u"CZoruConfigWorker::RemoveOption", kNotOwner)) {
    return ZORU_FAILURE;
  }
  return GetSnapShot()->RemoveOption(featureId, optionId);
}

// The caller's class id is ignored and CustomPaperSizeClass is checked in its place. Only a
// present feature recorded for class 4233 passes: an absent one belongs to class 0 and is refused.
DWORD CZoruConfigWorker::RemoveTreeViewOption(DWORD, const DWORD* featureId, const DWORD* optionId) {
  if (featureId == nullptr ||
      !Admits(Guard::Strict, CustomPaperSizeClass, *featureId, u"CZoruConfigWorker::RemoveTreeViewOption", kNotOwner)) {
    return ZORU_FAILURE;
  }
  return GetSnapShot()->RemoveTreeViewOption(featureId, optionId);
}

// The record is given up by the caller at the call, whatever the outcome. Both refusals therefore
// release it here, and an admitted one goes on to the snapshot; the caller must not free or reuse
// it after a failure.
DWORD CZoruConfigWorker::AddOption(DWORD classId, DWORD featureId, DWORD optionId, _ZORU_OPTION* record, DWORD atEnd) {
  IZoruSnapShot* snapshot = GetSnapShot();
  if (snapshot == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigWorker::AddOption", __LINE__, u"m_pConfig->GetSnapShot() failed");
    ReleaseOptionRecord(nullptr, optionId, record);
    return ZORU_FAILURE;
  }
  if (!Admits(Guard::Strict, classId, featureId, u"CZoruConfigWorker::AddOption", kNotOwner)) {
    // The feature's information is fetched so that the release can take it into account. The read
    // can fail, for instance for a feature the snapshot lacks, and the null starting value covers
    // that.
    _FEATURE_INFO* stored = nullptr;
    // Unread, the record stays null and the option's record is freed alone.
    static_cast<void>(snapshot->GetFeatureInfo(&featureId, &stored));
    ReleaseOptionRecord(stored, optionId, record);
    return ZORU_FAILURE;
  }
  return snapshot->AddOption(featureId, optionId, record, atEnd);
}

// The guard is Lenient, so an absent feature reaches the snapshot.
DWORD CZoruConfigWorker::SetOptionInfo(DWORD classId, DWORD featureId, DWORD optionId, const _ZORU_OPTION* record) {
  if (!Admits(Guard::Lenient, classId, featureId, u"CZoruConfigWorker::SetOptionInfo", kNotOwner)) {
    // Admits answers false both for a missing snapshot and for a foreign owner, so the snapshot is
    // asked for again to tell them apart: the first is ZORU_SUCCESS, the second ZORU_FAILURE.
    return GetSnapShot() == nullptr ? ZORU_SUCCESS : ZORU_FAILURE;
  }
  return GetSnapShot()->SetOptionInfo(featureId, optionId, record);
}

// Unlike the changes under the Strict guard, this one answers ZORU_SUCCESS without a snapshot, so
// success alone does not prove that the selection changed. A null featureId is a failure in either
// case.
DWORD CZoruConfigWorker::SetCurrentSelectedOption(DWORD classId, const DWORD* featureId, const DWORD* optionId,
                                                  DWORD kind, DWORD userSelected, DWORD resetUser, DWORD allowReentry) {
  if (featureId == nullptr) return ZORU_FAILURE;
  if (!Admits(Guard::Lenient, classId, *featureId, u"CZoruConfigWorker::SetCurrentSelectedOption", kNotOwner)) {
    return GetSnapShot() == nullptr ? ZORU_SUCCESS : ZORU_FAILURE;
  }
  // The argument before allowReentry is fixed at 1 and is not open to the caller.
  return GetSnapShot()->SetCurrentSelectedOption(featureId, optionId, kind, userSelected, resetUser, 1, allowReentry);
}

// Uses the Strict guard, so a missing snapshot or an absent feature is a failure here, where
// SetCurrentSelectedOption would let it pass. The option state and the flags are fixed, leaving
// the caller to choose only the feature and the option.
DWORD CZoruConfigWorker::SetCurrentSelectedOptionWithoutConstraints(DWORD classId, const DWORD* featureId,
                                                                    const DWORD* optionId) {
  if (featureId == nullptr || !Admits(Guard::Strict, classId, *featureId,
                                      u"CZoruConfigWorker::SetCurrentSelectedOptionWithoutConstraints", kNotOwner)) {
    return ZORU_FAILURE;
  }
  return GetSnapShot()->SetCurrentSelectedOptionWithoutConstraints(featureId, optionId, OptionState::Enabled, 0, 0, 1,
                                                                   0);
}

DWORD CZoruConfigWorker::SetAssociatedControlState(DWORD classId, DWORD featureId, DWORD state) {
  if (!Admits(Guard::Lenient, classId, featureId, u"CZoruConfigWorker::SetAssociatedControlState", kNotOwner)) {
    return GetSnapShot() == nullptr ? ZORU_SUCCESS : ZORU_FAILURE;
  }
  return GetSnapShot()->SetAssociatedControlState(featureId, state);
}

// Strict, in contrast to SetAssociatedControlState: a class other than 0 cannot set the state of a
// feature the snapshot lacks.
DWORD CZoruConfigWorker::SetFeatureState(DWORD classId, DWORD featureId, DWORD state) {
  if (!Admits(Guard::Strict, classId, featureId, u"CZoruConfigWorker::SetFeatureState", kNotOwner)) {
    return ZORU_FAILURE;
  }
  return GetSnapShot()->SetFeatureState(featureId, state);
}

DWORD CZoruConfigWorker::SetOptionState(DWORD classId, DWORD featureId, DWORD optionId, DWORD state) {
  if (!Admits(Guard::Strict, classId, featureId, u"CZoruConfigWorker::SetOptionState", kNotOwner)) {
    return ZORU_FAILURE;
  }
  return GetSnapShot()->SetOptionState(featureId, optionId, state, 0);
}

DWORD CZoruConfigWorker::AddInfoToFeature(DWORD classId, DWORD featureId, DWORD optionId,
                                          _TREEVIEW_FEATURE_INFO* treeViewInfo) {
  if (!Admits(Guard::Strict, classId, featureId, u"CZoruConfigWorker::AddInfoToFeature",
              u"Feature Class=%d is not the owner of target FeatureID=%d")) {
    return ZORU_FAILURE;
  }
  return GetSnapShot()->AddInfoToFeature(featureId, optionId, treeViewInfo);
}

DWORD CZoruConfigWorker::RemoveOptions(DWORD featureId) {
  return WithSnapShot(GetSnapShot(), nullptr, nullptr, ZORU_FAILURE,
                      [&](IZoruSnapShot* snapshot) { return snapshot->RemoveOptions(featureId); });
}

namespace {

// The member pointer chooses which limit is written, so the upper and lower setters share the same
// checks. The new value is not compared with the opposite limit.
DWORD SetLimit(IZoruSnapShot* snapshot, DWORD featureId, const LONG* value, LONG _FEATURE_BASIC_INFO::*limit) {
  _FEATURE_INFO* info = nullptr;
  // The order matters: the snapshot is tested before it is used, and info is looked at only after
  // GetFeatureInfo has succeeded. pBasicInfo is tested as well, since the write goes through it.
  if (snapshot == nullptr || value == nullptr || !snapshot->IsFeaturePresent(featureId) ||
      snapshot->GetFeatureInfo(&featureId, &info) != ZORU_SUCCESS || info == nullptr || info->pBasicInfo == nullptr) {
    return ZORU_FAILURE;
  }
  info->pBasicInfo->*limit = *value;
  return ZORU_SUCCESS;
}

}  // namespace

DWORD CZoruConfigWorker::SetFeatureUpperLimit(DWORD featureId, const LONG* value) {
  return SetLimit(GetSnapShot(), featureId, value, &_FEATURE_BASIC_INFO::lUpperLimit);
}

DWORD CZoruConfigWorker::SetFeatureLowerLimit(DWORD featureId, const LONG* value) {
  return SetLimit(GetSnapShot(), featureId, value, &_FEATURE_BASIC_INFO::lLowerLimit);
}

// Reads only what the wrapper already holds and does not start it: until InitBidi has run with
// success, for example through an alert update, the answer is ZORU_FAILURE.
DWORD CZoruConfigWorker::GetHostMediaInfo(DWORD index, _TMediaInfo* media) {
  const auto& medias = m_hostIOWrapper.Medias();
  // The index must lie below both the reported count and the size of the list; the second test is
  // what keeps medias[index] within bounds.
  if (media == nullptr || !m_hostIOWrapper.IsBidiInitialized() || index >= m_hostIOWrapper.MediaCount() ||
      index >= medias.size()) {
    return ZORU_FAILURE;
  }
  CopyMediaInfo(media, &medias[index]);
  return ZORU_SUCCESS;
}

// Works out an alert state from a test that says whether a medium suits the selection. AlertMatch
// is also the answer when the media are not up to date or none is found for the source, so a
// mismatch is reported only on actual media data. Its two callers follow in this file, which is
// why the template can be defined here and not in the header.
template <typename Fits>
int CZoruConfigWorker::InputAlert(Fits&& fits) {
  m_hostIOWrapper.InitBidi();
  if (!m_hostIOWrapper.IsUpdated()) return AlertMatch;
  DWORD source = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(GetCurrentSelectedOption(TARNU_FEATURE_PAPER_SOURCE, &source, nullptr));
  _TMediaInfo media{};
  if (m_hostIOWrapper.GetMediaForInputSource(static_cast<LONG>(source), &media) != ZORU_SUCCESS) return AlertMatch;
  // A specific source is judged by its own medium alone. For media type 9 with medium 7 in that
  // source, the result is AlertMismatch even if another input holds medium 9; under
  // kSourceAutomatic that other input would give AlertMatch if loaded and available.
  if (source != kSourceAutomatic) return fits(media) ? AlertMatch : AlertMismatch;
  // Any loaded roll: one loaded and present input that fits is enough.
  for (const _TMediaInfo& entry : m_hostIOWrapper.Medias()) {
    if (entry.dwLoaded != 0 && entry.dwAvailable != 0 && fits(entry)) return AlertMatch;
  }
  return AlertMismatch;
}

int CZoruConfigWorker::SourceAlert() {
  return InputAlert([](const _TMediaInfo& media) { return media.dwLoaded != 0; });
}

// Selects the media type first and leaves the choice of input to InputAlert. If the selection
// cannot be read, the comparison goes on with media type 0.
int CZoruConfigWorker::MediaTypeAlert() {
  DWORD mediaType = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(GetCurrentSelectedOption(TARNU_FEATURE_MEDIATYPE, &mediaType, nullptr));
  // Media type 1 matches whatever is loaded, so the printer is not asked at all.
  if (mediaType == 1) return AlertMatch;
  return InputAlert([&](const _TMediaInfo& media) { return media.lMediaId == static_cast<LONG>(mediaType); });
}

IZoruFeature* CZoruConfigWorker::FeatureClassObject(DWORD classId) {
  IZoruFeature* object = nullptr;
  // An unknown class leaves the object null, which the caller looks at.
  static_cast<void>(m_pHost->GetFeatureClass(classId, &object));
  return object;
}

// Without an alerts object nothing is delivered and the status of the lookup is returned. Any
// escape id other than the media-type one is sent as the paper-source alert.
DWORD CZoruConfigWorker::SendAlert(DWORD escapeId, int alert) {
  IZoruFeature* alerts = nullptr;
  const DWORD lookup = m_pHost->GetFeatureClass(AlertsClass, &alerts);
  if (alerts == nullptr) return lookup;
  // Deliver takes the escape as a template argument, which must be a constant, so the run-time id
  // is turned into a branch. The object receives the address of a local parameter, valid only
  // during the call.
  return escapeId == escape::ESCAPE_MEDIA_TYPE_ALERT
             ? escape::Deliver<escape::ESCAPE_MEDIA_TYPE_ALERT>(alerts, 0, &alert, nullptr)
             : escape::Deliver<escape::ESCAPE_PAPER_SOURCE_ALERT>(alerts, 0, &alert, nullptr);
}

// The state is computed before the alerts object is looked up, so the printer's media information
// is refreshed even when there is no object to tell.
DWORD CZoruConfigWorker::UpdatePaperSourceAlert() {
  return SendAlert(escape::ESCAPE_PAPER_SOURCE_ALERT, SourceAlert());
}

// The alert is a hint: a failure leaves it as it was.
void CZoruConfigWorker::UpdateMediaTypeAlert() {
  static_cast<void>(SendAlert(escape::ESCAPE_MEDIA_TYPE_ALERT, MediaTypeAlert()));
}
