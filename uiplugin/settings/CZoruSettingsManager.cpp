/*
 * Moves print settings between the typed store this class inherits and two other holders, the
 * feature snapshot and the private devmode block. Feature options sit under consecutive Dword
 * keys, offset by the first feature id that FeatureRange reads; import, export and StoredOption
 * share that arithmetic. Init must come first, since it creates the importers and the exporter,
 * which are then attached to this store and to their source or target before any key is refreshed.
 * The transfers run inside CaughtAs with false as the answer to an exception, and a failed
 * transfer does not roll back what it has already written.
 */
#include "uiplugin/settings/CZoruSettingsManager.h"

#include <algorithm>
#include <string>

#include "common/data/FailedReadWatch.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "common/strings/WholeCharacters.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// Public values in the order of Dword keys 301 to 309; 16-bit fields read as signed. A field whose
// dmFields bit is clear holds nothing an application chose (the driver's sheets leave fields they
// do not show unset): it reads as -1, which never counts as a change.
void PublicValues(const DEVMODEW& devmode, LONG values[9]) {
  const auto field = [&devmode](DWORD bit, LONG value) { return (devmode.dmFields & bit) != 0 ? value : -1; };
  values[0] = field(DM_ORIENTATION, devmode.dmOrientation);
  values[1] = field(DM_MEDIATYPE, static_cast<LONG>(devmode.dmMediaType));
  values[2] = field(DM_DEFAULTSOURCE, devmode.dmDefaultSource);
  values[3] = field(DM_PRINTQUALITY, devmode.dmPrintQuality);
  values[4] = field(DM_PAPERSIZE, devmode.dmPaperSize);
  values[5] = field(DM_ICMINTENT, static_cast<LONG>(devmode.dmICMIntent));
  values[6] = field(DM_ICMMETHOD, static_cast<LONG>(devmode.dmICMMethod));
  // The mirror counts collate options from 1, so dmCollate 0 is compared as 1 and any other value
  // as 2.
  values[7] = field(DM_COLLATE, devmode.dmCollate != 0 ? 2 : 1);
  values[8] = field(DM_COPIES, devmode.dmCopies);
}

// Pairs that never count as an application's change: a user media type, a user paper size and the
// platform's automatic source against the driver's own value for them.
bool IsIgnoredDifference(DWORD key, LONG publicValue, DWORD stored) {
  // For the media type either side is enough: a public 257 or a stored 515. Paper size and source
  // look at the public value alone, so a paper size of 256 is ignored whatever the store holds.
  return (key == 302 && (publicValue == 257 || stored == 515)) || (key == 305 && publicValue == 256) ||
         (key == 303 && publicValue == 15);
}

// A user-input feature's value kept within the feature's range; others pass unchanged.
DWORD ClampUserInput(IZoruSnapShot* snapshot, DWORD featureId, DWORD value) {
  // The query takes the id by address, so it gets a copy and featureId stays intact for the range
  // calls below.
  DWORD id = featureId;
  if (snapshot->IsFeatureUserInput(&id) == 0) return value;
  LONG low = 0;
  LONG high = 0;
  // Without a usable range the value passes unchanged. That covers a bound that cannot be read,
  // both bounds 0, and high below low, for which std::clamp would be undefined.
  if (snapshot->GetFeatureRangeMin(featureId, &low) != ZORU_SUCCESS ||
      snapshot->GetFeatureRangeMax(featureId, &high) != ZORU_SUCCESS || high < low || (low == 0 && high == 0)) {
    return value;
  }
  // The comparison is signed: with a range of 1 to 999, 50000 becomes 999, while 0xFFFFFFFF reads
  // as -1 and becomes 1.
  return static_cast<DWORD>(std::clamp(static_cast<LONG>(value), low, high));
}

}  // namespace

CZoruSettingsManager::CZoruSettingsManager() = default;

CZoruSettingsManager::~CZoruSettingsManager() { Delete(); }

