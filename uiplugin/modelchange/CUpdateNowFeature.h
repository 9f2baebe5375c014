// The update-now list of the device settings (feature and class 4185): the models this driver
// serves, the entry of the family's standard model (option 1) and the entry that asks the printer
// which model it is (option 2). Applying another model stores it as the printer's model
// ("UpdateNowModelId") and deletes the old model's stored customisations: custom papers,
// printer-wide QuickSets, the cached device address and the current user's per-user data.
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CUpdateNowFeature : public CZoruFeature {
 public:
  static constexpr DWORD UpdateNowFeature = kFeatureCheckPrinterModel;
  static constexpr DWORD StandardModelOption = 1;
  static constexpr DWORD AskPrinterOption = 2;
  // The model ids option 1 stands for: the family's standard model of product type 3, of the
  // others, and no model stored.
  static constexpr DWORD StandardModelType3 = 46;
  static constexpr DWORD StandardModelOthers = 45;
  // Results of the model comparison.
  static constexpr DWORD ModelUnknown = 1;
  static constexpr DWORD ModelUnchanged = 2;
  static constexpr DWORD ModelChanged = 3;
  // A changed model the printer's data did not take: no model change, nothing reset.
  static constexpr DWORD ModelNotStored = 4;
  // Texts of the answer of the printer.
  static constexpr DWORD CaptionPrinterModel = 8492;
  static constexpr DWORD TextPrinterNotAsked = 8493;
  static constexpr DWORD TextModelNotKnown = 8494;
  static constexpr DWORD TextModelUnchanged = 8495;
  static constexpr DWORD TextModelChanged = 8496;
  // Texts of a model that could not be stored: for want of the right to change the printer's data,
  // and for another reason.
  static constexpr DWORD TextModelNotStoredForRights = 8497;
  static constexpr DWORD TextModelNotStored = 8498;

  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD OnApplySettings() override;

  // Selects the option that stands for the model; 0 when the model has no option.
  [[nodiscard]] DWORD SelectModelOption(DWORD modelId);
  // Stores the model of an option: ModelUnknown, ModelUnchanged, ModelChanged or ModelNotStored
  // (the model id then stays, and the person is told why).
  [[nodiscard]] DWORD SetModelFromOption(DWORD optionId);
  // Deletes the old model's stored customisations.
  [[nodiscard]] DWORD resetRegistryonModelChange();
  // Deletes every sub-key of the current user's key of the printer; its values stay.
  [[nodiscard]] DWORD deleteSubKeysUnderGUIDKey(HANDLE hPrinter);
  // The device model name of a model id in the table of the printer's product type; 1 found.
  [[nodiscard]] DWORD GetModelNameForId(DWORD modelId, LPWSTR name);

  DWORD AppliedOption() const { return m_dwAppliedOption; }
  DWORD ModelId() const { return m_dwModelId; }

 private:
  // Asks the printer its model, tells the user the answer and follows it.
  void UpdateFromPrinter();
  [[nodiscard]] DWORD SelectOption(DWORD optionId);
  // Tells the person that the model could not be stored (the spooler's answer), and shows the
  // model applied again.
  void TellModelNotStored(DWORD storeStatus);
  int ProductType();

  DWORD m_dwAppliedOption = StandardModelOption;
  DWORD m_dwModelId = 0;
};
