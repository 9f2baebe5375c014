/*
 * Turns the settings held by a manager into the private part of a printer's DEVMODE: a compact
 * payload of bit arrays, packed values, strings and data blocks, followed by page geometry and a
 * checksum. Control runs from Init to InitWithPrivateDm and then to a refresh, which copies keys
 * from the manager into a database owned by the exporter and serialises that database. Serialising
 * takes two passes over the same values, one to fix sizes and offsets and one to write the bytes.
 * The result is built in a scratch block reached through a member pointer, and is copied to the
 * caller's block once it is complete.
 */
#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/PrivateDmKeyTable.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/ownership/ScopeExit.h"
#include "common/settings/ITarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "common/settings/SettingsLog.h"
#include "common/settings/SettingsValueCodes.h"

namespace {
// Init and InitWithPrivateDm both log under this name, so a message bearing it can come from
// either.
constexpr LPCWSTR EXPORTER_INIT_NAME = u"CZoruPrivateDevmodeSettingsExporter::Init";
constexpr LPCWSTR REFRESH_ALL_NAME = u"CZoruPrivateDevmodeSettingsExporter::RefreshAll";
constexpr LPCWSTR CREATE_NAME = u"CZoruPrivateDevmodeSettingsExporter::CreatePrivateDevmodeDatabase";

// Geometry written when the real one could not be read. The printable size agrees with the page
// size and margins: 215900 - 2 * 5000 = 205900 and 279400 - 2 * 5000 = 269400. The false near the
// end leaves the block's collate field alone until ReadGeometry has read a value.
constexpr TPrivateDmGeometry DEFAULT_GEOMETRY = {300, 300, 5000, 5000, 205900, 269400, 215900, 279400, false, 0};

// Page length minus two margins, never below zero.
DWORD PrintableLength(DWORD dwPage, DWORD dwMarginA, DWORD dwMarginB) {
  // Added in 64 bits because two DWORD margins can exceed 32 bits; a wrapped sum would look small
  // and give a length that is far too large.
  const ULONGLONG margins = static_cast<ULONGLONG>(dwMarginA) + dwMarginB;
  // With a page of 215900 and margins of 5000 and 5000 this gives 205900; margins that meet or
  // exceed the page give 0 instead of a wrapped difference.
  return margins >= dwPage ? 0 : static_cast<DWORD>(dwPage - margins);
}

// Offsets are summed in 64 bits and stored in 32. A sum that does not fit becomes 0xFFFFFFFF
// rather than wrapping to a small number, so the size check in SerializeIntoScratch still sees it
// as huge.
DWORD ToOffset(ULONGLONG value) { return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(value); }
}  // namespace

CZoruPrivateDevmodeSettingsExporter::CZoruPrivateDevmodeSettingsExporter()
    : m_ptPrivateDm(nullptr),
      m_pDatabase(nullptr),
      m_pImportableValuesHelper(nullptr),
      m_pActiveValuesHelper(nullptr),
      m_ptPrivateDmDatabase(nullptr),
      m_ptPendingGeometry(nullptr) {}

// The key helper is held by a raw pointer, so it has to be deleted by hand here.
CZoruPrivateDevmodeSettingsExporter::~CZoruPrivateDevmodeSettingsExporter() {
  CZoruPrivateDevmodeSettingsExporter::Delete();
}

// Starts the exporter afresh for one manager, which is borrowed and must outlive its use here.
// Calling it again drops the block given to InitWithPrivateDm, so that call has to be repeated as
// well.
bool CZoruPrivateDevmodeSettingsExporter::Init(ITarnuSettingsManager* pManager) {
  if (!pManager) {
    Refuse(EXPORTER_INIT_NAME, __LINE__, ERROR_INVALID_DATA, u"pTarnuSettingsManager is invalid");
    return false;
  }
  // Has to come before the assignments below, since Delete clears both members and frees the
  // helper of an earlier Init.
  Delete();
  m_pManager = pManager;
  m_pHelper = CreatePrivateDmSupportedKeysHelper(EXPORTER_INIT_NAME);
  return m_pHelper != nullptr;
}

// Attaches the block that later refreshes write to. Init must have succeeded first, and the block
// stays the caller's: its address is kept, so it has to remain valid until Delete or the next
// attachment.
bool CZoruPrivateDevmodeSettingsExporter::InitWithPrivateDm(_TPrivateDm* ptPrivateDm) {
  if (!ptPrivateDm) {
    Refuse(EXPORTER_INIT_NAME, __LINE__, ERROR_INVALID_DATA, u"ptPrivateDm is invalid");
    return false;
  }
  if (!m_pManager) {
    Refuse(EXPORTER_INIT_NAME, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  // The false passed to CaughtAs is the result when something inside throws, such as a failed
  // allocation, so callers see an ordinary failure.
  return CaughtAs(EXPORTER_INIT_NAME, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    m_ptPrivateDm = ptPrivateDm;
    m_pImportableValuesHelper = std::make_unique<CSettingsHelper>();
    if (!m_pImportableValuesHelper->Init()) {
      SETTINGS_LOG_ERROR(EXPORTER_INIT_NAME, u"m_pImportableValuesHelper->Init() failed");
      return false;
    }
    return true;
  });
}

// Frees what the exporter owns and merely forgets what it borrows, namely the manager and the
// caller's block. Every pointer ends up null, so a second call, for instance from the destructor
// after an explicit one, does nothing.
void CZoruPrivateDevmodeSettingsExporter::Delete() {
  delete m_pHelper;
  m_pHelper = nullptr;
  m_pImportableValuesHelper.reset();
  m_pActiveValuesHelper.reset();
  m_pDatabase.reset();
  m_pManager = nullptr;
  m_ptPrivateDm = nullptr;
  m_ptPrivateDmDatabase = nullptr;
  m_ptPendingGeometry = nullptr;
}

// Works out which keys RefreshAll should copy: (available in the manager's database OR importable)
// AND supported. With available 0110, importable 1000 and supported 1010, the OR gives 1110 and
// the AND gives 1010. It needs both Init and InitWithPrivateDm, because each supplies one of the
// helpers.
bool CZoruPrivateDevmodeSettingsExporter::CreateActiveValuesHelper() {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::CreateActiveValuesHelper";
  if (!m_pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  if (!m_pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pHelper is invalid");
    return false;
  }
  if (!m_pImportableValuesHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pImportableValuesHelper is invalid");
    return false;
  }
  // A new helper for each run, so that no bits from an earlier refresh survive.
  m_pActiveValuesHelper.reset(new CSettingsHelper());
  if (!m_pActiveValuesHelper->Init()) {
    SETTINGS_LOG_ERROR(where, u"m_pActiveValuesHelper->Init() failed");
    return false;
  }
  const _TBitArray* ptSupportedKeys = m_pHelper->GetBitArrays();
  if (!ptSupportedKeys) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptSupportedKeys is invalid");
    return false;
  }
  const _TBitArray* ptImportableValues = m_pImportableValuesHelper->GetBitArrays();
  if (!ptImportableValues) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptImportableValues is invalid");
    return false;
  }
  CTarnuSettingsDatabase* pDatabase = m_pManager->GetDatabase();
  if (!pDatabase) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pDatabase is invalid");
    return false;
  }
  CSettingsHelper* pDatabaseHelper = pDatabase->GetHelper();
  if (!pDatabaseHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pDatabaseHelper is invalid");
    return false;
  }
  const _TBitArray* ptAvailableValues = pDatabaseHelper->GetBitArrays();
  if (!ptAvailableValues) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptAvailableValues is invalid");
    return false;
  }
  if (!m_pActiveValuesHelper->OrBitArrays(ptAvailableValues, ptImportableValues)) {
    SETTINGS_LOG_ERROR(where, u"m_pActiveValuesHelper->OrBitArrays() failed");
    return false;
  }
  // These are the helper's own arrays, holding the result of the OR. The AND below takes them as
  // an operand and leaves its result in the same helper, so AndBitArrays has to cope with an input
  // that is also its output.
  const _TBitArray* ptActiveValues = m_pActiveValuesHelper->GetBitArrays();
  if (!ptActiveValues) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptActiveValues is invalid");
    return false;
  }
  if (!m_pActiveValuesHelper->AndBitArrays(ptSupportedKeys, ptActiveValues)) {
    SETTINGS_LOG_ERROR(where, u"m_pActiveValuesHelper->AndBitArrays() failed");
    return false;
  }
  return true;
}

