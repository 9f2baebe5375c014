#include "common/zdf/CZDFManager.h"

#include <sqlite3.h>

#include "DriverFixtureTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "common/zdf/ExtractionFailureWatch.h"

namespace {

class DataFileAcquisitionTest : public driverfixture::FixtureDriverTest {
 protected:
  // The data file path a fresh service of the printer ends up with.
  static std::u16string Acquire(const std::u16string& printer) {
    CPrinterService service(printer.c_str());
    EXPECT_TRUE(service.Initialize());
    WCHAR path[MAX_PATH] = {};
    EXPECT_EQ(service.DWGetZDFPath(path), 0u);
    return path;
  }

  // The per-user "QXZDFInfo" value of a printer; empty when missing.
  static std::u16string UserZdfFile(const std::u16string& printer) {
    HANDLE handle = Open(printer);
    BYTE* data = nullptr;
    DWORD size = 0;
    HKEY key = nullptr;
    std::u16string text;
    if (CRegistry::GetGUIDKeyForRestrictedUser(handle, u"QXZDFInfo", &key, 0)) {
      RegCloseKey(key);
      if (CRegistry::GetDataFromRegistry(handle, u"QXZDFInfo", u"ZDFFile", &data, &size)) {
        text = reinterpret_cast<LPCWSTR>(data);
        LocalFree(data);
      }
    }
    ClosePrinter(handle);
    return text;
  }

  static DWORD UserModelId(const std::u16string& printer) {
    HANDLE handle = Open(printer);
    BYTE* data = nullptr;
    DWORD size = 0;
    DWORD model = 0;
    if (CRegistry::GetDataFromRegistry(handle, u"QXZDFInfo", u"UpdateNowModelId", &data, &size) && size == 4) {
      model = *reinterpret_cast<DWORD*>(data);
    }
    LocalFree(data);
    ClosePrinter(handle);
    return model;
  }

  static std::u16string LocalZdfFile(const std::u16string& printer) {
    HANDLE handle = Open(printer);
    std::u16string text = PrinterText(handle, u"ZDFFile");
    ClosePrinter(handle);
    return text;
  }