bool CZoruSettingsManager::Init(HANDLE hPrinter) {
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) {
    ZLogMessage(LogLevel::Error, u"CZoruSettingsManager::Init", __LINE__, u"hPrinter Invalid");
    return false;
  }
  return CaughtAs(u"CZoruSettingsManager::Init", __LINE__, LogLevel::Exception, u"General Exception caught", false,
                  [&]() -> bool {
                    // Delete clears the handle as well, so it has to run before the new one is
                    // stored. It also makes a second Init start from nothing instead of mixing two
                    // printers' settings.
                    Delete();
                    m_hPrinter = hPrinter;
                    m_pZoruSnapshotSettingsImporter = std::make_unique<CZoruSnapshotSettingsImporter>();
                    m_pPrivateDevmodeImporter = std::make_unique<CZoruPrivateDevmodeSettingsImporter>();
                    m_pPrivateDevmodeExporter = std::make_unique<CZoruPrivateDevmodeSettingsExporter>();
                    // The base call sets up the store itself; the helpers created above are not
                    // attached to it here but at the start of each transfer.
                    if (!CTarnuSettingsManager::Init(this, nullptr, nullptr)) {
                      ZLogMessage(LogLevel::Error, u"CZoruSettingsManager::Init", __LINE__, u"Init Failed");
                      return false;
                    }
                    return true;
                  });
}

// Returns the object to its state before Init. The null helpers and the null handle are what the
// transfers test to refuse work, so they must be cleared together with the store.
void CZoruSettingsManager::Delete() {
  CTarnuSettingsManager::Delete();
  m_pZoruSnapshotSettingsImporter.reset();
  m_pPrivateDevmodeExporter.reset();
  m_pPrivateDevmodeImporter.reset();
  m_hPrinter = nullptr;
}

// The option selected for 5998 or 5999 is itself a feature id. Each end falls back to its own
// constant when the snapshot has no selection for it. With first above last the key loops run zero
// times and StoredOption finds nothing. The pointers must not be null.
void CZoruSettingsManager::FeatureRange(IZoruSnapShot* pSnapshot, DWORD* first, DWORD* last) {
  DWORD userValue = 0;
  if (pSnapshot->GetCurrentSelectedOption(5998, first, &userValue) != ZORU_SUCCESS)
    *first = TARNU_FEATURE_FIRST_DOCUMENT;
  if (pSnapshot->GetCurrentSelectedOption(5999, last, &userValue) != ZORU_SUCCESS) *last = TARNU_FEATURE_LAST_DOCUMENT;
}

