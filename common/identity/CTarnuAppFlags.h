// The calling application's name and its row of the application-flags table.
#pragma once

#include <windows.h>

#include <string>

class CTarnuAppFlags {
 public:
  static constexpr LONG FlagsNotLookedUp = -2;

  CTarnuAppFlags();
  ~CTarnuAppFlags();
  CTarnuAppFlags(const CTarnuAppFlags&) = delete;
  CTarnuAppFlags& operator=(const CTarnuAppFlags&) = delete;

  // Names the calling process's application; 1 when it could be named.
  [[nodiscard]] BOOL Init();
  // Name := the upper-case executable name of a full path, without folder and extension; 1 when
  // the path has both.
  [[nodiscard]] BOOL BSetAppName(LPCWSTR fullAppPathName);
  // The flags of the application's row (0 without a row); stored for later calls.
  LONG GetAppFlags();

  LONG Flags() const { return m_lFlags; }
  const std::u16string& AppName() const { return m_strAppName; }

 private:
  LONG m_lFlags;
  std::u16string m_strAppName;
};
