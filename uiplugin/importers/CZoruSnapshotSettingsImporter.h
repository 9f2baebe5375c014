// Computes the settings keys that the rendering plug-in reads from the feature snapshot: each
// supported key has one rule (a feature's current option compared with a constant, a value of one
// of the HbIj data sets, an option's string id or name, a product-data attribute or a fixed value).
// Driven by the settings manager: Init(manager), Init(printer, snapshot), RefreshAll.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/settings/CBaseImporter.h"
#include "uiplugin/importers/HbIjStringMap.h"
#include "uiplugin/importers/TStampData.h"

class IZoruSnapShot;

class CZoruSnapshotSettingsImporter : public CBaseImporter {
 public:
  using DataSet = std::vector<std::string>;

  CZoruSnapshotSettingsImporter();
  ~CZoruSnapshotSettingsImporter() override;

  // Forgets everything of the previous import and marks the supported keys; false for a null
  // manager or when the key set cannot be made.
  [[nodiscard]] bool Init(ITarnuSettingsManager* pManager) override;
  // Every supported key; a key without a value is left as it was, but a key whose data could not
  // be read (the data file failing, not lacking a row) fails the whole refresh.
  bool RefreshAll() override;
  bool RefreshBool(DWORD key) override;
  bool RefreshDword(DWORD key) override;
  bool RefreshEnum(DWORD key) override;
  bool RefreshString(DWORD key) override;
  bool RefreshData(DWORD key) override;
  // The printer and the snapshot of this import; opens the printer's data file on the calling
  // thread's connection.
  virtual bool Init(HANDLE hPrinter, IZoruSnapShot* pSnapshot);
  virtual void Delete();

  // Current option (the default one when the current is not valid); false when unreadable.
  bool getCurrentSelectedOptionForFeature(DWORD featureId, DWORD* optionId);
  // 0 with *isCurrent = (current option == optionId), or ZORU_FAILURE when unreadable.
  [[nodiscard]] DWORD IsCurrentOption(DWORD featureId, DWORD optionId, bool* isCurrent);
  bool getDwordColorFeatures(DWORD* value, DWORD featureId, DWORD colorMode);
  DWORD getStringIDfromCurrentSelectedOption(DWORD featureId);
  // The display name of option 1 of a string feature, when there is a non-empty one.
  void AssignStringValue(DWORD featureId, std::u16string* value);
  void FillStampData(_TStampData* stampData);

  // HbIj data sets: true when the set exists (built now or before). One that cannot be read from
  // the data file is not kept and marks the refresh as failed.
  bool GetHbIjStaticDataSettings();
  bool GetHbIjMediaTypeSettings();
  bool GetHbIjPrintQualitySettings();
  bool GetHbIjPaperSizeSettings();
  bool GetHbIjMarginDataSettings();
  bool GetHbIjPDODataSettings();
  bool GetHbIjCommandList();
  static bool GetAssociatedString(DWORD keyType, DWORD key, const HbIjStringMapEntry* map, DWORD mapLength,
                                  const DataSet* values, std::string* value);
  bool GetDword(DWORD queryType, DWORD key, DWORD* value);
  bool GetEnum(DWORD queryType, DWORD key, DWORD* value);
  bool GetString(DWORD queryType, DWORD key, std::string* value);

  const std::vector<BYTE>& CommandListBlock() const { return m_commandList; }

 private:
  // The value of one key by its rule; false when the rule gives no value.
  bool BoolValue(DWORD key, bool* value);
  bool DwordValue(DWORD key, DWORD* value);
  bool EnumValue(DWORD key, LONG* value);
  bool StringValue(DWORD key, std::u16string* value);
  bool DataValue(DWORD key, std::vector<BYTE>* value);
  // Bool 30: no roll width is chosen for the automatic rotation ("any roll" or the default option).
  bool NoRollWidthChosen(bool* value);
  bool RollWidthKey(DWORD* value);
  // The percentage the job is printed at (Dword 2): the scale only while the page is resized by a
  // percentage; in the other resizing modes the page is printed at its size or fitted, and a scale
  // left from the percentage mode waits for it.
  bool ScalingPercentage(DWORD* value);
  bool RollWidthList(std::u16string* value);
  bool ApplicationPath(std::u16string* path);
  bool CurrentOptionDisplayName(DWORD featureId, std::u16string* value);
  // "F is n": false without a value when F is unreadable.
  bool OptionIs(DWORD featureId, DWORD optionId, bool* value);
  // The option of the layout with margins (4273): the oversize one (2) while the paper is an
  // oversize paper, whose margins lie outside the page on every road; else the current option.
  bool MarginLayoutOption(DWORD* option);
  bool HasSnapshot(LPCWSTR method);
  bool BuildDataSet(DWORD queryType);
  DataSet* DataSetOf(DWORD queryType);
  bool LookUp(DWORD queryType, DWORD keyType, DWORD key, std::string* value);
  bool LookUpNumber(DWORD queryType, DWORD keyType, DWORD key, DWORD* value, LPCWSTR method);
  bool PaperValues(DWORD optionId, bool paperIdFirst, DataSet* values);
  bool CheckRefresh(LPCWSTR method, LPCWSTR typeName, DWORD key, bool supported, bool needsSnapshot);
  // Answers the product data's status; a table that cannot be read marks the refresh as failed.
  [[nodiscard]] DWORD ProductDataRead(DWORD status);

  IZoruSnapShot* m_pSnapshot = nullptr;
  std::unique_ptr<DataSet> m_pStaticData;
  std::unique_ptr<DataSet> m_pMediaType;
  std::unique_ptr<DataSet> m_pPrintQuality;
  std::unique_ptr<DataSet> m_pPaperSize;
  std::unique_ptr<DataSet> m_pMarginData;
  std::unique_ptr<DataSet> m_pPDOData;
  std::vector<BYTE> m_commandList;
  HANDLE m_hPrinter = nullptr;
  // Set when a key's data could not be read during this refresh (already logged where it failed).
  bool m_bReadFailed = false;
};