// The order of the steps matters: the mirrors are worked out from the feature keys written by the
// first loop, and the snapshot importer runs last, over a store that already holds the options and
// texts. Keys set before a failure stay set, so after false the store is a mixture of old and new.
bool CZoruSettingsManager::ImportFromSnapshot(IZoruSnapShot* pSnapshot, bool useDefaults) {
  constexpr WCHAR kMethod[] = u"CZoruSettingsManager::ImportFromSnapshot";
  if (pSnapshot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pSnapshot is invalid");
    return false;
  }
  if (m_hPrinter == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_hPrinter is invalid");
    return false;
  }
  if (m_pZoruSnapshotSettingsImporter == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pZoruSnapshotSettingsImporter is invalid");
    return false;
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    DWORD first = 0;
    DWORD last = 0;
    FeatureRange(pSnapshot, &first, &last);
    // Two limits end the loop, the last key reserved for features and the last feature of the
    // range. With features 4114 to 4118 and a first key of 10, keys 10 to 14 are visited; key 15
    // would stand for 4119 and stops it.
    for (DWORD key = EKeyDword_FirstFeatureOption;
         key <= EKeyDword_LastFeatureOption && first + (key - EKeyDword_FirstFeatureOption) <= last; ++key) {
      const DWORD featureId = first + (key - EKeyDword_FirstFeatureOption);
      DWORD option = 0;
      DWORD userValue = 0;
      const DWORD status = useDefaults ? pSnapshot->GetDefaultOption(featureId, &option)
                                       : pSnapshot->GetCurrentSelectedOption(featureId, &option, &userValue);
      // A feature that gives no option is passed over, not treated as an error, and its key keeps
      // whatever it held before.
      if (status != ZORU_SUCCESS) continue;
      if (!SetDword(key, option)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"SetDword(%d) failed", key);
        return false;
      }
    }
    // A pseudo-feature carries its text as the name of its option 1. The feature id comes from
    // StringKeyPseudoFeature because the mapping is not a plain offset: key 22 belongs to 5942,
    // but key 23 to 5947.
    for (DWORD key = EKeyString_FirstPseudoFeature; key <= EKeyString_LastPseudoFeature; ++key) {
      const DWORD featureId = StringKeyPseudoFeature(key);
      DWORD valid = 0;
      WCHAR name[MAX_PATH] = {};
      if (pSnapshot->IsOptionValidForFeature(featureId, 1, &valid) != ZORU_SUCCESS || valid == 0 ||
          pSnapshot->GetOptionNameFromOptionID(featureId, 1, name) != ZORU_SUCCESS) {
        continue;
      }
      // Guarantees an end to the text before SetString reads it, even if the name filled the whole
      // buffer.
      name[MAX_PATH - 1] = 0;
      if (!SetString(key, name)) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"SetString(%d) failed", key);
        return false;
      }
    }
    // Mirrors hold the reported index instead of the option id, because
    // PublicDevmodeFeaturesAltered compares them with public devmode values. With first at 4119,
    // the resolution 4123 is read from key 14 and, being the fourth entry, its index goes to key
    // 304.
    for (DWORD i = 0; i < std::size(PublicMirrorFeatures); ++i) {
      const DWORD featureId = PublicMirrorFeatures[i];
      DWORD option = 0;
      LONG index = 0;
      // Only a feature of the range has a key of its own; any other key holds another setting.
      const bool inRange = featureId >= first && featureId <= last &&
                           featureId - first <= EKeyDword_LastFeatureOption - EKeyDword_FirstFeatureOption;
      // A feature outside the range, absent from the model or without a stored option leaves its
      // mirror key untouched. The test of inRange comes first, so the unsigned subtraction in
      // GetDword's key cannot wrap.
      if (!inRange || !pSnapshot->IsFeaturePresent(featureId) ||
          !GetDword(featureId - first + EKeyDword_FirstFeatureOption, &option) ||
          pSnapshot->GetReportedIndexFromOptionId(featureId, option, &index) != ZORU_SUCCESS) {
        continue;
      }
      if (!SetDword(FirstPublicMirrorKey + i, static_cast<DWORD>(index))) {
        ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"SetDword(%d) failed", FirstPublicMirrorKey + i);
        return false;
      }
    }
    // The importer is attached in two steps, first to the store it writes and then to the printer
    // and snapshot it reads; RefreshAll needs both.
    if (!m_pZoruSnapshotSettingsImporter->Init(this)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pZoruSnapshotSettingsImporter->Init[1] Failed");
      return false;
    }
    if (!m_pZoruSnapshotSettingsImporter->Init(m_hPrinter, pSnapshot)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pZoruSnapshotSettingsImporter->Init[2] Failed");
      return false;
    }
    // The settings worked out from the product data (margins, print modes) take a default when a
    // read fails: settings imported so are not the chosen ones.
    const FailedReadWatch failedReads;
    if (!m_pZoruSnapshotSettingsImporter->RefreshAll()) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"RefreshAll Failed");
      return false;
    }
    // Asked separately because RefreshAll can succeed on defaults that stand in for failed reads.
    if (failedReads.Failed()) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The product data could not be read whole");
      return false;
    }
    return true;
  });
}

