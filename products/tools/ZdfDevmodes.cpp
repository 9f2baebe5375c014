// ocel_zdfdevmodes ZDF DEFAULTS: makes the default devmodes of a product from its settings
// defaults file and stores them as the one row of DEVMODES: the public part (220 bytes) and the
// complete private block (4196 bytes, written by the driver's own exporter) for the United States
// and for every other region.
#include <sqlite3.h>
#include <wingdi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/TPrivateDm.h"
#include "common/settings/CTarnuSettingsManager.h"

namespace {

// Turns a text file of settings into default devmodes for two regions and stores them in one
// database row. ReadDefaults parses the lines into a list; MakeDevmodes feeds those that apply to
// a region into a settings manager of its own, and both the public part and the private block are
// derived from that manager. StoreRow runs only when both regions have been made. If making or
// storing fails, main deletes the data file.
struct DefaultSetting {
  std::string region;  // all, us, other
  std::string type;    // Bool, Dword, Enum, String
  DWORD key;
  std::string value;
};

constexpr DWORD kKeyPaperSize = 1;
constexpr DWORD kKeyScaling = 2;
constexpr DWORD kKeySource = 3;
constexpr DWORD kKeyPaperHeight = 320;
constexpr DWORD kKeyPaperWidth = 321;
constexpr DWORD kKeyResolution = 331;
// The same number as kKeyPaperSize, but read with GetEnum instead of GetDword: a key identifies a
// setting only together with its type.
constexpr DWORD kKeyOrientation = 1;
// Public devmode values of the platform.
constexpr SHORT kPaperLetter = 1;
constexpr SHORT kSourceAuto = 7;
constexpr SHORT kColorColor = 2;
constexpr DWORD kMediaStandard = 1;

bool ReadDefaults(const char* path, std::vector<DefaultSetting>& settings) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    DefaultSetting setting;
    // The fields are split at white space, so a value is a single word and anything after it is
    // ignored. A line with fewer than four fields, or with a key that is not a number, is skipped.
    if (!(fields >> setting.region >> setting.type >> setting.key >> setting.value)) continue;
    settings.push_back(setting);
  }
  return true;
}

bool Applies(const DefaultSetting& setting, bool us) {
  return setting.region == "all" || setting.region == (us ? "us" : "other");
}

bool FillManager(CTarnuSettingsManager& manager, const std::vector<DefaultSetting>& settings, bool us) {
  for (const DefaultSetting& setting : settings) {
    if (!Applies(setting, us)) continue;
    bool stored = false;
    if (setting.type == "Bool") {
      // Only the text "1" means true; any other text stores false.
      stored = manager.SetBool(setting.key, setting.value == "1");
    } else if (setting.type == "Dword") {
      stored = manager.SetDword(setting.key, static_cast<DWORD>(std::strtoul(setting.value.c_str(), nullptr, 10)));
    } else if (setting.type == "Enum") {
      const LONG value = static_cast<LONG>(std::strtol(setting.value.c_str(), nullptr, 10));
      stored = manager.SetEnum(setting.key, &value);
    } else if (setting.type == "String") {
      // Widens byte by byte, which keeps the text right for ASCII values.
      const std::u16string text(setting.value.begin(), setting.value.end());
      stored = manager.SetString(setting.key, text.c_str());
    }
    // An unknown type leaves stored false, so it ends the run with the same message as a setting
    // the manager refuses.
    if (!stored) {
      std::fprintf(stderr, "ocel_zdfdevmodes: %s %u could not be set\n", setting.type.c_str(), setting.key);
      return false;
    }
  }
  return true;
}

DWORD DwordOf(CTarnuSettingsManager& manager, DWORD key, DWORD fallback) {
  DWORD value = fallback;
  // The fallback also covers a failed read that has already written to value.
  return manager.GetDword(key, &value) ? value : fallback;
}