// Answers without logging, since an inactive key is an ordinary case while walking the tables. A
// missing helper or an unknown type counts as inactive, and the type is tested before it is used
// as an index.
bool CZoruPrivateDevmodeSettingsExporter::IsKeyActiveQuiet(DWORD type, DWORD key) {
  const _TBitArray* ptActive = m_pActiveValuesHelper ? m_pActiveValuesHelper->GetBitArrays() : nullptr;
  return ptActive && type < KEY_TYPE_COUNT && CSettingsHelper::IsBitSet(ptActive[type], key);
}

// Moves one value from the manager to the exporter's database, choosing the accessor pair by key
// type. Callers must have set up both objects beforehand, as neither is tested here. A null string
// has a result of its own because RefreshAll treats it more strictly than other failures.
CZoruPrivateDevmodeSettingsExporter::ECopyResult CZoruPrivateDevmodeSettingsExporter::CopyKeyFromManager(TAnyKey tKey) {
  // Messages carry RefreshValue's name even when the copy was started by RefreshAll.
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::RefreshValue";
  const DWORD key = tKey.dwKey;
  // A read from the manager, then a store in the exporter's database; each failure has its own line.
  auto copyScalar = [](bool fRead, LPCWSTR readFailure, auto store, LPCWSTR storeFailure) {
    if (!fRead) {
      SETTINGS_LOG_ERROR(where, u"%s", readFailure);
      return Copy_Failed;
    }
    // The store comes as a callable so that it runs only after a successful read; a failed read
    // therefore leaves the database entry as it was.
    if (!store()) {
      SETTINGS_LOG_ERROR(where, u"%s", storeFailure);
      return Copy_Failed;
    }
    return Copy_Done;
  };
  switch (tKey.dwKeyType) {
    case EKeyType_Bool: {
      bool fValue = false;
      // The read finishes before the lambda below is called, so the captured reference already
      // holds the manager's value when it is stored.
      const bool fRead = m_pManager->GetBool(key, &fValue, false);
      return copyScalar(
          fRead, u"m_pManager->GetBool() failed.", [&] { return m_pDatabase->SetBool(key, fValue); },
          u"m_pDatabase->SetBool() failed.");
    }
    case EKeyType_Dword: {
      DWORD dwValue = 0;
      const bool fRead = m_pManager->GetDword(key, &dwValue, false);
      return copyScalar(
          fRead, u"m_pManager->GetDword() failed.", [&] { return m_pDatabase->SetDword(key, dwValue); },
          u"m_pDatabase->SetDword() failed.");
    }
    case EKeyType_Enum: {
      LONG lValue = 0;
      const bool fRead = m_pManager->GetEnum(key, &lValue, false);
      return copyScalar(
          fRead, u"m_pManager->GetEnum() failed.", [&] { return m_pDatabase->SetEnum(key, &lValue); },
          u"m_pDatabase->SetEnum() failed.");
    }
    case EKeyType_String: {
      std::u16string* psValue = nullptr;
      if (!m_pManager->GetString(key, &psValue, false)) {
        SETTINGS_LOG_ERROR(where, u"m_pManager->GetString() failed.");
        return Copy_Failed;
      }
      // A read that succeeds but yields no string object is different from an empty text, which is
      // copied normally.
      if (!psValue) {
        Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pwsValue is invalid");
        return Copy_NullString;
      }
      // Only a pointer is passed, without a length, so the text is taken to end at its first null
      // character.
      const bool fStored = m_pDatabase->SetString(key, psValue->c_str());
      // Released before the result is examined, so that a failed store does not leak the manager's
      // string.
      m_pManager->FreeString(psValue);
      if (!fStored) {
        SETTINGS_LOG_ERROR(where, u"m_pDatabase->SetString() failed.");
        return Copy_Failed;
      }
      return Copy_Done;
    }
    case EKeyType_Data: {
      void* pvValue = nullptr;
      DWORD cbValue = 0;
      if (!m_pManager->GetData(key, &pvValue, &cbValue, false)) {
        SETTINGS_LOG_ERROR(where, u"m_pManager->GetData() failed.");
        return Copy_Failed;
      }
      // A null pointer is not refused here, so an empty block can pass through; the release below
      // is skipped for it.
      const bool fStored = m_pDatabase->SetData(key, pvValue, cbValue);
      if (pvValue) m_pManager->FreeData(pvValue);
      if (!fStored) {
        SETTINGS_LOG_ERROR(where, u"m_pDatabase->SetData() failed.");
        return Copy_Failed;
      }
      return Copy_Done;
    }
    default:
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"(%d) Key is invalid.", tKey.dwKeyType);
      return Copy_Failed;
  }
}