// Walks the same keys as the import, in the other direction. A refused selection is not a failure,
// so the result is true whenever the end is reached; ExportToSnapshot watches for failed reads and
// exceptions around this call. The snapshot must not be null, which the caller has checked.
bool CZoruSettingsManager::ExportOptionsToSnapshot(IZoruSnapShot* pSnapshot, bool asUser) {
  DWORD first = 0;
  DWORD last = 0;
  FeatureRange(pSnapshot, &first, &last);
  for (DWORD key = EKeyDword_FirstFeatureOption;
       key <= EKeyDword_LastFeatureOption && first + (key - EKeyDword_FirstFeatureOption) <= last; ++key) {
    // Not const, because the selection calls take both the id and the option by address.
    DWORD featureId = first + (key - EKeyDword_FirstFeatureOption);
    DWORD option = 0;
    // Most keys of the range belong to features this model or block does not carry: no value.
    if (!HoldsValue(key, EKeyType_Dword) || !GetDword(key, &option)) continue;
    // The value may come from an application's devmode: a typed-in value stays within its range.
    option = ClampUserInput(pSnapshot, featureId, option);
    if (asUser) {
      // An option that is current already stays; one not valid leaves the default: both are the model's answer.
      static_cast<void>(pSnapshot->SetUserSelectedOption(&featureId, &option));
    } else {
      // An option not valid leaves the default, the model's answer to settings it does not offer.
      static_cast<void>(pSnapshot->SetCurrentSelectedOption(&featureId, &option, OptionState::Enabled, 0, 0, 1, 0));
    }
  }
  // Texts are set the same way for both values of asUser: the option is added to the
  // pseudo-feature and then made current.
  for (DWORD key = EKeyString_FirstPseudoFeature; key <= EKeyString_LastPseudoFeature; ++key) {
    std::u16string* text = nullptr;
    if (!HoldsValue(key, EKeyType_String) || !GetString(key, &text) || text == nullptr) continue;
    // Copied so that the string handed out by GetString can go back through FreeString at once,
    // before any of the later ways out.
    const std::u16string value = *text;
    FreeString(text);
    // An empty text adds no option, so the pseudo-feature keeps what the snapshot already has.
    if (value.empty()) continue;
    DWORD featureId = StringKeyPseudoFeature(key);
    // The same option id from which ImportFromSnapshot reads the text back.
    DWORD option = 1;
    LocalRecord<_ZORU_OPTION> record =
        AllocateLocalRecord<_ZORU_OPTION>(u"CZoruSettingsManager::ExportToSnapshot", __LINE__);
    WholeCharacters::CopyInto(value, record.get()->wchDisplayName, ZORU_TEXT_CHARS);
    // release gives the record up before the status is known, so this method does not free it even
    // when the option is refused.
    if (pSnapshot->AddOption(featureId, option, record.release(), 0) == ZORU_SUCCESS) {
      // The option was just added, so its selection is not refused.
      static_cast<void>(pSnapshot->SetCurrentSelectedOption(&featureId, &option, OptionState::Enabled, 0, 0, 1, 0));
    }
  }
  return true;
}

// Uses the same key arithmetic and the same clamping as the export, so a caller sees the value an
// export would ask for without changing the snapshot. Whether the model would accept that option
// is not checked. Neither pointer may be null.
bool CZoruSettingsManager::StoredOption(IZoruSnapShot* pSnapshot, DWORD featureId, DWORD* option) {
  DWORD first = 0;
  DWORD last = 0;
  FeatureRange(pSnapshot, &first, &last);
  // The lower bound is tested first because the ids are unsigned: a feature below first would
  // otherwise wrap to a huge offset. The offset is then held within the feature keys, since a key
  // beyond them belongs to another setting.
  if (featureId < first || featureId > last ||
      featureId - first > EKeyDword_LastFeatureOption - EKeyDword_FirstFeatureOption ||
      !GetDword(EKeyDword_FirstFeatureOption + (featureId - first), option)) {
    return false;
  }
  *option = ClampUserInput(pSnapshot, featureId, *option);
  return true;
}

bool CZoruSettingsManager::ExportToSnapshot(IZoruSnapShot* pSnapshot, bool asUser) {
  constexpr WCHAR kMethod[] = u"CZoruSettingsManager::ExportToSnapshot";
  if (pSnapshot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pSnapshot is invalid");
    return false;
  }
  // The word is cleared on every way out, so that a failed export does not leave the snapshot
  // believing an export is still running.
  struct ExportInProgress {
    IZoruSnapShot* snapshot;
    // Setting the word cannot fail.
    explicit ExportInProgress(IZoruSnapShot* s) : snapshot(s) { static_cast<void>(snapshot->SetExportInProgress(1)); }
    ~ExportInProgress() { static_cast<void>(snapshot->SetExportInProgress(0)); }
  } inProgress(pSnapshot);
  // The guard object lives outside the lambda, so the word is cleared only after the whole export
  // has ended, including the handling of an exception.
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // Each option set runs the constraints of its feature, read from the product data: a failed
    // read leaves the constraint unapplied, and the settings exported so are not the chosen ones.
    const FailedReadWatch failedReads;
    if (!ExportOptionsToSnapshot(pSnapshot, asUser)) return false;
    // Selections made before this point stay in the snapshot; false tells the caller not to rely
    // on them.
    if (failedReads.Failed()) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The product data could not be read whole");
      return false;
    }
    return true;
  });
}