// The public part as the platform's driver would default it for these settings.
DEVMODEW PublicDevmode(CTarnuSettingsManager& manager) {
  DEVMODEW devmode = {};
  const std::u16string name = u"LX44";
  // copy() writes no terminating null; the zeroed structure supplies it.
  name.copy(devmode.dmDeviceName, name.size());
  devmode.dmSpecVersion = 0x0401;
  devmode.dmDriverVersion = 0x0001;
  devmode.dmSize = sizeof(DEVMODEW);
  // Names the members a reader may use. Paper width and length are filled in below but have no
  // flag here, so the paper is chosen by dmPaperSize.
  devmode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE | DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY |
                     DM_COLOR | DM_YRESOLUTION | DM_COLLATE | DM_MEDIATYPE;
  LONG orientation = DMORIENT_PORTRAIT;
  // Unread, the page stays portrait.
  static_cast<void>(manager.GetEnum(kKeyOrientation, &orientation));
  devmode.dmOrientation = static_cast<SHORT>(orientation);
  devmode.dmPaperSize = static_cast<SHORT>(DwordOf(manager, kKeyPaperSize, kPaperLetter));
  // Tenths of a millimetre.
  devmode.dmPaperWidth = static_cast<SHORT>(DwordOf(manager, kKeyPaperWidth, 0) / 100);
  // The setting is in thousandths of a millimetre: 279400 becomes 2794.
  devmode.dmPaperLength = static_cast<SHORT>(DwordOf(manager, kKeyPaperHeight, 0) / 100);
  devmode.dmScale = static_cast<SHORT>(DwordOf(manager, kKeyScaling, 100));
  devmode.dmCopies = 1;
  devmode.dmDefaultSource = static_cast<SHORT>(DwordOf(manager, kKeySource, kSourceAuto));
  // A positive print quality is a resolution in dots per inch; dmYResolution repeats it for the
  // vertical direction.
  devmode.dmPrintQuality = static_cast<SHORT>(DwordOf(manager, kKeyResolution, 600));
  devmode.dmYResolution = devmode.dmPrintQuality;
  devmode.dmColor = kColorColor;
  devmode.dmCollate = DMCOLLATE_FALSE;
  devmode.dmMediaType = kMediaStandard;
  return devmode;
}

struct RegionDevmodes {
  DEVMODEW publicPart;
  _TPrivateDm privateBlock;
};

bool MakeDevmodes(const std::vector<DefaultSetting>& settings, bool us, RegionDevmodes& devmodes) {
  CTarnuSettingsManager manager;
  // A new manager for each call keeps one region's settings out of the other's. Init has to
  // succeed before anything is stored in it.
  if (!manager.Init(&manager, nullptr, nullptr) || !FillManager(manager, settings, us)) return false;
  devmodes.publicPart = PublicDevmode(manager);
  if (!CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings(&manager, &devmodes.privateBlock)) {
    std::fprintf(stderr, "ocel_zdfdevmodes: the private block could not be written\n");
    return false;
  }
  return true;
}

bool StoreRow(const char* zdf, const RegionDevmodes& us, const RegionDevmodes& other) {
  sqlite3* db = nullptr;
  // Opened without the create flag, so a missing data file is an error and not a new empty
  // database.
  bool ok = sqlite3_open_v2(zdf, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  sqlite3_stmt* statement = nullptr;
  // Clearing the table first keeps it at one row when the tool runs again. The chain stops at the
  // first step that fails, leaving statement null if it was not prepared.
  ok = ok && sqlite3_exec(db, "DELETE FROM DEVMODES", nullptr, nullptr, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db,
                          "INSERT INTO DEVMODES (PUBLIC_US, PUBLIC_NON_US, PRIVATE_US, PRIVATE_NON_US) "
                          "VALUES (?, ?, ?, ?)",
                          -1, &statement, nullptr) == SQLITE_OK;
  if (ok) {
    // The indexes follow the column list: both public parts, then both private blocks, United
    // States first in each pair. SQLITE_STATIC makes SQLite use the caller's memory without a
    // copy, so the structures must stay unchanged until the step is done.
    sqlite3_bind_blob(statement, 1, &us.publicPart, sizeof(DEVMODEW), SQLITE_STATIC);
    sqlite3_bind_blob(statement, 2, &other.publicPart, sizeof(DEVMODEW), SQLITE_STATIC);
    sqlite3_bind_blob(statement, 3, &us.privateBlock, sizeof(_TPrivateDm), SQLITE_STATIC);
    sqlite3_bind_blob(statement, 4, &other.privateBlock, sizeof(_TPrivateDm), SQLITE_STATIC);
    ok = sqlite3_step(statement) == SQLITE_DONE;
  }
  // The message belongs to the connection, so it is read before the close.
  if (!ok) std::fprintf(stderr, "ocel_zdfdevmodes: %s: %s\n", zdf, sqlite3_errmsg(db));
  // The statement is finalized before the connection, because sqlite3_close refuses to close while
  // one is open. Finalizing null does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ocel_zdfdevmodes ZDF DEFAULTS\n");
    return 2;
  }
  std::vector<DefaultSetting> settings;
  if (!ReadDefaults(argv[2], settings)) {
    std::fprintf(stderr, "ocel_zdfdevmodes: cannot read %s\n", argv[2]);
    return 1;
  }
  // Static storage begins as all zeros, so bytes that nothing writes have a fixed value in the
  // stored blobs.
  static RegionDevmodes us;
  static RegionDevmodes other;
  if (MakeDevmodes(settings, true, us) && MakeDevmodes(settings, false, other) && StoreRow(argv[1], us, other)) {
    return 0;
  }
  // A data file without its default devmodes must not pass for a complete one.
  std::filesystem::remove(argv[1]);
  return 1;
}