// Tells RefreshAll's collection which active strings to omit because a reader of the block obtains
// them elsewhere. RefreshValue does not ask, so a single refresh of such a key does store it.
bool CZoruPrivateDevmodeSettingsExporter::IsLeftToTheReader(DWORD type, DWORD key) {
  if (type != EKeyType_String) return false;
  // Every reader takes the application and the user from the block's header, whatever the payload
  // says: their texts there would only narrow the room of the texts a person types.
  if (key == EKeyString_AppFileName || key == EKeyString_AppPath || key == EKeyString_UserName) return true;
  // The account id is carried once, as its field's text, from which the reader takes String 14.
  if (key != EKeyString_JobAccountId) return false;
  // Both start as null so that the clean-up can tell which were obtained: when the first read
  // fails, the second is not attempted and its pointer stays null.
  std::u16string* account = nullptr;
  std::u16string* field = nullptr;
  // The id is dropped only if both texts were read and are equal. If either is missing or they
  // differ, the answer is false and the id is carried as its own string, so nothing is lost.
  const bool same = m_pManager->GetString(EKeyString_JobAccountId, &account, false) &&
                    m_pManager->GetString(EKeyString_JobAccountField, &field, false) && account != nullptr &&
                    field != nullptr && *account == *field;
  if (account != nullptr) m_pManager->FreeString(account);
  if (field != nullptr) m_pManager->FreeString(field);
  return same;
}

// Fills the exporter's database with the active keys, first those of the key table and then three
// contiguous key ranges. It returns false at the first copy that fails, with the flag raised if
// the cause was a null string, so that RefreshAll can tell a partial result from one that must not
// be written.
bool CZoruPrivateDevmodeSettingsExporter::CopyActiveKeysFromManager(bool* pfNullString) {
  *pfNullString = false;
  // A copy that fails ends the collection; what was collected up to there is still written.
  auto copyIfActive = [this, pfNullString](DWORD type, DWORD key) {
    // A skipped key counts as success; otherwise the first inactive key would end the walk.
    if (!IsKeyActiveQuiet(type, key) || IsLeftToTheReader(type, key)) return true;
    const ECopyResult eResult = CopyKeyFromManager(TAnyKey{type, key});
    if (eResult == Copy_NullString) *pfNullString = true;
    return eResult == Copy_Done;
  };
  for (const TAnyKey& tKey : PrivateDmKeyTable) {
    // Tested before the activity check, which would silently pass over an unknown type as
    // inactive.
    if (tKey.dwKeyType >= KEY_TYPE_COUNT) {
      SETTINGS_LOG_ERROR(REFRESH_ALL_NAME, u"Key is invalid.");
      return false;
    }
    if (!copyIfActive(tKey.dwKeyType, tKey.dwKey)) return false;
  }
  // Both ends of each range belong to it, hence the <= here and in the two loops below.
  for (DWORD key = EKeyDword_FirstFeatureOption; key <= EKeyDword_LastFeatureOption; ++key) {
    if (!copyIfActive(EKeyType_Dword, key)) return false;
  }
  for (DWORD key = EKeyDword_FirstPublicMirror; key <= EKeyDword_LastPublicMirror; ++key) {
    if (!copyIfActive(EKeyType_Dword, key)) return false;
  }
  for (DWORD key = EKeyString_FirstPseudoFeature; key <= EKeyString_LastPseudoFeature; ++key) {
    if (!copyIfActive(EKeyType_String, key)) return false;
  }
  return true;
}

// Reads orientation, paper size, margins and output language, and derives the page geometry from
// them. Sizes and margins are assigned at the very end, so a failed mandatory read leaves the
// defaults for those fields in place. Both the manager and the attached block must be present,
// since the block's flags are consulted.
bool CZoruPrivateDevmodeSettingsExporter::ReadGeometry(TPrivateDmGeometry* ptGeometry) {
  LONG lOrientation = 0;
  if (!m_pManager->GetEnum(EKeyEnum_UiOrientation, &lOrientation, false)) {
    SETTINGS_LOG_ERROR(REFRESH_ALL_NAME, u"m_pManager->GetEnum(EKeyEnum_UiOrientation) key failed");
    return false;
  }
  DWORD dwLeft = 0, dwTop = 0, dwRight = 0, dwBottom = 0, dwWidth = 0, dwHeight = 0;
  // Pairs each key with its destination and its own message, so that one loop handles six
  // mandatory reads. The pointers refer to the locals above, which hold usable values only once
  // the loop has completed.
  const struct {
    DWORD key;
    DWORD* pdwValue;
    LPCWSTR failure;
  } pageReads[] = {
      {EKeyDword_PmPaperLeftMarginMicrons, &dwLeft,
       u"m_pManager->GetDword(EKeyDword_PmPaperLeftMarginMicrons) key failed"},
      {EKeyDword_PmPaperTopMarginMicrons, &dwTop,
       u"m_pManager->GetDword(EKeyDword_PmPaperTopMarginMicrons) key failed"},
      {EKeyDword_PmPaperRightMarginMicrons, &dwRight,
       u"m_pManager->GetDword(EKeyDword_PmPaperRightMarginMicrons) key failed"},
      {EKeyDword_PmPaperBottomMarginMicrons, &dwBottom,
       u"m_pManager->GetDword(EKeyDword_PmPaperBottomMarginMicrons) key failed"},
      {EKeyDword_PmPaperWidthMicrons, &dwWidth, u"m_pManager->GetDword( EKeyDword_PmPaperWidthMicrons) key failed"},
      {EKeyDword_PmPaperHeightMicrons, &dwHeight, u"m_pManager->GetDword( EKeyDword_PmPaperHeightMicrons) key failed"},
  };
  for (const auto& read : pageReads) {
    if (!m_pManager->GetDword(read.key, read.pdwValue, false)) {
      SETTINGS_LOG_ERROR(REFRESH_ALL_NAME, u"%s", read.failure);
      return false;
    }
  }
  DWORD dwResolution = 0;
  // Resolution and collate are optional: a failed read puts the variable back to 0 or false and
  // the method carries on.
  if (!m_pManager->GetDword(EKeyDword_UiResolution, &dwResolution, false)) dwResolution = 0;
  bool fCollate = false;
  if (!m_pManager->GetBool(EKeyBool_Collate, &fCollate, false)) fCollate = false;
  // Set before the output language is read, so collate still reaches the block if that read fails
  // and the other fields keep their defaults.
  ptGeometry->fHasCollate = true;
  ptGeometry->dwCollate = fCollate ? 1 : 0;
  LONG lPdlType = 0;
  if (!m_pManager->GetEnum(EKeyEnum_SdPdlType, &lPdlType, false)) {
    SETTINGS_LOG_ERROR(REFRESH_ALL_NAME, u"m_pManager->GetEnum( EKeyEnum_SdPdlType) key failed");
    return false;
  }

  // Page size in the page's orientation.
  DWORD dwPageWidth = dwWidth;
  DWORD dwPageHeight = dwHeight;
  // Landscape exchanges width and height, for example 215900 x 279400 becomes 279400 x 215900. For
  // PostScript the size stays as read, even in landscape.
  if (lOrientation == static_cast<LONG>(kOrientationLandscape) && lPdlType != static_cast<LONG>(kPdlPostScript)) {
    dwPageWidth = dwHeight;
    dwPageHeight = dwWidth;
  }

  // Margin turn: some feeds of feature 4311 put the left margin at the bottom of the printed page.
  DWORD dwTurn = 0;
  DWORD dwSource = 0;
  // All three conditions must hold, so a block flagged to keep its margins, or a missing option or
  // source, leaves the margins as read.
  if (m_pManager->GetDword(EKeyDword_Feature4311Option, &dwTurn, false) &&
      (m_ptPrivateDm->dwFlags & PRIVATEDM_FLAG_KEEP_MARGINS) == 0 &&
      m_pManager->GetDword(EKeyDword_PaperSourceOption, &dwSource, false)) {
    // Uses the size after the exchange above, so it is true for pages that come out wider than
    // high. There the tray leads to a turn whatever the option says, while the automatic source
    // does so only when the option is by source.
    if (dwPageHeight < dwPageWidth) {
      if (dwTurn == kRotationOptionBySource) {
        if (dwSource == kSourceAutomatic || dwSource == kSourceTray) dwTurn = kRotationOption90;
      } else if (dwSource == kSourceTray) {
        dwTurn = kRotationOption90;
      }
    }
    // Must run before the printable size is computed. On a 279400 x 215900 page with left 3000,
    // right 5000, top 5000 and bottom 8000, the swap gives left 8000 and bottom 3000, so the
    // printable area is 266400 x 207900. A by-source option that was not changed above swaps
    // nothing.
    if (dwTurn == kRotationOption90 || dwTurn == kRotationOption270) std::swap(dwLeft, dwBottom);
  }

  ptGeometry->dwHorzResolution = dwResolution;
  ptGeometry->dwVertResolution = dwResolution;
  ptGeometry->dwPrintableWidthMicrons = PrintableLength(dwPageWidth, dwRight, dwLeft);
  ptGeometry->dwPrintableHeightMicrons = PrintableLength(dwPageHeight, dwBottom, dwTop);
  ptGeometry->dwLeftMarginMicrons = dwLeft;
  ptGeometry->dwTopMarginMicrons = dwTop;
  ptGeometry->dwPageWidthMicrons = dwPageWidth;
  ptGeometry->dwPageHeightMicrons = dwPageHeight;
  return true;
}