// Ties the block reader to this store and then to the block; both are needed before any refresh.
// The reader must exist, so callers go through CanReadBlock first.
// BRefreshKeyUsingPrivateDevmodeSettingsImporter depends on the attachment made here. The method
// name is passed in so that the log shows the caller.
bool CZoruSettingsManager::AttachBlock(const _TPrivateDm* ptPrivateDm, LPCWSTR method) {
  if (!m_pPrivateDevmodeImporter->Init(this)) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"m_pZoruPrivateDevmodeSettingsImporter->Init[1] Failed");
    return false;
  }
  if (!m_pPrivateDevmodeImporter->InitFromPrivateDm(ptPrivateDm)) {
    ZLogMessage(LogLevel::Error, method, __LINE__, u"m_pZoruPrivateDevmodeSettingsImporter->Init[2] Failed");
    return false;
  }
  return true;
}

// A missing reader means that Init has not run or that Delete has run since. The text for a null
// block comes from the caller, as the callers word it differently.
bool CZoruSettingsManager::CanReadBlock(const _TPrivateDm* ptPrivateDm, LPCWSTR method, LPCWSTR blockInvalid) {
  if (ptPrivateDm == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, blockInvalid);
    return false;
  }
  if (m_pPrivateDevmodeImporter == nullptr) {
    Refuse(method, __LINE__, ERROR_INVALID_DATA, u"m_pZoruPrivateDevmodeSettingsImporter is invalid");
    return false;
  }
  return true;
}

// Modes 1 to 3 ask for a few keys and return true once the block is attached, without looking at
// the single refreshes. Only the full import reports a refresh that failed, so a caller who needs
// to know about missing values must use that one.
bool CZoruSettingsManager::ImportFromDevmode(const _TPrivateDm* ptPrivateDm, DWORD mode) {
  constexpr WCHAR kMethod[] = u"CZoruSettingsManager::ImportFromDevmode";
  if (!CanReadBlock(ptPrivateDm, kMethod, u"privateDevmode is invalid")) return false;
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!AttachBlock(ptPrivateDm, kMethod)) return false;
    CZoruPrivateDevmodeSettingsImporter& importer = *m_pPrivateDevmodeImporter;
    switch (mode) {
      case 1:
        importer.RefreshDwordKeys301To314();
        return true;
      case 2:
        importer.RefreshData(EKeyData_CustomPaper);
        return true;
      case 3:
        for (DWORD key : {321u, 320u, 352u, 353u, 322u, 324u, 323u, 325u, 2u, 361u}) importer.RefreshDword(key);
        importer.RefreshEnum(20);
        return true;
      default:
        if (!importer.RefreshAll()) {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"RefreshAll/RefreshPublicDevModeFeatureKeys Failed");
          return false;
        }
        return true;
    }
  });
}

bool CZoruSettingsManager::ExportToDevmode(_TPrivateDm* ptPrivateDm) {
  constexpr WCHAR kMethod[] = u"CZoruSettingsManager::ExportToDevmode";
  if (ptPrivateDm == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"ptPrivateDm is invalid");
    return false;
  }
  // Init creates reader and writer together, so one missing pointer means there is no usable
  // store, although only the writer is used below.
  if (m_pPrivateDevmodeImporter == nullptr || m_pPrivateDevmodeExporter == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pZoruPrivateDevmodeSettingsImporter is invalid");
    return false;
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // The same two steps as for reading: the store as the source first, then the block as the
    // target, and only then the refresh that writes.
    if (!m_pPrivateDevmodeExporter->Init(this)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u" m_pZoruPrivateDevmodeSettingsExporter->Init[1] Failed");
      return false;
    }
    if (!m_pPrivateDevmodeExporter->InitWithPrivateDm(ptPrivateDm)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u" m_pZoruPrivateDevmodeSettingsExporter->Init[2] Failed");
      return false;
    }
    if (!m_pPrivateDevmodeExporter->RefreshAll()) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"RefreshAll Failed");
      return false;
    }
    return true;
  });
}

