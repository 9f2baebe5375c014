// The media type (class 4116, feature 4116): the data file's media types and the custom media the
// printer's paper list holds, grouped under a node per category in the tree view and made known to
// the host-I/O layer; the recently-used media per user; the media group (4159) following the media
// type's category; DC_MEDIATYPES and DC_MEDIATYPENAMES; the media-type feature of
// PrintCapabilities; and the constraint callbacks that make single media unavailable while given
// other selections hold.
#pragma once

#include <windows.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeatureWithMRU.h"
#include "uiplugin/media/CustomMediaEntry.h"

class CGenericPCHandler;
struct IXMLDOMElement;

class CMediaTypeFeature : public CZoruFeatureWithMRU {
 public:
  // One category of custom media and its node in the tree view.
  struct MediaCategory {
    std::u16string name;
    DWORD stringId;
    DWORD parentOptionId;
    DWORD groupId;
    DWORD added;  // 1 once the node is in the tree view
  };
  // For an option of a feature: the selections (feature -> option) under which it is unavailable.
  using Conditions = std::map<int, int>;
  using ConditionMap = std::map<int, std::map<int, Conditions>>;

  static constexpr DWORD FirstCustomMediaId = 10000;
  static constexpr DWORD CharsPerName = 64;  // of a DC_MEDIATYPENAMES entry, terminator included
  // Media types that leave the media group as it is.
  static constexpr DWORD SupportOption = 254;
  static constexpr DWORD KeepGroupOptions[] = {SupportOption, 78, 81};
  // Features and escapes this class sends to or answers.
  static constexpr DWORD ReturnToPreviousFeature = kFeatureMediaTypeTreeCancel;
  static constexpr DWORD PickerChoiceFeature = kFeatureMediaTypeTreeOK;
  static constexpr DWORD PickerFeature = 6419;
  static constexpr DWORD ConceptPreviewFeature = kFeaturePreview;
  static constexpr DWORD PrintQualityDisplayFeature = 4275;
  static constexpr DWORD HoldFeature = kFeatureHoldForAttendedPrinting;
  static constexpr DWORD ResolutionFeature = kFeatureResolution;
  static constexpr DWORD OptionConditionFeature = 6576;
  static constexpr DWORD BacklitCategory = 9;
  // Picker choices that mean "keep the previous media type".
  static constexpr DWORD PickerKeepChoice = 900;
  // Constraint-callback action codes.
  static constexpr int ActionUnavailable = 5;
  static constexpr int ActionAvailable = 18;
  static constexpr DWORD UnavailableIcon = 127;
  // The conflict dialog of an unavailable medium.
  static constexpr DWORD UnavailableDialog = 930;
  static constexpr WCHAR UnavailableContainer[] = u"FeatureUnavailableWithDescription";
  static constexpr DWORD ConflictTextFeature = 6557;
  static constexpr DWORD ConflictDescriptionFeature = 6561;
  static constexpr DWORD StringConflictFormat = 8637;
  static constexpr DWORD StringMediaType = 3154;
  static constexpr DWORD StringRoll = 8585;
  static constexpr DWORD StringSheet = 4474;
  static constexpr DWORD StringNotAvailable = 8636;

  CMediaTypeFeature();
  ~CMediaTypeFeature() override;

  [[nodiscard]] DWORD CreateOptionPost() override;
  // Adds the custom media of the printer's paper list.
  [[nodiscard]] DWORD AddOptionsByFeature(_TPrivateDm* privateDevmode) override;
  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  // DC_MEDIATYPES and DC_MEDIATYPENAMES.
  [[nodiscard]] DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                                           DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue, DWORD* result,
                                           int* handled) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnApplySettings() override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;
  [[nodiscard]] DWORD OnKillFocusNotify(DWORD featureId, void* unused, LONG_PTR value) override;
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;
  [[nodiscard]] DWORD RemapConflictFeatureID(DWORD* featureId) override;
  [[nodiscard]] DWORD GetCustomConflictList(DWORD featureId, ZoruConflictList* conflicts, DWORD* dialogId,
                                            LPWSTR containerName) override;

  void checkRegistryForCustomPaperAndAdd();
  void addCustomPaperTypes(const CustomMediaEntry& entry);
  void addCustomPaperTypeToTreeView(DWORD optionId, LPCWSTR name, LPCWSTR categoryId);
  void addParentCustomPaperTypeNodeToTreeView(MediaCategory& category);
  void RefreshMediaGroupCategory();
  DWORD AreConditionsMet(int featureId, int optionId) const;
  void ApplyActionToCategory(DWORD featureId, DWORD category, int action);
  void ApplyOptionAction(DWORD featureId, DWORD optionId, int action);

  // Read by the tests.
  const std::list<MediaCategory>& MediaCategories() const { return m_listMediaCategories; }
  const ConditionMap& UnavailableConditions() const { return m_mapUnavailableConditions; }
  int MediaGroupCategory() const { return m_iMediaGroupCategory; }
  const std::list<DWORD>& MRUList() const { return m_MRUList; }

 private:
  [[nodiscard]] static DWORD OptionDetailsCallback(DWORD index, DWORD optionId, LPCWSTR optionName, void* context);
  [[nodiscard]] DWORD OptionDetails(DWORD index, DWORD optionId, LPCWSTR optionName);
  // Whether the model holds the entry that opens the pages' full list of media.
  bool IsSupportPresent();
  // The data file's media types with PrintSchema names into the Feature being built.
  [[nodiscard]] DWORD GetMediaTypePCPropsFromDatabase(CGenericPCHandler& handler);
  void MediaTypePCPropsReader(CGenericPCHandler& handler, const char* nameSpace, const char* name,
                              const char* displayName, DWORD identity, const char* optionIdText);
  // Selects an option of a feature (not user-selected, no re-entry), the kind 4 when the option
  // is marked yellow, else 2.
  void SelectKeepingMark(DWORD classId, DWORD featureId, DWORD optionId, DWORD userSelected);
  // The previous media type, the default one when there is none.
  DWORD PreviousMediaType();
  DWORD OptionStateOr(DWORD featureId, DWORD optionId, DWORD fallback);
  void SendMediaGroupCategory();
  void OnMediaTypeChanged();
  void RecordCondition(int featureId, int optionId, int conditionFeature, int conditionOption);

  std::list<MediaCategory> m_listMediaCategories;
  DWORD m_uiNextCustomMediaId;
  // The answers of one DeviceCapabilities call.
  std::vector<WCHAR> m_pwchMediaTypeNames;
  std::vector<DWORD> m_puiMediaTypeIds;
  int m_iMediaGroupCategory;
  IXMLDOMElement* m_pFeatureNode;
  DWORD m_bUIOpen;
  ConditionMap m_mapUnavailableConditions;
};
