// The QuickSet feature (class 4276, feature 4328): named sets of values for the features of the
// data file's QuickSet list. Predefined sets come from the data file (FDT4328, with regional
// values), custom sets from the registry: a user who may change the printer's data saves
// printer-wide sets that every user sees, any other user sets under his own key that only he
// sees. Picking a set applies it to the snapshot; the object follows later changes of document
// features, deselects the set when the settings leave it and selects it again when they return.
// Stored values that are no longer valid (a deleted paper) are corrected in the store. The save
// dialog (controls 6387 to 6390) saves, replaces and deletes custom sets.
//
// CZoruQuickSetFeature.cpp holds loading, matching and applying; CZoruQuickSetFeatureStorage.cpp
// the registry stores; CZoruQuickSetFeatureSave.cpp the save dialog's actions.
#pragma once

#include <windows.h>

#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/featureids/ExtraFeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/quicksets/QuickSetRecord.h"

class CPrinterService;
struct PAPERSIZEDETAILS;

class CZoruQuickSetFeature : public CZoruFeature {
 public:
  static constexpr DWORD QuickSetClass = 4276;
  static constexpr DWORD QuickSetFeature = kFeatureQuickSets;
  // Option 1 is the template of the custom sets' records; option 11 is no set.
  static constexpr DWORD TemplateOption = 1;
  static constexpr DWORD NoSet = 11;
  static constexpr DWORD FirstCustomId = 500;
  static constexpr DWORD PrinterWideIdBit = 0x40000000;
  // Controls of the save dialog.
  static constexpr DWORD SaveAsControl = kFeatureSaveAs;
  static constexpr DWORD DeleteControl = kFeatureDelete;
  static constexpr DWORD NameBoxControl = kFeatureCancel;
  static constexpr DWORD SaveControl = kFeatureSave;
  // Features the object reads beside its list.
  static constexpr DWORD PaperSizeFeature = kFeaturePaperSize;
  static constexpr DWORD MediaTypeFeature = kFeatureMediaType;
  static constexpr DWORD PaperSourceFeature = kFeaturePaperSource;
  static constexpr DWORD LayoutModeFeature = kFeatureMarginsLayoutMode;
  static constexpr DWORD ImageEnlargementFeature = kFeatureBorderlessMode;
  static constexpr DWORD MarginOptionsFeature = kFeatureMarginsLayoutOptions;
  // Custom paper-size ids of an older generation.
  static constexpr DWORD FirstOlderCustomPaperId = 4097;
  static constexpr DWORD LastOlderCustomPaperId = 5119;
  // Escapes answered.
  // Escapes sent to the paper size.
  // The feature that receives the QuickSet list's help id after a set is applied.
  static constexpr DWORD HelpFeature = 6601;
  // Message texts and caption.
  static constexpr DWORD QuickSetCaptionString = 8329;
  static constexpr DWORD EmptyNameString = 875;
  static constexpr DWORD DeleteQuestionString = 877;
  static constexpr DWORD ReplaceQuestionString = 8331;
  static constexpr DWORD NameTakenString = 8332;
  static constexpr DWORD UnstorableNameString = 8333;
  // Registry places.
  static constexpr WCHAR PoolKey[] = u"QXPresetRoot\\CustomShortcutPoolData";
  static constexpr WCHAR CountKey[] = u"QXPresetRoot\\CoustomShortcutCountData";
  static constexpr WCHAR UserPoolKey[] = u"CustomShortcutPoolData";
  static constexpr WCHAR UserCountKey[] = u"RestrictedUserQSCount";
  static constexpr WCHAR LastUsedIdValue[] = u"LastUsedOptionId";
  static constexpr WCHAR AdminCountValue[] = u"AdminQuicksetCount";
  static constexpr WCHAR VersionValue[] = u"OptionIDVersion";
  static constexpr WCHAR WriteTestValue[] = u"QXDUMMY";

  using QuickSetMap = std::map<std::u16string, QUICKSETDETAILS>;

  CZoruQuickSetFeature();
  ~CZoruQuickSetFeature() override;

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD AddOptionsByFeature(_TPrivateDm* privateDevmode) override;
  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD OnFeatureSelectionChange(DWORD featureId) override;
  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;

