/*
 * Puts the typed store behind a layer that fills it on demand. A getter checks the key, asks the
 * importers for a value if the store has none or the caller forces it, and then reads the store. A
 * setter writes the store first and may then let the importers run over the same key. Import and
 * Export instead refresh everything through each list in order. Init must come first, because it
 * creates the store and fills both lists; Delete releases all of it.
 */
#include "common/settings/CTarnuSettingsManager.h"

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/settings/SettingsLog.h"

CTarnuSettingsManager::CTarnuSettingsManager() = default;

// The qualified call names this class's own Delete, the version that runs during destruction in
// any case.
CTarnuSettingsManager::~CTarnuSettingsManager() { CTarnuSettingsManager::Delete(); }

// Builds a new store, then initialises the importers and exporters in list order. Either list may
// be null, which means there are none of that kind. A failure returns at once and undoes nothing:
// the store and the entries already added stay until Delete.
bool CTarnuSettingsManager::Init(ITarnuSettingsManager* pOwner, const TSettingsImporterList* pImporters,
                                 const TSettingsExporterList* pExporters) {
  static constexpr LPCWSTR where = u"CTarnuSettingsManager::Init";
  if (!pOwner) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pManager is invalid");
    return false;
  }
  // Creating the store and growing the lists can throw, so the whole body runs as a lambda under
  // CaughtAs, with false as the result for that case. The returns inside leave the lambda, not
  // Init itself.
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
    m_pDatabase = std::make_unique<CTarnuSettingsDatabase>();
    if (!m_pDatabase->Init()) {
      SETTINGS_LOG_ERROR(where, u"Init failed");
      return false;
    }
    if (pImporters) {
      for (ITarnuSettingsImporter* pImporter : *pImporters) {
        if (!pImporter) {
          Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pImporter is invalid");
          return false;
        }
        // Importers receive pOwner, not this object, so they work through the interface the caller
        // chose.
        if (!pImporter->Init(pOwner)) {
          SETTINGS_LOG_ERROR(where, u"Init failed");
          return false;
        }
        // An entry joins the list only after its own Init succeeded, so refreshes do not reach one
        // that is not ready. From here on Delete will delete it.
        m_lstImporters.push_back(pImporter);
      }
    }
    if (pExporters) {
      for (ITarnuSettingsExporter* pExporter : *pExporters) {
        if (!pExporter) {
          Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pExporter is invalid");
          return false;
        }
        if (!pExporter->Init(pOwner)) {
          SETTINGS_LOG_ERROR(where, u"Init failed");
          return false;
        }
        m_lstExporters.push_back(pExporter);
      }
    }
    return true;
  });
}

// Stops at the first importer that fails; what earlier ones have done is kept. With no importers
// it succeeds.
bool CTarnuSettingsManager::Import() {
  static constexpr LPCWSTR where = u"CTarnuSettingsManager::Import";
  for (ITarnuSettingsImporter* pImporter : m_lstImporters) {
    if (!pImporter) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pImporter is invalid");
      return false;
    }
    if (!pImporter->RefreshAll()) {
      SETTINGS_LOG_ERROR(where, u"RefreshAll failed");
      return false;
    }
  }
  return true;
}

// Runs the exporters in list order and, like Import, gives up at the first failure without undoing
// earlier ones.
bool CTarnuSettingsManager::Export() {
  static constexpr LPCWSTR where = u"CTarnuSettingsManager::Export";
  for (ITarnuSettingsExporter* pExporter : m_lstExporters) {
    if (!pExporter) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pExporter is invalid");
      return false;
    }
    if (!pExporter->RefreshAll()) {
      SETTINGS_LOG_ERROR(where, u"RefreshAll failed");
      return false;
    }
  }
  return true;
}

// The shared gate of getters, setters and HoldsValue. True means the key is in range, the store
// exists and no refresh failed; it does not promise a value, since there may be no importer that
// supports the key. Callers therefore still need the store's own answer.
bool CTarnuSettingsManager::CheckKeyIsValidAndRefresh(DWORD key, DWORD count, DWORD type, bool fForce) {
  static constexpr LPCWSTR where = u"CTarnuSettingsManager::CheckKeyIsValidAndRefresh";
  // Keys count from 0: with a count of 3, key 2 passes and key 3 is refused.
  if (key >= count) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Key(%d) is out of range", key);
    return false;
  }
  if (!m_pDatabase) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pDatabase is invalid");
    return false;
  }
  // A value already held is reused, so importers are asked again only when the caller forces it.
  if (!fForce && m_pDatabase->IsKeyValid(key, type)) return true;
  // Every supporting importer refreshes the key in list order; the last one that gives a value wins.
  for (ITarnuSettingsImporter* pImporter : m_lstImporters) {
    if (!pImporter) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pImporter is invalid");
      return false;
    }
    // An importer that does not support the key is skipped and is no failure. One that supports it
    // but cannot refresh it ends the whole call, even if an earlier importer succeeded.
    if (pImporter->IsKeySupported(key, type) && !pImporter->RefreshValue(key, type)) {
      SETTINGS_LOG_ERROR(where, u"RefreshValue(%d) of type (%d) failed", key, type);
      return false;
    }
  }
  return true;
}

