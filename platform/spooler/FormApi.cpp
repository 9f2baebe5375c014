// Forms of the print server, reached through any printer or server handle.
#include "AccessPolicy.h"
#include "ApiResult.h"
#include "FormStore.h"
#include "PrinterHandles.h"
#include "RecordPacker.h"
#include "winspool.h"

using namespace spooler;

namespace {

// The level must be 1 or 2 and the pointer not null, which AddFormW checks first. A level 1 form,
// or a level 2 form with a null keyword, gets an empty keyword.
FormRecord FromInfo(DWORD level, const BYTE* form) {
  // FORM_INFO_2W begins with the fields of FORM_INFO_1W.
  const auto* info1 = reinterpret_cast<const FORM_INFO_1W*>(form);
  FormRecord record{TextOf(info1->pName), info1->Flags, info1->Size, info1->ImageableArea, {}};
  if (level == 2) {
    const auto* info2 = reinterpret_cast<const FORM_INFO_2W*>(form);
    record.name = TextOf(info2->pName);
    if (info2->pKeyword) record.keyword = info2->pKeyword;
  }
  return record;
}

// Serves both levels because the two structures name these fields alike; the fields only level 2
// has are filled by the caller.
template <typename Info>
void FillForm(const FormRecord& form, Info& info, RecordPacker& pack) {
  info.Flags = form.flags;
  info.pName = pack.String(form.name);
  info.Size = form.size;
  info.ImageableArea = form.imageableArea;
}

}  // namespace

extern "C" {

BOOL WINAPI EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return GuardedQuery([&]() -> BOOL {
    if (!PrinterHandles::Instance().Find(hPrinter)) return FALSE;
    if (!pcbNeeded || !pcReturned) return FailWith(ERROR_INVALID_PARAMETER);
    *pcReturned = 0;
    // One list serves both the packing and the count, so the number returned matches the records
    // written.
    const std::vector<FormRecord> forms = FormStore::All();
    // Stays as it is unless one of the two known levels replaces it, so any other level fails
    // without touching the buffer.
    DWORD status = ERROR_INVALID_LEVEL;
    if (Level == 1) {
      status =
          PackRecords<FORM_INFO_1W>(pForm, cbBuf, pcbNeeded, forms.size(),
                                    [&](size_t i, auto& info, RecordPacker& pack) { FillForm(forms[i], info, pack); });
    } else if (Level == 2) {
      status = PackRecords<FORM_INFO_2W>(
          pForm, cbBuf, pcbNeeded, forms.size(), [&](size_t i, auto& info, RecordPacker& pack) {
            FillForm(forms[i], info, pack);
            info.pKeyword = forms[i].keyword.empty() ? nullptr : pack.NarrowString(forms[i].keyword);
            // No text resource is offered for the display name: the library, resource id and
            // language stay empty, and the form's own name is shown instead.
            info.StringType = STRING_NONE;
            info.pMuiDll = nullptr;
            info.dwResourceId = 0;
            info.pDisplayName = pack.String(forms[i].name);
            info.wLangId = 0;
          });
    }
    // The count was set to zero above, so a buffer that is too small leaves the caller with the
    // needed size and no records.
    if (status != ERROR_SUCCESS) return FailWith(status);
    *pcReturned = static_cast<DWORD>(forms.size());
    return TRUE;
  });
}

BOOL WINAPI AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm) {
  return GuardedBool([&]() -> BOOL {
    if (!PrinterHandles::Instance().Find(hPrinter)) return FALSE;
    if (Level != 1 && Level != 2) return FailWith(ERROR_INVALID_LEVEL);
    if (!pForm) return FailWith(ERROR_INVALID_PARAMETER);
    // Any valid handle gets this far, whatever it was opened for; the right to change forms hangs
    // on the current user. The check comes before the caller's structure is read.
    if (AccessPolicy::CurrentUserIsRestricted()) return FailWith(ERROR_ACCESS_DENIED);
    return FromStatus(FormStore::Add(FromInfo(Level, pForm)));
  });
}

// Follows the same order as AddFormW: handle, argument, user, and only then the store, whose
// status becomes the last error on failure.
BOOL WINAPI DeleteFormW(HANDLE hPrinter, LPCWSTR pFormName) {
  return GuardedBool([&]() -> BOOL {
    if (!PrinterHandles::Instance().Find(hPrinter)) return FALSE;
    if (!pFormName) return FailWith(ERROR_INVALID_PARAMETER);
    if (AccessPolicy::CurrentUserIsRestricted()) return FailWith(ERROR_ACCESS_DENIED);
    return FromStatus(FormStore::Delete(pFormName));
  });
}

}  // extern "C"
