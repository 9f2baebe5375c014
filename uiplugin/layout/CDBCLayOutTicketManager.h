// The layout of the driver's user interface for the presentation library: the frame kind and
// container id of a container name (a fixed table), and the windows of a container and the
// widgets of a window (the data file's layout tables), each handed to the caller's callback as a
// description record that lives only during the callback. The presentation library calls it
// through its virtual slots, on the thread that shows the dialog.
#pragma once

#include <windows.h>

#include <memory>

#include "common/tickets/CZoruTicketManager.h"

class CDBCLayOutTicketManager : public CZoruTicketManager {
 public:
  // The window that known driver families leave out.
  static constexpr LONG KnownFamilyWindow = 123;

  CDBCLayOutTicketManager() = default;
  ~CDBCLayOutTicketManager() override;

  // Keeps the path (cut to 259 characters) and opens the data file on the calling thread's
  // connection; ZORU_FAILURE when it does not open.
  [[nodiscard]] DWORD SetTicket(LPCWSTR dataFilePath) override;
  // One CZoruContainerInfo for a known name, the callback's result; else ZORU_FAILURE.
  [[nodiscard]] DWORD EnumContainer(LPCWSTR containerName, ZoruEnumCallback callback, LONG_PTR userValue) override;
  // One CZoruWindowInfo per window of the container, in row order; window 123 left out when the
  // skip flag is set. Returns 0.
  [[nodiscard]] DWORD EnumWindows(DWORD containerId, ZoruEnumCallback callback, LONG_PTR userValue,
                                  BOOL skipKnownFamily) override;
  // One CZoruWidgetInfo per widget of the window, in row order (the container id is not used).
  [[nodiscard]] DWORD EnumWidgets(DWORD containerId, DWORD windowId, ZoruEnumCallback callback,
                                  LONG_PTR userValue) override;
  // The frame kind of a known name; ZORU_FAILURE (output untouched) for another.
  [[nodiscard]] DWORD GetFrameTypefromContainerName(LPCWSTR containerName, DWORD* frameKind) override;

  // The table row of the first name equal byte for byte.
  [[nodiscard]] static DWORD FindContainerIndex(const char* name, DWORD* index);

  LPCWSTR Path() const { return m_pPath.get(); }

 private:
  // The row of a wide container name (through the ANSI code page).
  [[nodiscard]] static DWORD FindContainer(LPCWSTR containerName, DWORD* index);

  std::unique_ptr<WCHAR[]> m_pPath;
};