bool CTarnuSettingsManager::GetBool(DWORD key, bool* pfValue, bool fForce) {
  if (!pfValue) {
    Refuse(u"CTarnuSettingsManager::GetBool", __LINE__, ERROR_INVALID_DATA, u"ppsValue is invalid");
    return false;
  }
  // The order matters: the check on the left has proved that m_pDatabase is not null before the
  // right side uses it. If no importer gave a value, the store's getter is what returns false. The
  // other getters follow the same pattern.
  return CheckKeyIsValidAndRefresh(key, BOOL_KEY_COUNT, EKeyType_Bool, fForce) && m_pDatabase->GetBool(key, pfValue);
}

bool CTarnuSettingsManager::GetDword(DWORD key, DWORD* pdwValue, bool fForce) {
  if (!pdwValue) {
    Refuse(u"CTarnuSettingsManager::GetDword", __LINE__, ERROR_INVALID_DATA, u"ppsValue is invalid");
    return false;
  }
  return CheckKeyIsValidAndRefresh(key, DWORD_KEY_COUNT, EKeyType_Dword, fForce) &&
         m_pDatabase->GetDword(key, pdwValue);
}

bool CTarnuSettingsManager::GetEnum(DWORD key, LONG* pvValue, bool fForce) {
  if (!pvValue) {
    Refuse(u"CTarnuSettingsManager::GetEnum", __LINE__, ERROR_INVALID_DATA, u"ppsValue is invalid");
    return false;
  }
  return CheckKeyIsValidAndRefresh(key, ENUM_KEY_COUNT, EKeyType_Enum, fForce) && m_pDatabase->GetEnum(key, pvValue);
}

bool CTarnuSettingsManager::GetString(DWORD key, std::u16string** ppsValue, bool fForce) {
  if (!ppsValue) {
    Refuse(u"CTarnuSettingsManager::GetString", __LINE__, ERROR_INVALID_DATA, u"ppsValue is invalid");
    return false;
  }
  // The string handed out belongs to the store. It must go back through FreeString, and it dies
  // with the store at Delete or at another Init.
  return CheckKeyIsValidAndRefresh(key, STRING_KEY_COUNT, EKeyType_String, fForce) &&
         m_pDatabase->GetString(key, ppsValue);
}

bool CTarnuSettingsManager::GetData(DWORD key, void** ppvData, DWORD* pcbData, bool fForce) {
  static constexpr LPCWSTR where = u"CTarnuSettingsManager::GetData";
  // Both outputs are checked before the refresh, so a bad call does not set the importers to work.
  if (!ppvData) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ppvData is invalid");
    return false;
  }
  if (!pcbData) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pcbData is invalid");
    return false;
  }
  // A held empty block succeeds with a null pointer and size 0, so callers must judge by the
  // result and not by the pointer.
  return CheckKeyIsValidAndRefresh(key, DATA_KEY_COUNT, EKeyType_Data, fForce) &&
         m_pDatabase->GetData(key, ppvData, pcbData);
}

bool CTarnuSettingsManager::HoldsValue(DWORD key, DWORD type) {
  // The type is tested first because it indexes VOCABULARY_KEY_COUNTS. The final IsKeyValid is
  // needed because the check in the middle also succeeds when no importer supplied anything. An
  // unset key may thus trigger a refresh here.
  return type < KEY_TYPE_COUNT && CheckKeyIsValidAndRefresh(key, VOCABULARY_KEY_COUNTS[type], type, false) &&
         m_pDatabase->IsKeyValid(key, type);
}

bool KeyHoldsValue(ITarnuSettingsManager* pManager, DWORD key, DWORD type) {
  // The cast gives null both for a null pointer and for another implementation of the interface.
  // In those cases the answer is true, so true from here is proof of a value only for this class.
  auto* manager = dynamic_cast<CTarnuSettingsManager*>(pManager);
  return manager == nullptr || manager->HoldsValue(key, type);
}