  // Whether a name can be a stored set's name: at most 259 characters, no backslash (which would
  // name another key) and no control character.
  static bool IsStorableName(const std::u16string& name);
  // Trailing spaces removed while more than one character remains, then the leading ones.
  static void TrimQuicksetName(std::u16string* name);

  // 0 when the user may change the printer's data, 1 otherwise (a write of printer data decides).
  [[nodiscard]] DWORD IsUserRestricted();

  const QuickSetMap& PredefinedSets() const { return m_PredefinedSets; }
  const QuickSetMap& PrinterWideSets() const { return m_PrinterWideSets; }
  const QuickSetMap& PerUserSets() const { return m_PerUserSets; }
  const std::vector<DWORD>& QuickSetFeatureList() const { return m_FeatureList; }
  const std::list<DWORD>& SelectionHistory() const { return m_History; }
  DWORD LastUsedOptionId() const { return m_dwLastUsedOptionId; }

 private:
  enum class MapKind { Predefined = 1, PerUser = 2, PrinterWide = 3 };

  // Loading (CZoruQuickSetFeature.cpp).
  bool BGetPrinterService();
  // The printer's name; empty when it cannot be read.
  std::u16string PrinterName();
  void ReadFeatureList();
  // The machine's key of the printer-wide sets (under the printer's key of HKEY_LOCAL_MACHINE),
  // made for a user who may change the printer's data; another user leaves it to such a user.
  void CreatePresetPoolKey();
  void ReadPredefinedOptions();
  void FillQuickSetDetails();
  bool ReadSetColumn(const char* table, const std::string& setName, DWORD locale, std::map<DWORD, DWORD>* values);
  void AddCustomQuicksetsToSnapshot(const QuickSetMap& sets);
  void RemoveCustomQuicksetsFromSnapshot(const QuickSetMap& sets);

  // Paper-size categories of custom forms and their oversize twins.
  static bool IsCustomFormCategory(DWORD category);
  // A custom paper: an id of the older generation or an option of a custom form's category.
  bool IsCustomPaper(DWORD optionId);

  // Matching and applying.
  const QUICKSETDETAILS* FindQuicksetByOptionId(DWORD optionId) const;
  void UpdateQuicksetButtonStates();
  void CheckQuicksetAgainstSettings();
  void TrackUserSelection(DWORD featureId);
  bool MatchesCurrentSettings(const QUICKSETDETAILS& set);
  void ApplySelectedQuickset();
  // The set's features in the order they are applied: the medium first, so that what it allows
  // (the tray, which backlit film takes away) is there for the values after it, as when a person
  // chooses the medium before them.
  std::vector<DWORD> ApplyOrder() const;
  // The medium's constraints, run as soon as the set changed it.
  void SettleMedium(DWORD featureId, std::map<DWORD, std::optional<DWORD>>* before);
  // Selects the value for the feature (without constraints) when apply says so, and notes in
  // mismatch whether the feature then holds another value.
  void ApplyValue(DWORD featureId, DWORD value, bool apply, bool* mismatch);
  void SelectQuickset(DWORD optionId);
  void SetButtons(DWORD saveAs, DWORD remove);
  void PushHistory(DWORD optionId);
  std::optional<DWORD> Current(DWORD featureId);
  std::optional<DWORD> Default(DWORD featureId);
  // Validity of a value: the option exists and (unless exempted) has a name; the name read.
  bool IsValueValid(DWORD featureId, DWORD value, std::u16string* optionName);
  bool BCheckforValidPaperSize(const QUICKSETDETAILS& set, const std::u16string& optionName, bool* valid,
                               DWORD* paperOptionId);
  void CorrectInvalidOptionInQuicksets(const QuickSetMap& sets, DWORD featureId);
  bool VRetrievePaperSizeDetails(DWORD optionId, PAPERSIZEDETAILS* details);
  void VCopyPaperSizeDetails(const PAPERSIZEDETAILS& details, QUICKSETDETAILS* set);