// Compares the nine public fields with mirror keys 301 to 309, position by position. If key 309
// holds 1 and dmCopies is 3 with its bit set, the copies feature is listed. The list may be null
// when only the answer matters, and it is appended to, not cleared. False also covers a null
// devmode and an exception.
bool CZoruSettingsManager::PublicDevmodeFeaturesAltered(const DEVMODEW* ptPublicDm, std::list<DWORD>* features) {
  constexpr WCHAR kMethod[] = u"CZoruSettingsManager::PublicDevmodeFeaturesAltered";
  if (ptPublicDm == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"ptPublicDm is invalid");
    return false;
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    LONG values[9] = {};
    PublicValues(*ptPublicDm, values);
    bool altered = false;
    for (DWORD i = 0; i < std::size(PublicMirrorFeatures); ++i) {
      const DWORD key = FirstPublicMirrorKey + i;
      DWORD stored = 0;
      // A mirror without a value gives nothing to compare with. Negative values are dropped before
      // the cast, which would turn -1 into 0xFFFFFFFF and report a change; this also skips the
      // platform's negative print qualities such as DMRES_HIGH (-4).
      if (!GetDword(key, &stored) || values[i] < 0 || static_cast<DWORD>(values[i]) == stored ||
          IsIgnoredDifference(key, values[i], stored)) {
        continue;
      }
      if (features != nullptr) features->push_back(PublicMirrorFeatures[i]);
      altered = true;
    }
    return altered;
  });
}

// Attaches the given block anew on each call, so it does not depend on an earlier import, and
// later single-key refreshes read from this block.
bool CZoruSettingsManager::ImportDwordKeyFromDevmode(const _TPrivateDm* ptPrivateDm, DWORD key) {
  constexpr WCHAR kMethod[] = u"CZoruSettingsManager::ImportDwordKeyFromDevmode";
  if (!CanReadBlock(ptPrivateDm, kMethod, u"ptPrivateDm is invalid")) return false;
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    if (!AttachBlock(ptPrivateDm, kMethod)) return false;
    if (!m_pPrivateDevmodeImporter->RefreshDword(key)) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"RefreshDword(%d) Failed", key);
      return false;
    }
    return true;
  });
}

// Attaches nothing itself: a block must have been given to the reader by ImportFromDevmode or
// ImportDwordKeyFromDevmode before. A refused key is reported by the result alone.
bool CZoruSettingsManager::BRefreshKeyUsingPrivateDevmodeSettingsImporter(const TAnyKey* key) {
  constexpr WCHAR kMethod[] = u"CZoruSettingsManager::BRefreshKeyUsingPrivateDevmodeSettingsImporter";
  if (key == nullptr || m_pPrivateDevmodeImporter == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"Either Pointer to CZoruPrivateDevmodeSettingsImporter or Pointer to TAnyKey is not valid.");
    return false;
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // The same number can name different settings under different types, so the type picks the
    // refresh call; a type not listed is logged and refused.
    switch (key->dwKeyType) {
      case EKeyType_Bool:
        return m_pPrivateDevmodeImporter->RefreshBool(key->dwKey);
      case EKeyType_Dword:
        return m_pPrivateDevmodeImporter->RefreshDword(key->dwKey);
      case EKeyType_Enum:
        return m_pPrivateDevmodeImporter->RefreshEnum(key->dwKey);
      case EKeyType_String:
        return m_pPrivateDevmodeImporter->RefreshString(key->dwKey);
      case EKeyType_Data:
        return m_pPrivateDevmodeImporter->RefreshData(key->dwKey);
      default:
        ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"Attempt to refresh a Key(%d) whose type is not valid.",
                    key->dwKeyType);
        return false;
    }
  });
}