  static int LinkRows(const std::u16string& path) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(standin::HostPath(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT count(*) FROM PRINTER_SERVICES_LINK", -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        rows = sqlite3_column_int(statement, 0);
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
  }

  // Writes the driver directory's INI file anew.
  static void ReplaceDriverIni(const std::string& text) {
    zlogtest::WriteTextFile(driverfixture::DriverDirectoryFile(driverfixture::IniFile).c_str(), text);
  }
};

TEST_F(DataFileAcquisitionTest, FirstUseExtractsAndRemembersSecondUseReuses) {
  AddPrinter(u"P1");
  const std::u16string first = Acquire(u"P1");
  EXPECT_EQ(first.rfind(u"C:\\Windows\\Temp\\", 0), 0u);
  EXPECT_TRUE(CZDFManager::IsUsableDataFile(first.c_str()));
  // The links file's three rows have replaced the data file's one (testdata/fixture_links.sql).
  EXPECT_EQ(LinkRows(first), 3);
  EXPECT_EQ(LocalZdfFile(u"P1"), first);
  EXPECT_EQ(Acquire(u"P1"), first);
}

TEST_F(DataFileAcquisitionTest, ADeletedOrReplacedFileIsExtractedAgain) {
  AddPrinter(u"P1");
  const std::u16string first = Acquire(u"P1");
  ASSERT_TRUE(DeleteFileW(first.c_str()));
  const std::u16string second = Acquire(u"P1");
  EXPECT_NE(second, first);
  EXPECT_EQ(LocalZdfFile(u"P1"), second);
  EXPECT_TRUE(CZDFManager::IsUsableDataFile(second.c_str()));

  // Someone else's file under the remembered name is not the printer's data file.
  ASSERT_TRUE(DeleteFileW(second.c_str()));
  zlogtest::WriteTextFile(second.c_str(), "SQLite format 3 planted");
  const std::u16string third = Acquire(u"P1");
  EXPECT_NE(third, second);
  EXPECT_TRUE(CZDFManager::IsUsableDataFile(third.c_str()));

  // A file found usable and then written over where it stands is checked again.
  zlogtest::WriteTextFile(third.c_str(), "SQLite format 3 planted");
  const std::u16string fourth = Acquire(u"P1");
  EXPECT_NE(fourth, third);
  EXPECT_EQ(LocalZdfFile(u"P1"), fourth);
  EXPECT_TRUE(CZDFManager::IsUsableDataFile(fourth.c_str()));
}

TEST_F(DataFileAcquisitionTest, TheResetMarkerIsNoFileWhateverTheCurrentFolderHolds) {
  AddPrinter(u"P1");
  const std::u16string first = Acquire(u"P1");
  // A file named like the marker, in the folder the process runs in.
  WCHAR previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Windows\\Temp"));
  ASSERT_TRUE(CopyFileW(first.c_str(), u"C:\\Windows\\Temp\\0.fdz", FALSE));
  HANDLE printer = Open(u"P1");
  const WCHAR marker[] = u"0.fdz";
  SetPrinterDataW(printer, const_cast<LPWSTR>(u"ZDFFile"), REG_SZ, reinterpret_cast<BYTE*>(const_cast<WCHAR*>(marker)),
                  sizeof(marker));
  ClosePrinter(printer);
  EXPECT_FALSE(CZDFManager::IsUsableDataFile(marker));
  const std::u16string second = Acquire(u"P1");
  EXPECT_EQ(second.rfind(u"C:\\Windows\\Temp\\", 0), 0u);
  EXPECT_NE(second, u"0.fdz");
  EXPECT_EQ(LocalZdfFile(u"P1"), second);
  SetCurrentDirectoryW(previous);
}

TEST_F(DataFileAcquisitionTest, LocalAndRemotePrintersRememberInTheirOwnPlaces) {
  AddPrinter(u"Local");
  AddPrinter(u"Remote", u"FILE:", u"\\\\srv");
  const std::u16string local = Acquire(u"Local");
  const std::u16string remote = Acquire(u"\\\\srv\\Remote");
  EXPECT_NE(local, remote);
  EXPECT_EQ(LocalZdfFile(u"Local"), local);
  EXPECT_TRUE(UserZdfFile(u"Local").empty());
  EXPECT_EQ(UserZdfFile(u"\\\\srv\\Remote"), remote);
  EXPECT_TRUE(LocalZdfFile(u"\\\\srv\\Remote").empty());
  EXPECT_EQ(Acquire(u"\\\\srv\\Remote"), remote);
}

TEST_F(DataFileAcquisitionTest, ARemotePrintersModelChangeResetsItsCache) {
  AddPrinter(u"Remote", u"FILE:", u"\\\\srv");
  const std::u16string name = u"\\\\srv\\Remote";
  SetPrinterDword(name, u"UpdateNowModelId", 12);
  const std::u16string first = Acquire(name);
  EXPECT_EQ(UserModelId(name), 12u);
  EXPECT_EQ(Acquire(name), first);

  SetPrinterDword(name, u"UpdateNowModelId", 14);
  const std::u16string second = Acquire(name);
  EXPECT_NE(second, first);
  EXPECT_TRUE(zlogtest::FileExists(first.c_str()));
  EXPECT_EQ(UserModelId(name), 14u);
  EXPECT_EQ(UserZdfFile(name), second);

  // The reset itself shows when the new model's file cannot be extracted: the cache keeps the
  // new model id and the marker that names no file.
  ReplaceDriverIni("[ComponentFiles]\r\nZORU_ZDF_CAB_FILE=QXI40FX.CAB\r\nZORU_DB_DATA=MISSING.ZDF\r\n");
  SetPrinterDword(name, u"UpdateNowModelId", 16);
  const std::u16string third = Acquire(name);
  EXPECT_FALSE(zlogtest::FileExists(third.c_str()));
  EXPECT_EQ(UserModelId(name), 16u);
  EXPECT_EQ(UserZdfFile(name), u"0.fdz");
}

TEST_F(DataFileAcquisitionTest, AFailedExtractionIsNotRemembered) {
  AddPrinter(u"P1");
  ReplaceDriverIni(
      "[ComponentFiles]\r\nZORU_ZDF_CAB_FILE=QXI40FX.CAB\r\nZORU_DB_DATA=MISSING.ZDF\r\n"
      "PRINTER_SERVICES_LINKS_ZDF=FIXLINK.ZDF\r\n");
  zlogtest::TakeProcessLog();
  const ExtractionFailureWatch watch;
  const std::u16string path = Acquire(u"P1");
  EXPECT_FALSE(zlogtest::FileExists(path.c_str()));
  EXPECT_TRUE(LocalZdfFile(u"P1").empty());
  bool logged = false;
  for (const auto& record : zlogtest::TakeProcessLog())
    logged |= record.message.ends_with(u"\\QXI40FX.CAB holds no MISSING.ZDF");
  EXPECT_TRUE(logged);
  // The cause is the cabinet's, named for whoever built on the data file.
  EXPECT_EQ(watch.Last().cause, ExtractionFailureWatch::Cause::MemberMissing);
  EXPECT_EQ(watch.Last().member, u"MISSING.ZDF");
}

TEST_F(DataFileAcquisitionTest, ModelSectionsAndMemberNamesIgnoringCase) {
  AddPrinter(u"P1");
  // The model's section names the member in lower case; the links member is not named at all.
  ReplaceDriverIni(
      "[ComponentFiles]\r\nZORU_ZDF_CAB_FILE=QXI40FX.CAB\r\nZORU_DB_DATA=MISSING.ZDF\r\n"
      "[4401]\r\nZORU_DB_DATA=fixture.zdf\r\n");
  SetPrinterDword(u"P1", u"UpdateNowModelId", 4401);
  const std::u16string path = Acquire(u"P1");
  EXPECT_TRUE(CZDFManager::IsUsableDataFile(path.c_str()));
  EXPECT_EQ(LocalZdfFile(u"P1"), path);
  // No links file is merged: the data file keeps its own one row.
  EXPECT_EQ(LinkRows(path), 1);
}

}  // namespace