// The setters store first; a refresh flag then lets the importers replace the value just set.
#define SETTINGS_MANAGER_SET(where, count, type, store)                     \
  if (!m_pDatabase) {                                                       \
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pDatabase is invalid"); \
    return false;                                                           \
  }                                                                         \
  return (store) && CheckKeyIsValidAndRefresh(key, count, type, fRefresh)

// The store expression is pasted into the macro after its null check, so m_pDatabase is not used
// before it is tested. With fRefresh false, the key just stored already counts as valid and the
// importers are not asked.
bool CTarnuSettingsManager::SetBool(DWORD key, bool fValue, bool fRefresh) {
  SETTINGS_MANAGER_SET(u"CTarnuSettingsManager::SetBool", BOOL_KEY_COUNT, EKeyType_Bool,
                       m_pDatabase->SetBool(key, fValue));
}

// For example, SetDword(5, 42, true) stores 42 and then makes each importer that supports key 5
// refresh it. If such a refresh fails, the result is false although the store was already written.
bool CTarnuSettingsManager::SetDword(DWORD key, DWORD dwValue, bool fRefresh) {
  SETTINGS_MANAGER_SET(u"CTarnuSettingsManager::SetDword", DWORD_KEY_COUNT, EKeyType_Dword,
                       m_pDatabase->SetDword(key, dwValue));
}

bool CTarnuSettingsManager::SetEnum(DWORD key, const LONG* pvValue, bool fRefresh) {
  SETTINGS_MANAGER_SET(u"CTarnuSettingsManager::SetEnum", ENUM_KEY_COUNT, EKeyType_Enum,
                       m_pDatabase->SetEnum(key, pvValue));
}

bool CTarnuSettingsManager::SetString(DWORD key, LPCWSTR pwsValue, bool fRefresh) {
  SETTINGS_MANAGER_SET(u"CTarnuSettingsManager::SetString", STRING_KEY_COUNT, EKeyType_String,
                       m_pDatabase->SetString(key, pwsValue));
}

// The size limit and the empty block are handled by the store; if it refuses, the && skips the
// refresh.
bool CTarnuSettingsManager::SetData(DWORD key, const void* pvData, DWORD cbData, bool fRefresh) {
  SETTINGS_MANAGER_SET(u"CTarnuSettingsManager::SetData", DATA_KEY_COUNT, EKeyType_Data,
                       m_pDatabase->SetData(key, pvData, cbData));
}

#undef SETTINGS_MANAGER_SET

// Only the store that handed out the string can release it, so after Delete there is nothing left
// to call and the request is refused.
void CTarnuSettingsManager::FreeString(std::u16string* psString) {
  if (!m_pDatabase) {
    Refuse(u"CTarnuSettingsManager::FreeString", __LINE__, ERROR_INVALID_DATA, u"m_pDatabase is invalid");
    return;
  }
  m_pDatabase->FreeString(psString);
}

void CTarnuSettingsManager::FreeData(void* pvData) {
  if (!m_pDatabase) {
    Refuse(u"CTarnuSettingsManager::FreeData", __LINE__, ERROR_INVALID_DATA, u"m_pDatabase is invalid");
    return;
  }
  m_pDatabase->FreeData(pvData);
}

// The pointer is only lent: it is null before Init and after Delete, and must not be kept across
// either call.
CTarnuSettingsDatabase* CTarnuSettingsManager::GetDatabase() { return m_pDatabase.get(); }

// Tells whether at least one importer supports the key, without refreshing or reading a value. The
// first one that does ends the search.
bool CTarnuSettingsManager::IsValueImportable(TAnyKey tKey) {
  static constexpr LPCWSTR where = u"CTarnuSettingsManager::IsValueImportable";
  if (tKey.dwKeyType >= KEY_TYPE_COUNT) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Key type(%d) is invalid", tKey.dwKeyType);
    return false;
  }
  for (ITarnuSettingsImporter* pImporter : m_lstImporters) {
    if (!pImporter) {
      Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pImporter is invalid");
      return false;
    }
    bool fSupported = false;
    switch (tKey.dwKeyType) {
      case EKeyType_Bool:
        fSupported = pImporter->IsBoolSupported(tKey.dwKey);
        break;
      case EKeyType_Dword:
        fSupported = pImporter->IsDwordSupported(tKey.dwKey);
        break;
      case EKeyType_Enum:
        fSupported = pImporter->IsEnumSupported(tKey.dwKey);
        break;
      case EKeyType_String:
        fSupported = pImporter->IsStringSupported(tKey.dwKey);
        break;
      // Types from KEY_TYPE_COUNT upwards were refused above, so this branch serves Data keys. A
      // new key type would also land here until it gets a case of its own.
      default:
        fSupported = pImporter->IsDataSupported(tKey.dwKey);
        break;
    }
    if (fSupported) return true;
  }
  return false;
}

bool CTarnuSettingsManager::ExportPdevInfo(struct _TOemPdev*) { return true; }

// Importers and exporters that reached the lists are owned here and deleted here, so nobody else
// may delete them. Clearing the lists removes the dangling pointers, which makes a second call,
// such as the one from the destructor, do nothing.
void CTarnuSettingsManager::Delete() {
  m_pDatabase.reset();
  for (ITarnuSettingsImporter* pImporter : m_lstImporters) delete pImporter;
  m_lstImporters.clear();
  for (ITarnuSettingsExporter* pExporter : m_lstExporters) delete pExporter;
  m_lstExporters.clear();
}