// Rebuilds the whole block from the manager's present settings. A false result does not prove the
// block is untouched: if collecting stopped early or the geometry could not be read, what was
// gathered is still written and false is returned.
bool CZoruPrivateDevmodeSettingsExporter::RefreshAll() {
  if (!m_pManager) {
    Refuse(REFRESH_ALL_NAME, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  if (!m_ptPrivateDm) {
    Refuse(REFRESH_ALL_NAME, __LINE__, ERROR_INVALID_DATA, u"m_ptPrivateDm is invalid");
    return false;
  }
  return CaughtAs(REFRESH_ALL_NAME, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    SETTINGS_LOG_VERBOSE(REFRESH_ALL_NAME, u"Entering");
    TPrivateDmGeometry tGeometry = DEFAULT_GEOMETRY;
    if (!CreateActiveValuesHelper()) {
      SETTINGS_LOG_ERROR(REFRESH_ALL_NAME, u"CreateActiveValuesHelper() failed");
      return false;
    }
    if (!m_pActiveValuesHelper) {
      Refuse(REFRESH_ALL_NAME, __LINE__, ERROR_INVALID_DATA, u"m_pActiveValuesHelper is invalid");
      return false;
    }
    // Replaces the previous database, so keys that are no longer active do not linger in the new
    // payload.
    m_pDatabase = std::make_unique<CTarnuSettingsDatabase>();
    if (!m_pDatabase->Init()) {
      SETTINGS_LOG_ERROR(REFRESH_ALL_NAME, u"m_pDatabase->Init() failed");
      return false;
    }
    bool fNullString = false;
    bool fComplete = CopyActiveKeysFromManager(&fNullString);
    // A null string gives up before anything is written, and the block keeps its former contents.
    if (fNullString) return false;
    // Skipped after an incomplete collection, in which case the default geometry is written.
    if (fComplete) fComplete = ReadGeometry(&tGeometry);

    // CreatePrivateDevmodeDatabase picks the geometry up through this member, which points at a
    // local variable.
    m_ptPendingGeometry = &tGeometry;
    bool fWritten = false;
    {
      // Clears the pointer on every way out, exceptions included. If it survived, a later
      // RefreshValue would follow it to a variable that no longer exists.
      ScopeExit forget([this] { m_ptPendingGeometry = nullptr; });
      fWritten = CreatePrivateDevmodeDatabase();
    }
    if (!fWritten) {
      SETTINGS_LOG_ERROR(REFRESH_ALL_NAME, u"CreatePrivateDevmodeDatabase() failed");
      return false;
    }
    SETTINGS_LOG_VERBOSE(REFRESH_ALL_NAME, u"Exiting");
    return fComplete;
  });
}

// Updates one key and then serialises the database as a whole, so keys collected by an earlier
// RefreshAll stay in the payload. Without such a run the payload is built from a new database into
// which only refreshed keys are copied. No geometry is pending here, so the block's page fields
// keep their values.
bool CZoruPrivateDevmodeSettingsExporter::RefreshValue(TAnyKey tKey) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::RefreshValue";
  if (!m_pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");
    return false;
  }
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // The new database is kept in a local until its Init succeeds, so a failed one never becomes
    // the member that later calls would reuse.
    if (!m_pDatabase) {
      auto pDatabase = std::make_unique<CTarnuSettingsDatabase>();
      if (!pDatabase->Init()) {
        SETTINGS_LOG_ERROR(where, u"m_pDatabase->Init() failed.");
        return false;
      }
      m_pDatabase = std::move(pDatabase);
    }
    if (CopyKeyFromManager(tKey) != Copy_Done) return false;
    return CreatePrivateDevmodeDatabase();
  });
}

// Generates one typed entry point per use. The support test comes first, so an unsupported key is
// reported as such even when there is no manager, and #name makes each method log under its own
// name.
#define EXPORTER_REFRESH(name, type, isSupported)                                    \
  bool CZoruPrivateDevmodeSettingsExporter::name(DWORD key) {                        \
    static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::" #name; \
    if (!isSupported(key)) {                                                         \
      SETTINGS_LOG_ERROR(where, u"Key(%d) not supported", key);                      \
      return false;                                                                  \
    }                                                                                \
    if (!m_pManager) {                                                               \
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pManager is invalid");         \
      return false;                                                                  \
    }                                                                                \
    return RefreshValue(TAnyKey{type, key});                                         \
  }

