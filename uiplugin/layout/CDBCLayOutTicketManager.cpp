/*
 * Supplies the layout of the user interface: containers come from the compiled-in
 * ContainerFrameTable, windows and widgets from a SQLite data file. SetTicket stores the path that
 * EnumWindows and EnumWidgets open again on the calling thread's connection, so it belongs before
 * them; the container lookups need no file. Each item found is filled into a local object and
 * handed to the callback, which must not keep the pointer after it returns.
 */
#include "uiplugin/layout/CDBCLayOutTicketManager.h"

#include <cstring>
#include <vector>

#include "common/data/Database.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/contract/CZoruContainerInfo.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"
#include "uiplugin/contract/CZoruWindowInfo.h"
#include "uiplugin/layout/ContainerFrameTable.h"

namespace {

// EnumWindows reads these columns by position, 0 to 3, so their order here must match its indexes.
constexpr char kWindows[] =
    "SELECT WindowID, WindowStringID, WindowHelp, WindowName FROM UI_WINDOWS_INFO WHERE ContainerID=@ContainerID";
// EnumWidgets looks its columns up by name, so their order is free, but the names, BitampID
// included, must match its strings.
constexpr char kWidgets[] =
    "SELECT ControlID, GroupID, FeatureID, CtrlStringID, BitampID, CtrlHelpID, CtrlType, LabelID, CtrlName, "
    "CtrlState, MaxValue, MinValue, IncrementFactor, LevelID, EndControl, IconID FROM UI_WIDGETS_INFO WHERE "
    "WindowID=@WindowID";

// Opens the stored path on the calling thread's connection and runs the query with one bound
// number, handing each row to the reader.
template <typename ReadRow>
void ForEachRow(LPCWSTR path, const char* query, const char* parameter, int value, ReadRow&& readRow) {
  Database* database = Database::GetInstance();
  if (database == nullptr) return;
  if (path != nullptr) database->zorudb_open(path);
  DatabaseStatement statement;
  if (database->prepareStatement(query, statement) == SQLITE_OK) {
    // The value has to be bound before the first Step, since SQLite refuses to bind to a statement
    // that is running.
    database->zorudb_bind_int(parameter, value, statement);
    while (statement.Step() == SQLITE_ROW) readRow(*database, statement);
  }
  database->zorudb_finalize_stmt(statement);
}

}  // namespace

CDBCLayOutTicketManager::~CDBCLayOutTicketManager() = default;

DWORD CDBCLayOutTicketManager::SetTicket(LPCWSTR dataFilePath) {
  m_pPath.reset();
  m_pPath = std::make_unique<WCHAR[]>(MAX_PATH);
  // A cut path would open another file.
  if (dataFilePath != nullptr && FAILED(QXStr::QXWcsCpy(m_pPath.get(), MAX_PATH, dataFilePath))) return ZORU_FAILURE;
  Database* database = Database::GetInstance();
  // Opening at once lets a file that cannot be opened show in this result; the window and widget
  // enumerations return success even when they find no row.
  return database != nullptr && database->zorudb_open(m_pPath.get()) == SQLITE_OK ? ZORU_SUCCESS : ZORU_FAILURE;
}

// Walks the table from the top with an exact, case-sensitive comparison; the first match wins. On
// failure the index is not written.
DWORD CDBCLayOutTicketManager::FindContainerIndex(const char* name, DWORD* index) {
  if (name == nullptr || index == nullptr) return ZORU_FAILURE;
  for (DWORD row = 0; row < sizeof(ContainerFrameTable) / sizeof(ContainerFrameTable[0]); ++row) {
    if (std::strcmp(ContainerFrameTable[row].name, name) == 0) {
      *index = row;
      return ZORU_SUCCESS;
    }
  }
  return ZORU_FAILURE;
}

DWORD CDBCLayOutTicketManager::FindContainer(LPCWSTR containerName, DWORD* index) {
  char name[MAX_PATH] = {};
  if (containerName != nullptr) {
    // One byte less than the buffer is offered, so the last zero stays and the comparison ends
    // inside it. A null name is looked up as an empty string.
    WideCharToMultiByte(CP_ACP, 0, containerName, -1, name, MAX_PATH - 1, nullptr, nullptr);
  }
  return FindContainerIndex(name, index);
}

