// The base of every feature class and itself a complete, data-driven feature: the factory hands
// one out for every class id it has no class of its own for. Every operation of the interface is
// answered; derived features override what they need and keep the slot order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "uiplugin/model/FeaturePTPCInfo.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/model/FeatureEscapes.h"

class CZoruFeature : public IZoruFeature {
 public:
  // Requests between features that the base answers or sends.
  // Product-data key of the product-data flag.
  static constexpr int ProductDataFlagKey = 29;

  CZoruFeature();
  ~CZoruFeature() override;
  CZoruFeature(const CZoruFeature&) = delete;
  CZoruFeature& operator=(const CZoruFeature&) = delete;

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD FeatureUnInit() override;
  [[nodiscard]] DWORD AddFeatureID(DWORD featureId) override;
  [[nodiscard]] DWORD FeatureInitPost() override;
  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD AddOptionsByFeature(_TPrivateDm* privateDevmode) override;
  [[nodiscard]] DWORD GetTreeViewOptionDetails(_TREEVIEW_FEATURE_INFO* treeViewInfo) override;
  [[nodiscard]] DWORD ReservedHookA() override;
  [[nodiscard]] DWORD OnFeatureSelectionChange(DWORD featureId) override;
  [[nodiscard]] DWORD ReservedHookB() override;
  [[nodiscard]] DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) override;
  [[nodiscard]] DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) override;
  [[nodiscard]] DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** buffer) override;
  [[nodiscard]] DWORD FreeData(DWORD featureId, void** buffer) override;
  [[nodiscard]] DWORD ReservedHookC() override;
  [[nodiscard]] DWORD ReservedHookD() override;
  [[nodiscard]] DWORD ReservedHookE() override;
  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD ReservedHookF() override;
  [[nodiscard]] DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                                           DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue, DWORD* result,
                                           int* handled) override;
  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnApplySettings() override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;
  [[nodiscard]] DWORD OnKillFocusNotify(DWORD featureId, void* unused, LONG_PTR value) override;
  [[nodiscard]] DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value) override;
  [[nodiscard]] DWORD OnControlClicked(DWORD featureId) override;
  [[nodiscard]] DWORD OnHyperLinkNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnMouseNotify(DWORD featureId, HWND window, void* data, UINT message) override;
  [[nodiscard]] DWORD OnConstraintAction(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2, LPCSTR actionData3,
                                         int* result) override;
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;
  [[nodiscard]] DWORD ReadString(DWORD stringId, LPWSTR buffer, DWORD* bufferChars) override;
  [[nodiscard]] DWORD RemapConflictFeatureID(DWORD* featureId) override;
  [[nodiscard]] DWORD GetCustomConflictList(DWORD featureId, ZoruConflictList* conflicts, DWORD* dialogId,
                                            LPWSTR containerName) override;
  [[nodiscard]] DWORD EscapeSubFeature(DWORD featureId, DWORD mode, void* in, void* out) override;
  [[nodiscard]] DWORD OnSnapshotUpdateFromDevmode(DWORD* featureId) override;
  [[nodiscard]] DWORD getFeatureCustomData(DWORD featureId, void* buffer) override;
  [[nodiscard]] DWORD OnAdjustImageableArea(HANDLE hPrinter, DEVMODEW* devmode, RECTL* imageableArea,
                                            _TPrivateDm* privateDevmode, int* handled) override;
  // Product-data key 29 as a number, 0 when it is missing.
  virtual int GetProductDataFlag();

  // The feature ids the object serves, in the order they were added.
  const std::vector<DWORD>& FeatureIDs() const { return m_FeatureIDs; }
  int ClassID() const { return m_nClassID; }
  CZoruConfigWorker* Worker() const { return m_pConfigWorker; }

  // A PrintSchema name is present unless it is the text "0" (the data file's absent name).
  static bool IsSchemaName(LPCWSTR name);
  // The namespace text (which carries its own separator) followed by the name, when it has one.
  static std::u16string QualifiedName(LPCWSTR nameSpace, LPCWSTR name);

 protected:
  // A notice to the person: the text of a string id under the caption of another, in a message
  // box over the foreground window; a text that cannot be read stays empty.
  void ShowNotice(DWORD captionStringId, DWORD textStringId);
  // The default PrintSchema conversions' steps that do not touch a document.
  // Fills the scratch lists with the options of one feature (in the worker's enumeration order,
  // the last position first); false when the feature has no PrintSchema name.
  bool CollectSchemaOptions(DWORD featureId);
  // Selects, for the feature whose options were collected, the first option whose VocabMap is the
  // ticket's option name (kind 6, constraints run); the worker's status, or 0 when none matches.
  [[nodiscard]] DWORD SelectOptionByVocabMap(DWORD featureId, const std::u16string& ticketOptionName);
  void ClearScratchLists();
  // The refusals and the answer that the feature classes share: an escape the class does not serve
  // (ZORU_FAILURE), a device capability it does not answer (E_FAIL, the handled flag untouched),
  // and an answer that replaces the core driver's.
  [[nodiscard]] static DWORD RefuseEscape(LPCWSTR method, DWORD requestingFeatureId, DWORD escapeId);
  [[nodiscard]] static DWORD RefuseCapability(LPCWSTR method, WORD capability, LPCWSTR featureName);
  [[nodiscard]] static DWORD AnswerCapability(DWORD value, DWORD* result, int* handled);
  // The feature's PrintSchema names, null when it has none (CZoruFeaturePrintSchema.cpp).
  const _FEATURE_PTPC_INFO* SchemaInfo(DWORD featureId);
  // The callback of the option collector; ZORU_FAILURE without an object.
  [[nodiscard]] static DWORD OptionPTPCInfoCallback(DWORD index, DWORD optionId, LPCWSTR optionName, void* context);
  [[nodiscard]] DWORD CollectOptionPTPCInfo(DWORD index, DWORD optionId, LPCWSTR optionName);

  CZoruConfigWorker* m_pConfigWorker;
  std::vector<DWORD> m_FeatureIDs;
  int m_nClassID;
  std::vector<std::u16string> m_OptionNameSpaces;
  std::vector<std::u16string> m_OptionVocabMaps;
  std::vector<DWORD> m_OptionIDs;
  std::vector<std::u16string> m_OptionDisplayNames;
  std::vector<DWORD> m_OptionIdentityFlags;
  DWORD m_nCurrentFeatureID;
};
