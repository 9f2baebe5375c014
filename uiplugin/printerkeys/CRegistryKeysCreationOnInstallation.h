// Printer-data values that other components read and that must exist for every printer of the
// driver (class 4280): written the first time the property sheets of a printer are built, then
// the printer is marked done ("RegistryKeyCreationComplete") and later openings write nothing.
// The machine-wide setting that lets every user manage forms is not changed from here: granting
// that right is the installation's decision, not a side effect of opening the preferences; the
// printer's installation (the plug-in's printer-initialise event) writes it with BSetRegistryKeys.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeature.h"

class CRegistryKeysCreationOnInstallation : public CZoruFeature {
 public:
  static constexpr DWORD RegistryKeysClass = 4280;
  static constexpr WCHAR MarkerValue[] = u"RegistryKeyCreationComplete";
  static constexpr WCHAR PrinterDataKey[] = u"PrinterDriverData";
  static constexpr WCHAR PrintKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print";
  static constexpr WCHAR ManageFormsValue[] = u"AllowUserManageForms";
  static constexpr DWORD ManageFormsData = 999;

  // One value of the table, all REG_DWORD.
  struct Row {
    LPCWSTR valueName;
    DWORD data;
  };
  // The printer-data values, in the order they are written.
  static constexpr Row PrinterRows[] = {
      {u"HDICommunication", 1}, {u"HighSpeed", 1}, {u"CustomDeviceCapabilityType_5851", 1}};

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD CreateOptionPost() override;

  // Writes the table's printer-data values (a failing row does not stop the others).
  void createRegKeysOnInstallation();
  // One machine-wide value under HKEY_LOCAL_MACHINE; for the printer's installation, never called
  // when the sheets are built.
  [[nodiscard]] static BOOL BSetRegistryKeys(LPCWSTR keyPath, LPCWSTR valueName, DWORD data);
  // 1 when the printer-data value was written, 0 otherwise.
  [[nodiscard]] BOOL BSetPrinterDriverDataRegistryKeys(LPCWSTR valueName, DWORD data);

 private:
  bool SetPrinterHandle();

  IZoruConfigFeatureDataReader* m_pFeatureDataReader = nullptr;
  HANDLE m_hPrinter = nullptr;
};