// In each line the type has to match the support test, because the number alone does not identify
// a key: RefreshBool(5) goes on as {EKeyType_Bool, 5} and RefreshDword(5) as {EKeyType_Dword, 5}.
EXPORTER_REFRESH(RefreshBool, EKeyType_Bool, IsBoolSupported)
EXPORTER_REFRESH(RefreshDword, EKeyType_Dword, IsDwordSupported)
EXPORTER_REFRESH(RefreshEnum, EKeyType_Enum, IsEnumSupported)
EXPORTER_REFRESH(RefreshString, EKeyType_String, IsStringSupported)
EXPORTER_REFRESH(RefreshData, EKeyType_Data, IsDataSupported)

#undef EXPORTER_REFRESH

const _TBitArray& CZoruPrivateDevmodeSettingsExporter::SetValuesOf(DWORD type) {
  // Nothing is tested here. Callers depend on CreatePrivateDevmodeDatabase having checked the
  // database, its helper and the arrays, and on passing a type below KEY_TYPE_COUNT.
  return m_pDatabase->GetHelper()->GetBitArrays()[type];
}

// Serialises the database into scratch memory and then commits payload, size, any pending geometry
// and checksum to the caller's block. Failures before the commit leave that block unchanged.
bool CZoruPrivateDevmodeSettingsExporter::CreatePrivateDevmodeDatabase() {
  if (!m_pDatabase) {
    Refuse(CREATE_NAME, __LINE__, ERROR_INVALID_DATA, u"m_pDatabase is invalid");
    return false;
  }
  if (!m_ptPrivateDm) {
    Refuse(CREATE_NAME, __LINE__, ERROR_INVALID_DATA, u"m_ptPrivateDm is invalid");
    return false;
  }
  CSettingsHelper* pCurrentValuesHelper = m_pDatabase->GetHelper();
  if (!pCurrentValuesHelper) {
    Refuse(CREATE_NAME, __LINE__, ERROR_INVALID_DATA, u"pCurrentValuesHelper is invalid");
    return false;
  }
  const _TBitArray* ptSetValues = pCurrentValuesHelper->GetBitArrays();
  if (!ptSetValues) {
    Refuse(CREATE_NAME, __LINE__, ERROR_INVALID_DATA, u"ptSetValues is invalid");
    return false;
  }
  return CaughtAs(CREATE_NAME, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    // A good block stays good: nothing reaches it until the whole payload has been built.
    auto ptScratch = std::make_unique<_TPrivateDmDatabase>();
    // The serialising methods find their target through this member; it is valid only while they
    // run, and the guard below clears it even if one of them throws.
    m_ptPrivateDmDatabase = ptScratch.get();
    bool fSerialised = false;
    {
      ScopeExit forget([this] { m_ptPrivateDmDatabase = nullptr; });
      fSerialised = SerializeIntoScratch(ptSetValues);
    }
    if (!fSerialised) return false;

    // Only the used part is copied, which requires the data area to start exactly
    // PRIVATEDM_PAYLOAD_HEADER_SIZE bytes into the payload. Bytes left from a longer earlier
    // payload stay behind it, and cbPayload marks where the valid ones end.
    const DWORD cbPayload = PRIVATEDM_PAYLOAD_HEADER_SIZE + ptScratch->cbData;
    std::memcpy(static_cast<void*>(&m_ptPrivateDm->tPayload), ptScratch.get(), cbPayload);
    m_ptPrivateDm->cbPayload = cbPayload;
    // Set during RefreshAll only; a single-key refresh leaves the page fields alone.
    if (m_ptPendingGeometry) {
      const TPrivateDmGeometry& tGeometry = *m_ptPendingGeometry;
      m_ptPrivateDm->dwHorzResolution = tGeometry.dwHorzResolution;
      m_ptPrivateDm->dwVertResolution = tGeometry.dwVertResolution;
      m_ptPrivateDm->dwLeftMarginMicrons = tGeometry.dwLeftMarginMicrons;
      m_ptPrivateDm->dwTopMarginMicrons = tGeometry.dwTopMarginMicrons;
      m_ptPrivateDm->dwPrintableWidthMicrons = tGeometry.dwPrintableWidthMicrons;
      m_ptPrivateDm->dwPrintableHeightMicrons = tGeometry.dwPrintableHeightMicrons;
      m_ptPrivateDm->dwPageWidthMicrons = tGeometry.dwPageWidthMicrons;
      m_ptPrivateDm->dwPageHeightMicrons = tGeometry.dwPageHeightMicrons;
      if (tGeometry.fHasCollate) m_ptPrivateDm->dwCollate = tGeometry.dwCollate;
    }
    // Has to remain the last change to the block, so that the checksum is taken over the final
    // payload and fields.
    StorePrivateDmChecksum(m_ptPrivateDm);
    return true;
  });
}

// Fills the scratch payload in a fixed order: counts and section sizes, then offsets, then the
// size check, and only then the bytes. Each stage relies on the numbers left by the one before it.
bool CZoruPrivateDevmodeSettingsExporter::SerializeIntoScratch(const _TBitArray* ptSetValues) {
  _TPrivateDmDatabase* ptPayload = m_ptPrivateDmDatabase;
  ptPayload->dwVocabularyVersion = SETTINGS_VOCABULARY_VERSION;
  for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) ptPayload->anKeys[type] = VOCABULARY_KEY_COUNTS[type];
  static constexpr LPCWSTR HEADER_FAILURES[KEY_TYPE_COUNT] = {
      u"InitializeActiveValuesHeader() for Bool failed.", u"InitializeActiveValuesHeader() for Dword failed.",
      u"InitializeActiveValuesHeader() for Enum failed.", u"InitializeActiveValuesHeader() for String failed.",
      u"InitializeActiveValuesHeader() for Data values failed."};
  for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) {
    if (!InitializeActiveValuesHeader(type, &ptPayload->atActiveValues[type], &ptSetValues[type])) {
      SETTINGS_LOG_ERROR(CREATE_NAME, u"%s", HEADER_FAILURES[type]);
      return false;
    }
  }
  if (!InitializeOffsetsAndSize(ptPayload)) {
    SETTINGS_LOG_ERROR(CREATE_NAME, u"InitializeOffsetsAndSize() failed.");
    return false;
  }
  // The later writes check themselves against cbData and not against the size of the array, so
  // this limit is what keeps them inside it. It must therefore precede the first copy.
  if (ptPayload->cbData == 0 || ptPayload->cbData > PRIVATEDM_MAX_DATA_SIZE) {
    SETTINGS_LOG_ERROR(CREATE_NAME, u"cbData is 0 or is more than available space");
    return false;
  }
  static constexpr LPCWSTR BIT_ARRAY_FAILURES[KEY_TYPE_COUNT] = {
      u"CopyBitArrayData() for Bool failed.", u"CopyBitArrayData() for DWORD failed.",
      u"CopyBitArrayData() for Enum failed.", u"CopyBitArrayData() for String failed.",
      u"CopyBitArrayData() for Data values failed."};
  for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) {
    if (!CopyBitArrayData(&ptPayload->atActiveValues[type], &ptSetValues[type])) {
      SETTINGS_LOG_ERROR(CREATE_NAME, u"%s", BIT_ARRAY_FAILURES[type]);
      return false;
    }
  }
  // The offsets are settled by now and each method fills its own sections, so the order of this
  // table does not affect the result.
  const struct {
    bool (CZoruPrivateDevmodeSettingsExporter::*copyValues)();
    LPCWSTR failure;
  } valueCopies[] = {
      {&CZoruPrivateDevmodeSettingsExporter::CopyBoolValues, u"CopyBoolValues() failed."},
      {&CZoruPrivateDevmodeSettingsExporter::CopyDwordValues, u"CopyDwordValues() failed."},
      {&CZoruPrivateDevmodeSettingsExporter::CopyEnumValues, u"CopyEnumValues() failed."},
      {&CZoruPrivateDevmodeSettingsExporter::CopyStringValues, u"CopyStringValues() failed."},
      {&CZoruPrivateDevmodeSettingsExporter::CopyDataValues, u"CopyDataValues() failed."},
  };
  for (const auto& valueCopy : valueCopies) {
    if (!(this->*valueCopy.copyValues)()) {
      SETTINGS_LOG_ERROR(CREATE_NAME, u"%s", valueCopy.failure);
      return false;
    }
  }
  return true;
}

