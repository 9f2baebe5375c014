// The about page: a title with the driver's name and the UI plug-in's product version (feature
// 6054), one line per driver file with its file version (6055) and a line with the date of the
// last update notice (6056). Apply stamps the printer with the time in printer data "NotifyDate".
#pragma once

#include <windows.h>
#include <winspool.h>

#include <string>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CPrinterService;

class CZoruAboutTab : public CZoruFeature {
 public:
  static constexpr DWORD FeatureTitle = kFeatureAbout;
  static constexpr DWORD FeatureDriverFiles = kFeatureDriverFiles;
  static constexpr DWORD FeatureNotification = kFeatureNotifications;
  // Kinds of notification lines.
  static constexpr int NotifyLineDate = 0;
  static constexpr int NotifyLineInstalled = 1;
  static constexpr int NotifyLineNotified = 8;
  // Texts of the notification lines.
  static constexpr DWORD DateLabelString = 3044;
  static constexpr DWORD InstalledString = 3045;
  static constexpr DWORD NotifiedString = 3076;
  // Forms of BGetFileVersion.
  static constexpr int ProductVersion = 0;
  static constexpr int FileVersion = 1;
  static constexpr size_t TextChars = 256;

  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD OnApplySettings() override;
  // A further operation of the about page that does nothing.
  [[nodiscard]] virtual DWORD ReservedAboutHook();

  // The version of a file ("%d.%d.%d.%d" of the product or the file version) into 256 characters;
  // a file without a version resource gives the date of its last change ("%d.%d.%d", month first)
  // with hasVersion 0. False when neither can be read.
  static bool BGetFileVersion(LPCWSTR path, LPWSTR out, int* hasVersion, int form);
  // A stored date ("%02d/%02d/%04d:%02d:%02d:%02d" in UTC) as the user's short date in local time,
  // into 256 characters; the stored text itself when it cannot be formatted.
  static void VGetDateFormatForNotification(LPCWSTR stored, LPWSTR out);
  // The user's short date of a day, each piece of one digit with a leading 0 and the first pieces
  // joined with "/"; false when the platform cannot format it.
  static bool BGetDateFormat(const SYSTEMTIME& day, LPWSTR out);

 private:
  void DisplayTitle(const DRIVER_INFO_3W& driver);
  void VFillDriverFileList(const DRIVER_INFO_3W& driver);
  void VFillUpNotifyList();
  void VAddStringToListBox(LPCWSTR path);
  void VAddStringToNotifyListBox(int kind, LPCWSTR date);
  // Adds a line as the feature's next option (ids 1, 2, 3 ... in the order of addition).
  void AddLine(DWORD featureId, const std::u16string& line);
  [[nodiscard]] BOOL SetNotifyDateInRegistry();
  // The printer-data text value (at most 256 bytes); false when absent.
  bool ReadDate(LPCWSTR valueName, std::u16string& date);

  HANDLE m_hPrinter = nullptr;
  CPrinterService* m_pZoruPrinterService = nullptr;
};