DWORD CDBCLayOutTicketManager::EnumContainer(LPCWSTR containerName, ZoruEnumCallback callback, LONG_PTR userValue) {
  DWORD index = 0;
  // A row whose id is 0 counts as missing. The index may be used only after FindContainer has
  // succeeded, so that test stays first.
  if (FindContainer(containerName, &index) != ZORU_SUCCESS || ContainerFrameTable[index].containerId == 0) {
    ZLogMessage(LogLevel::Error, u"CDBCLayOutTicketManager::EnumContainer", __LINE__,
                u"The containerID is Invalid or Zero or not present in database");
    return ZORU_FAILURE;
  }
  CZoruContainerInfo container(static_cast<LONG>(ContainerFrameTable[index].containerId));
  // The callback's status becomes the result, while EnumWindows and EnumWidgets drop it. Without a
  // callback the call only tests that the container exists.
  return callback != nullptr ? callback(&container, userValue) : ZORU_SUCCESS;
}

DWORD CDBCLayOutTicketManager::GetFrameTypefromContainerName(LPCWSTR containerName, DWORD* frameKind) {
  DWORD index = 0;
  if (FindContainer(containerName, &index) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CDBCLayOutTicketManager::GetFrameTypefromContainerName", __LINE__,
                u"Not able to obtain FrameType for Container=%s", containerName != nullptr ? containerName : u"");
    return ZORU_FAILURE;
  }
  if (frameKind != nullptr) *frameKind = ContainerFrameTable[index].frameKind;
  return ZORU_SUCCESS;
}

DWORD CDBCLayOutTicketManager::EnumWindows(DWORD containerId, ZoruEnumCallback callback, LONG_PTR userValue,
                                           BOOL skipKnownFamily) {
  ForEachRow(Path(), kWindows, "@ContainerID", static_cast<int>(containerId),
             [&](Database&, DatabaseStatement& statement) {
               sqlite3_stmt* row = statement.m_pStmt;
               const LONG windowId = sqlite3_column_int(row, 0);
               // Leaves only this row; the loop in ForEachRow goes on with the next.
               if (skipKnownFamily && windowId == KnownFamilyWindow) return;
               if (callback == nullptr) return;
               std::vector<WCHAR> name;
               const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 3));
               CZoruWindowInfo window;
               window.m_ContainerID = static_cast<LONG>(containerId);
               window.m_WindowID = windowId;
               window.m_WindowStringID = sqlite3_column_int(row, 1);
               window.m_WindowHelp = sqlite3_column_int(row, 2);
               if (text != nullptr) {
                 // The conversion gives no more WCHARs than there are bytes, so the length plus
                 // the terminator is enough: "Page" takes 5. The vector is declared before the
                 // window object and therefore outlives it.
                 name.assign(std::strlen(text) + 1, 0);
                 MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, name.data(), static_cast<int>(name.size()));
                 window.m_WindowName = name.data();
               }
               callback(&window, userValue);
             });
  return ZORU_SUCCESS;
}

// The container id is ignored; the window id alone picks the widgets.
DWORD CDBCLayOutTicketManager::EnumWidgets(DWORD, DWORD windowId, ZoruEnumCallback callback, LONG_PTR userValue) {
  ForEachRow(
      Path(), kWidgets, "@WindowID", static_cast<int>(windowId), [&](Database& database, DatabaseStatement& statement) {
        if (callback == nullptr) return;
        auto column = [&](const char* name) { return static_cast<LONG>(database.zorudb_column_int(statement, name)); };
        CZoruWidgetInfo widget;
        widget.m_ControlID = column("ControlID");
        widget.m_GroupID = column("GroupID");
        widget.m_FeatureID = column("FeatureID");
        widget.m_CtrlStringID = column("CtrlStringID");
        widget.m_BitmapID = column("BitampID");
        widget.m_CtrlHelpID = column("CtrlHelpID");
        widget.m_CtrlType = column("CtrlType");
        widget.m_LabelID = column("LabelID");
        widget.m_LevelID = column("LevelID");
        widget.m_EndControl = column("EndControl");
        widget.m_IconID = column("IconID");
        // The state and the value range go into objects the widget points to, so its constructor
        // has to have set both pointers.
        widget.m_pDefaults->m_CtrlState = column("CtrlState");
        widget.m_pProperties->m_IncrementFactor = column("IncrementFactor");
        widget.m_pProperties->m_MinValue = column("MinValue");
        widget.m_pProperties->m_MaxValue = column("MaxValue");
        callback(&widget, userValue);
      });
  return ZORU_SUCCESS;
}