// Records how many keys a type has, how many are set, and how many bytes its bit array and values
// need. Both offsets stay 0 until InitializeOffsetsAndSize assigns them, and a type without set
// keys keeps 0 for its values.
bool CZoruPrivateDevmodeSettingsExporter::InitializeActiveValuesHeader(DWORD type,
                                                                       _TActiveValuesHeader* ptActiveValuesHeader,
                                                                       const _TBitArray* ptBitArray) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::InitializeActiveValuesHeader";
  if (!ptActiveValuesHeader) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptActiveValuesHeader is invalid");
    return false;
  }
  if (!ptBitArray) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptBitArray is invalid");
    return false;
  }
  if (type >= KEY_TYPE_COUNT) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Key type(%d) is invalid", type);
    return false;
  }
  const DWORD nSetKeys = CSettingsHelper::CountSetBits(*ptBitArray);
  ptActiveValuesHeader->nKeys = ptBitArray->nKeys;
  ptActiveValuesHeader->cbBitArray = ptBitArray->cbBitArray;
  ptActiveValuesHeader->ibBitArray = 0;
  ptActiveValuesHeader->nSetKeys = nSetKeys;
  ptActiveValuesHeader->ibValues = 0;
  switch (type) {
    case EKeyType_Bool:
      // Booleans are packed one bit per set key, not per known key.
      ptActiveValuesHeader->cbValues = BitArrayByteLength(nSetKeys);
      break;
    case EKeyType_Dword:
    case EKeyType_Enum:
      // Three set keys need 12 bytes; unset keys take no room here and are visible only in the bit
      // array.
      ptActiveValuesHeader->cbValues = nSetKeys * 4;
      break;
    default:
      // Strings and data blocks have variable length, so this section holds a fixed-size entry of
      // length and offset for each, and the contents follow after the sections of all types.
      ptActiveValuesHeader->cbValues = nSetKeys * static_cast<DWORD>(sizeof(_TPrivateDmValueEntry));
      break;
  }
  return true;
}

// Visits the set strings in ascending key order. Sizing and copying both go through here, which is
// why the offsets computed in one pass fit the bytes written in the other. The visitor can stop
// the walk by returning false and must not keep the reference, as the string is released straight
// after the visit.
bool CZoruPrivateDevmodeSettingsExporter::ForEachStringValue(LPCWSTR where,
                                                             const std::function<bool(const std::u16string&)>& visit) {
  for (DWORD key = 0; key < STRING_KEY_COUNT; ++key) {
    if (!CSettingsHelper::IsBitSet(SetValuesOf(EKeyType_String), key)) continue;
    std::u16string* psValue = nullptr;
    if (!m_pDatabase->GetString(key, &psValue)) {
      SETTINGS_LOG_ERROR(where, u"m_pDatabase->GetString(%d) failed.", key);
      return false;
    }
    if (!psValue) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pwsValue is invalid");
      return false;
    }
    const bool fVisited = visit(*psValue);
    m_pDatabase->FreeString(psValue);
    if (!fVisited) return false;
  }
  return true;
}

// The counterpart for data blocks, with the same order and the same limit on how long the visitor
// may use the pointer.
bool CZoruPrivateDevmodeSettingsExporter::ForEachDataValue(LPCWSTR where,
                                                           const std::function<bool(const void*, DWORD)>& visit) {
  for (DWORD key = 0; key < DATA_KEY_COUNT; ++key) {
    if (!CSettingsHelper::IsBitSet(SetValuesOf(EKeyType_Data), key)) continue;
    void* pvValue = nullptr;
    DWORD cbValue = 0;
    if (!m_pDatabase->GetData(key, &pvValue, &cbValue)) {
      SETTINGS_LOG_ERROR(where, u"m_pDatabase->GetData(%d) failed.", key);
      return false;
    }
    // A null pointer is accepted with length 0, which is an empty block; with any other length
    // there would be nothing to copy from.
    if (!pvValue && cbValue) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pvValue is invalid");
      return false;
    }
    const bool fVisited = visit(pvValue, cbValue);
    if (pvValue) m_pDatabase->FreeData(pvValue);
    if (!fVisited) return false;
  }
  return true;
}