  // Storage (CZoruQuickSetFeatureStorage.cpp).
  void GetLastUsedOptionIdFromRegistry();
  void FillCustomQuicksetDetailsFromRegistry();
  std::vector<std::u16string> GetCustomQuicksetFromRegistryForAdmin();
  std::vector<std::u16string> GetCustomShortcutsFromRegistryForRestrictedUser();
  std::optional<std::vector<BYTE>> ReadPrinterWideValue(const std::u16string& name);
  std::optional<std::vector<BYTE>> ReadPerUserValue(const std::u16string& name);
  // Reads one stored value into the working record; false when it cannot be used. changed says
  // whether the record must be written back.
  bool ConvertRegRawDataToPSData(const std::vector<BYTE>& value, bool* changed);
  DWORD UpgradeQuicksetOptionId(DWORD featureId, DWORD optionId, bool mediaFlag);
  // The working record into its store: the counters, then the set's value; ERROR_SUCCESS only when
  // every write succeeded (the set's value is not written after a counter that failed).
  [[nodiscard]] DWORD PutCustomQuicksetIntoRegistry();
  [[nodiscard]] DWORD PutCustomQuicksetIntoRegistryForRestricetedUser(const std::vector<BYTE>& block);
  // A set's own value, under its name, in the store of its type; ERROR_SUCCESS when written.
  [[nodiscard]] DWORD PutSetValue(int type, const std::u16string& name, const std::vector<BYTE>& block);
  // The working record stored under its new spelling in place of the replaced set's value, which
  // still carries the old one; on failure the replaced set's bytes go back under its own name.
  [[nodiscard]] DWORD RespellReplacedSet(const std::vector<BYTE>& replacedValue);
  // The counters a save changes, as they were before it.
  struct SaveCounters {
    DWORD lastUsedOptionId;
    DWORD printerWideCount;
    DWORD perUserCount;
    DWORD totalCustomCount;
  };
  // Puts the counters of a save that failed back, in the object and in the store.
  void RestoreCounters(const SaveCounters& before);
  [[nodiscard]] DWORD PutPrinterWideDword(LPCWSTR valueName, DWORD value);
  [[nodiscard]] DWORD PutPerUserDword(LPCWSTR valueName, DWORD value);
  [[nodiscard]] DWORD DeleteCustomQuicksetFromRegistryForAdminUser(const std::u16string& name);
  [[nodiscard]] DWORD DeleteCustomQuicksetFromRegistryForRestrictedUser(const std::u16string& name);
  void putQuicksetVersionIntoRegistry();
  bool HasPrinter(LPCWSTR method);

  // The save dialog (CZoruQuickSetFeatureSave.cpp).
  void OnSaveAs();
  void OnNameTyped();
  void OnSave();
  void OnDelete();
  std::optional<std::u16string> NameBoxText();
  [[nodiscard]] DWORD ValidateQuicksetName();
  bool FindStringinQuicksetMap(const std::u16string& name, MapKind kind, const QUICKSETDETAILS** found);
  DWORD NewOptionId();
  void FillCurrentQuicksetDetails(DWORD optionId);
  void ReplaceQuickset(QuickSetMap* sets, DWORD* count, const QUICKSETDETAILS& set);
  int ShowQuicksetMessage(DWORD textId, UINT type);

  CPrinterService* m_pPrinterService = nullptr;
  HANDLE m_hPrinter = nullptr;
  DWORD m_bRestricted = 0;
  bool m_bOpened = false;
  std::vector<DWORD> m_FeatureList;
  std::vector<std::pair<DWORD, std::string>> m_PredefinedOptions;  // option id, data-file name
  QuickSetMap m_PredefinedSets;
  QuickSetMap m_PrinterWideSets;
  QuickSetMap m_PerUserSets;
  DWORD m_dwPrinterWideCount = 0;
  DWORD m_dwPerUserCount = 0;
  DWORD m_dwTotalCustomCount = 0;
  DWORD m_dwLastUsedOptionId = FirstCustomId;
  std::u16string m_SaveName;
  QUICKSETDETAILS m_Working;
  // The set of the user's own kind that the set being saved replaces.
  std::optional<QUICKSETDETAILS> m_Replaced;
  std::map<DWORD, DWORD> m_TrackedSelections;
  std::list<DWORD> m_History;
};