// Lays out the data area: for each type in turn its bit array and its values, then all string
// texts, then all data blocks. Offsets count from the start of that area, and cbData becomes the
// total.
bool CZoruPrivateDevmodeSettingsExporter::InitializeOffsetsAndSize(_TPrivateDmDatabase* ptHeader) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::InitializeOffsetsAndSize";
  if (!ptHeader) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptPrivateDm is invalid");
    return false;
  }
  if (!m_pDatabase) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pDatabase is invalid");
    return false;
  }
  ULONGLONG ibRunning = 0;
  // If the running offset is 20 and a type has 8 bytes of bit array and three DWORD values, it
  // gets ibBitArray 20 and ibValues 28, and the next type starts at 40.
  for (_TActiveValuesHeader& tHeader : ptHeader->atActiveValues) {
    if (tHeader.cbBitArray) {
      tHeader.ibBitArray = ToOffset(ibRunning);
      ibRunning += tHeader.cbBitArray;
    }
    if (tHeader.nSetKeys) {
      tHeader.ibValues = ToOffset(ibRunning);
      ibRunning += tHeader.cbValues;
    }
  }

  ULONGLONG cbStrings = 0;
  DWORD nStrings = 0;
  if (!ForEachStringValue(where, [&](const std::u16string& sValue) {
        // Two bytes per UTF-16 unit plus the terminator: a text of two units takes 6 bytes and an
        // empty one takes 2. CopyStringValues must use the same formula.
        cbStrings += 2ull * sValue.size() + 2;
        ++nStrings;
        return true;
      })) {
    return false;
  }
  // Every set bit must have yielded a string, or the entry table sized from nSetKeys would not
  // match the texts.
  if (nStrings != ptHeader->atActiveValues[EKeyType_String].nSetKeys) {
    SETTINGS_LOG_ERROR(where, u"Number of strings elements is invalid.");
    return false;
  }
  ptHeader->ibStrings = ToOffset(ibRunning);
  ibRunning += cbStrings;

  // An empty block takes no room: it is carried as {0, offset}.
  ULONGLONG cbBlocks = 0;
  DWORD nBlocks = 0;
  if (!ForEachDataValue(where, [&](const void*, DWORD cbValue) {
        cbBlocks += cbValue;
        ++nBlocks;
        return true;
      })) {
    return false;
  }
  if (nBlocks != ptHeader->atActiveValues[EKeyType_Data].nSetKeys) {
    SETTINGS_LOG_ERROR(where, u"Number of data block elements is invalid.");
    return false;
  }
  ptHeader->ibDataBlocks = ToOffset(ibRunning);
  ibRunning += cbBlocks;
  ptHeader->cbData = ToOffset(ibRunning);
  return true;
}

// Copies the bit array that tells which keys the packed values belong to. The header must already
// have its offset, and its byte count must equal that of the source.
bool CZoruPrivateDevmodeSettingsExporter::CopyBitArrayData(const _TActiveValuesHeader* ptActiveValues,
                                                           const _TBitArray* ptBitArray) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::CopyBitArrayData";
  if (!m_ptPrivateDmDatabase) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptPrivateDm is invalid");
    return false;
  }
  if (!ptActiveValues) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptActiveValues is invalid");
    return false;
  }
  if (!ptBitArray) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptBitArray is invalid");
    return false;
  }
  const DWORD cbData = m_ptPrivateDmDatabase->cbData;
  if (ptActiveValues->ibBitArray >= cbData) {
    SETTINGS_LOG_ERROR(where, u"Offset greater than data size.");
    return false;
  }
  if (ptBitArray->cbBitArray != ptActiveValues->cbBitArray) {
    SETTINGS_LOG_ERROR(where, u"Byte counts don't match.");
    return false;
  }
  // Written as a subtraction so that it cannot overflow; the check above guarantees that the
  // offset is below cbData. With cbData 100 and offset 90, a length of 20 exceeds the remaining 10
  // and is refused.
  if (ptActiveValues->cbBitArray > cbData - ptActiveValues->ibBitArray) {
    SETTINGS_LOG_ERROR(where, u"Byte array size insufficient.");
    return false;
  }
  if (ptBitArray->cbBitArray) {
    std::memcpy(m_ptPrivateDmDatabase->abData + ptActiveValues->ibBitArray, ptBitArray->pbBitArray,
                ptBitArray->cbBitArray);
  }
  return true;
}

// Bounds-checked copy into the scratch data area. The offset is 64 bits wide, so adding the length
// does not wrap for the offsets used here, and a write may end exactly at cbData.
bool CZoruPrivateDevmodeSettingsExporter::WriteToDataArea(ULONGLONG ib, const void* pv, DWORD cb, LPCWSTR where) {
  if (ib + cb > m_ptPrivateDmDatabase->cbData) {
    SETTINGS_LOG_ERROR(where, u"Byte array size insufficient.");
    return false;
  }
  // An empty data block may come with a null pointer, which must not reach memcpy.
  if (cb) std::memcpy(m_ptPrivateDmDatabase->abData + ib, pv, cb);
  return true;
}

// Packs the booleans by their rank among the set keys, lowest bit first. If keys 2, 5 and 9 are
// set to true, false and true, they go to bits 0, 1 and 2, and the first byte becomes 5.
bool CZoruPrivateDevmodeSettingsExporter::CopyBoolValues() {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::CopyBoolValues";
  if (!CheckCopyState(where)) return false;
  const _TActiveValuesHeader& tHeader = m_ptPrivateDmDatabase->atActiveValues[EKeyType_Bool];
  DWORD nWritten = 0;
  for (DWORD key = 0; key < BOOL_KEY_COUNT; ++key) {
    if (!CSettingsHelper::IsBitSet(SetValuesOf(EKeyType_Bool), key)) continue;
    bool fValue = false;
    if (!m_pDatabase->GetBool(key, &fValue)) {
      SETTINGS_LOG_ERROR(where, u"m_pDatabase->GetBool(%d) failed.", key);
      return false;
    }
    // This method writes to the array directly, so this is its bounds check. Leaving the loop
    // early makes the count differ from nSetKeys, and the method then fails.
    if (nWritten / 8 >= tHeader.cbValues) break;
    BYTE& bValues = m_ptPrivateDmDatabase->abData[tHeader.ibValues + nWritten / 8];
    const BYTE mask = static_cast<BYTE>(1u << (nWritten % 8));
    // Clears the bit for false as well as setting it for true, so the result does not depend on
    // what the byte held before.
    bValues = fValue ? static_cast<BYTE>(bValues | mask) : static_cast<BYTE>(bValues & ~mask);
    ++nWritten;
  }
  if (nWritten != tHeader.nSetKeys) {
    SETTINGS_LOG_ERROR(where, u"Element count is invalid.");
    return false;
  }
  return true;
}

// Shared precondition of the value copies: a source database and a scratch target. It logs under
// the caller's name so that the message shows which copy was refused.
bool CZoruPrivateDevmodeSettingsExporter::CheckCopyState(LPCWSTR where) {
  if (!m_pDatabase) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pDatabase is invalid");
    return false;
  }
  if (!m_ptPrivateDmDatabase) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_ptPrivateDmDatabase is invalid");
    return false;
  }
  return true;
}

// Common body for DWORD and enum values, which both take four bytes per set key. Pass no other
// type: whatever is not a DWORD is read as an enum.
bool CZoruPrivateDevmodeSettingsExporter::CopyFourByteValues(DWORD type, LPCWSTR where, LPCWSTR readFailure) {
  if (!CheckCopyState(where)) return false;
  const _TActiveValuesHeader& tHeader = m_ptPrivateDmDatabase->atActiveValues[type];
  DWORD nWritten = 0;
  // Stops as soon as the section is full, so unset keys after the last value are not examined.
  for (DWORD key = 0; key < VOCABULARY_KEY_COUNTS[type] && nWritten * 4 < tHeader.cbValues; ++key) {
    if (!CSettingsHelper::IsBitSet(SetValuesOf(type), key)) continue;
    DWORD dwValue = 0;
    LONG lValue = 0;
    const bool fRead =
        type == EKeyType_Dword ? m_pDatabase->GetDword(key, &dwValue) : m_pDatabase->GetEnum(key, &lValue);
    if (!fRead) {
      // readFailure is itself the format string, so it needs exactly one placeholder for the key.
      SETTINGS_LOG_ERROR(where, readFailure, key);
      return false;
    }
    // The conversion keeps the bit pattern, so an enum of -1 is stored as 0xFFFFFFFF.
    if (type == EKeyType_Enum) dwValue = static_cast<DWORD>(lValue);
    // The position follows the number written, not the key: with ibValues 28, the third value goes
    // to 28 + 2 * 4 = 36.
    if (!WriteToDataArea(static_cast<ULONGLONG>(tHeader.ibValues) + nWritten * 4, &dwValue, 4, where)) return false;
    ++nWritten;
  }
  if (nWritten != tHeader.nSetKeys) {
    SETTINGS_LOG_ERROR(where, u"Element count is invalid.");
    return false;
  }
  return true;
}

bool CZoruPrivateDevmodeSettingsExporter::CopyDwordValues() {
  return CopyFourByteValues(EKeyType_Dword, u"CZoruPrivateDevmodeSettingsExporter::CopyDwordValues",
                            u"m_pDatabase->GetDword(%d) failed.");
}

bool CZoruPrivateDevmodeSettingsExporter::CopyEnumValues() {
  return CopyFourByteValues(EKeyType_Enum, u"CZoruPrivateDevmodeSettingsExporter::CopyEnumValues",
                            u"m_pDatabase->GetEnum(%d) failed.");
}

// Writes an entry and a text for each set string, the entries in the type's value section and the
// texts one after another from ibStrings. With ibStrings 200, a text of two units and an empty one
// give the entries {6, 200} and {2, 206}.
bool CZoruPrivateDevmodeSettingsExporter::CopyStringValues() {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::CopyStringValues";
  if (!CheckCopyState(where)) return false;
  const _TActiveValuesHeader& tHeader = m_ptPrivateDmDatabase->atActiveValues[EKeyType_String];
  const ULONGLONG ibStrings = m_ptPrivateDmDatabase->ibStrings;
  ULONGLONG cbWritten = 0;
  DWORD nWritten = 0;
  const bool fCopied = ForEachStringValue(where, [&](const std::u16string& sValue) {
    // The length includes the terminator, which c_str() supplies, so the write below copies it
    // along with the text.
    const DWORD cbText = static_cast<DWORD>(2 * sValue.size() + 2);
    const _TPrivateDmValueEntry tEntry{cbText, ToOffset(ibStrings + cbWritten)};
    // The step of 8 has to equal sizeof(_TPrivateDmValueEntry), by which the header sized this
    // table.
    if (!WriteToDataArea(static_cast<ULONGLONG>(tHeader.ibValues) + 8ull * nWritten, &tEntry, sizeof(tEntry), where) ||
        !WriteToDataArea(ibStrings + cbWritten, sValue.c_str(), cbText, where)) {
      return false;
    }
    cbWritten += cbText;
    ++nWritten;
    return true;
  });
  if (!fCopied) return false;
  // Only an upper bound, because the data blocks follow the texts; the last section can demand an
  // exact end.
  if (ibStrings + cbWritten > m_ptPrivateDmDatabase->cbData) {
    SETTINGS_LOG_ERROR(where, u"String data size is invalid");
    return false;
  }
  if (nWritten != tHeader.nSetKeys) {
    SETTINGS_LOG_ERROR(where, u"Element count is invalid.");
    return false;
  }
  return true;
}

// Works like the string copy, but lengths are taken as they are, without a terminator. Blocks of
// 10, 0 and 4 bytes from offset 300 give the entries {10, 300}, {0, 310} and {4, 310}, and the
// area ends at 314.
bool CZoruPrivateDevmodeSettingsExporter::CopyDataValues() {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::CopyDataValues";
  if (!CheckCopyState(where)) return false;
  const _TActiveValuesHeader& tHeader = m_ptPrivateDmDatabase->atActiveValues[EKeyType_Data];
  const ULONGLONG ibBlocks = m_ptPrivateDmDatabase->ibDataBlocks;
  ULONGLONG cbWritten = 0;
  DWORD nWritten = 0;
  const bool fCopied = ForEachDataValue(where, [&](const void* pvValue, DWORD cbValue) {
    const _TPrivateDmValueEntry tEntry{cbValue, ToOffset(ibBlocks + cbWritten)};
    if (!WriteToDataArea(static_cast<ULONGLONG>(tHeader.ibValues) + 8ull * nWritten, &tEntry, sizeof(tEntry), where) ||
        !WriteToDataArea(ibBlocks + cbWritten, pvValue, cbValue, where)) {
      return false;
    }
    cbWritten += cbValue;
    ++nWritten;
    return true;
  });
  if (!fCopied) return false;
  // The blocks are the last section, so they must end exactly at cbData. This also holds with no
  // blocks at all, when ibBlocks already equals cbData.
  if (ibBlocks + cbWritten != m_ptPrivateDmDatabase->cbData) {
    SETTINGS_LOG_ERROR(where, u"Data block data size is invalid.");
    return false;
  }
  if (nWritten != tHeader.nSetKeys) {
    SETTINGS_LOG_ERROR(where, u"Element count is invalid.");
    return false;
  }
  return true;
}

// One-call form for callers that need no exporter of their own. Both pointers are tested before
// the block is reset, so a missing manager leaves it unchanged. A false result may still come with
// a partly filled block, as RefreshAll writes what it could collect.
bool CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings(ITarnuSettingsManager* pManager,
                                                                    _TPrivateDm* ptPrivateDm) {
  static constexpr LPCWSTR where = u"CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings";
  if (!pManager) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pManager is invalid");
    return false;
  }
  if (!ptPrivateDm) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptPrivateDm is invalid");
    return false;
  }
  // Runs before the export, so ReadGeometry sees the block's flags as this call leaves them.
  InitializeEmptyPrivateDm(ptPrivateDm);
  CZoruPrivateDevmodeSettingsExporter exporter;
  // The order is required, since each step needs the state set by the one before, and && stops at
  // the first failure. The local exporter only borrows both arguments and releases its own objects
  // on return.
  return exporter.Init(pManager) && exporter.InitWithPrivateDm(ptPrivateDm) && exporter.RefreshAll();
}
