// The private devmode block: the last 4196 bytes of a devmode's driver-extra area. The format is
// stored by the spooler, applications and PrintTickets, so every offset below is fixed.
#pragma once

#include <windows.h>

#include <cstddef>

#include "common/settings/TAnyKey.h"

constexpr DWORD PRIVATEDM_SIZE = 4196;
constexpr DWORD PRIVATEDM_SIGNATURE = 0x51585549;  // bytes 49 55 58 51
constexpr DWORD PRIVATEDM_VERSION = 1;
// {0433A81F-2FC2-434B-A06A-7D0828D0D321}
constexpr GUID PRIVATEDM_GUID = {0x0433A81F, 0x2FC2, 0x434B, {0xA0, 0x6A, 0x7D, 0x08, 0x28, 0xD0, 0xD3, 0x21}};
constexpr DWORD PUBLIC_DEVMODE_SIZE = 220;
constexpr DWORD PRIVATEDM_PAYLOAD_FIELD_SIZE = 3300;
constexpr DWORD PRIVATEDM_PAYLOAD_HEADER_SIZE = 156;
constexpr DWORD PRIVATEDM_MAX_DATA_SIZE = PRIVATEDM_PAYLOAD_FIELD_SIZE - PRIVATEDM_PAYLOAD_HEADER_SIZE;  // 3144
constexpr DWORD PRIVATEDM_APPLICATION_PATH_CHARS = 260;
constexpr DWORD PRIVATEDM_USER_NAME_CHARS = 260;

// Flags word (block offset 100).
constexpr DWORD PRIVATEDM_FLAG_KEEP_MARGINS = 0x1;           // no left/bottom margin turn on export
constexpr DWORD PRIVATEDM_FLAG_RENDER_PASS = 0x4;            // the importer sets Bool 44
constexpr DWORD PRIVATEDM_FLAG_PREVIEW_PASS = 0x8;           // with 0x4 clear: the UI plug-in's preview pass
constexpr DWORD PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT = 0x10;   // cleared when the UI plug-in writes settings
constexpr DWORD PRIVATEDM_FLAG_ORIENTATION_KEPT_OUT = 0x20;  // UI plug-in only: orientation not mirrored
constexpr DWORD PRIVATEDM_FLAG_CUSTOM_PAGE_SIZE = 0x40;      // UI plug-in only: set by the custom page size

// Byte-packed so that a block at any address of a devmode can be read and written in place.
#pragma pack(push, 1)

// One key type's section of the payload header; offsets count from the start of the data area.
struct _TActiveValuesHeader {
  DWORD nKeys;       // key count of the type
  DWORD cbBitArray;  // ceil(nKeys / 8)
  DWORD ibBitArray;  // offset of the bit array of the keys the block carries
  DWORD nSetKeys;    // set bits of that array
  DWORD cbValues;    // Bool ceil(n / 8), Dword and Enum 4n, String and Data 8n
  DWORD ibValues;    // offset of the values
};

// A String or Data value entry: {byte length, offset in the data area}. A string's length counts
// its terminating NUL (2 x characters + 2).
struct _TPrivateDmValueEntry {
  DWORD cb;
  DWORD ib;
};

// The payload: the serialised typed settings store.
struct _TPrivateDmDatabase {
  DWORD dwVocabularyVersion;
  DWORD anKeys[KEY_TYPE_COUNT];
  _TActiveValuesHeader atActiveValues[KEY_TYPE_COUNT];
  DWORD ibStrings;     // where the string texts begin in the data area
  DWORD ibDataBlocks;  // where the data-block bytes begin
  DWORD cbData;        // size of the data area: 1 to 3144
  BYTE abData[PRIVATEDM_MAX_DATA_SIZE];
};

struct _TPrivateDm {
  DWORD dwSize;
  DWORD dwSignature;
  DWORD dwVersion;
  GUID tGuid;
  DWORD dwHorzResolution;
  DWORD dwVertResolution;
  DWORD dwLeftMarginMicrons;
  DWORD dwTopMarginMicrons;
  DWORD dwPrintableWidthMicrons;
  DWORD dwPrintableHeightMicrons;
  DWORD dwPageWidthMicrons;  // in the page's orientation
  DWORD dwPageHeightMicrons;
  LONG lLastMergedPaperSize;  // paper size of the public devmode last converted or merged
  LONG lPublicPaperSize;
  LONG lPublicOrientation;
  DWORD dwPublicMediaType;
  LONG lPublicDefaultSource;
  LONG lPublicPrintQuality;
  // Mirrors of the public colour-matching fields, written by the UI plug-in only.
  DWORD dwPublicICMIntent;
  DWORD dwPublicICMMethod;
  DWORD dwCollate;
  LONG lPublicCopies;
  DWORD dwFlags;
  DWORD dwChecksum1;
  CHAR szApplicationPath[PRIVATEDM_APPLICATION_PATH_CHARS];  // thread code page, NUL-terminated
  WCHAR wszUserName[PRIVATEDM_USER_NAME_CHARS];
  DWORD cbPayload;  // 156 + cbData, or 0 when the block holds no settings
  _TPrivateDmDatabase tPayload;
  DWORD dwChecksum2;
};

#pragma pack(pop)

using TPrivateDm = _TPrivateDm;
using TPrivateDmDatabase = _TPrivateDmDatabase;
using TActiveValuesHeader = _TActiveValuesHeader;

static_assert(sizeof(_TActiveValuesHeader) == 24);
static_assert(sizeof(_TPrivateDmValueEntry) == 8);
static_assert(sizeof(_TPrivateDmDatabase) == PRIVATEDM_PAYLOAD_FIELD_SIZE);
static_assert(offsetof(_TPrivateDmDatabase, anKeys) == 4);
static_assert(offsetof(_TPrivateDmDatabase, atActiveValues) == 24);
static_assert(offsetof(_TPrivateDmDatabase, ibStrings) == 144);
static_assert(offsetof(_TPrivateDmDatabase, ibDataBlocks) == 148);
static_assert(offsetof(_TPrivateDmDatabase, cbData) == 152);
static_assert(offsetof(_TPrivateDmDatabase, abData) == PRIVATEDM_PAYLOAD_HEADER_SIZE);
static_assert(sizeof(_TPrivateDm) == PRIVATEDM_SIZE);
static_assert(offsetof(_TPrivateDm, dwSignature) == 4);
static_assert(offsetof(_TPrivateDm, dwVersion) == 8);
static_assert(offsetof(_TPrivateDm, tGuid) == 12);
static_assert(offsetof(_TPrivateDm, dwHorzResolution) == 28);
static_assert(offsetof(_TPrivateDm, dwVertResolution) == 32);
static_assert(offsetof(_TPrivateDm, dwLeftMarginMicrons) == 36);
static_assert(offsetof(_TPrivateDm, dwTopMarginMicrons) == 40);
static_assert(offsetof(_TPrivateDm, dwPrintableWidthMicrons) == 44);
static_assert(offsetof(_TPrivateDm, dwPrintableHeightMicrons) == 48);
static_assert(offsetof(_TPrivateDm, dwPageWidthMicrons) == 52);
static_assert(offsetof(_TPrivateDm, dwPageHeightMicrons) == 56);
static_assert(offsetof(_TPrivateDm, lLastMergedPaperSize) == 60);
static_assert(offsetof(_TPrivateDm, lPublicPaperSize) == 64);
static_assert(offsetof(_TPrivateDm, lPublicOrientation) == 68);
static_assert(offsetof(_TPrivateDm, dwPublicMediaType) == 72);
static_assert(offsetof(_TPrivateDm, lPublicDefaultSource) == 76);
static_assert(offsetof(_TPrivateDm, lPublicPrintQuality) == 80);
static_assert(offsetof(_TPrivateDm, dwPublicICMIntent) == 84);
static_assert(offsetof(_TPrivateDm, dwPublicICMMethod) == 88);
static_assert(offsetof(_TPrivateDm, dwCollate) == 92);
static_assert(offsetof(_TPrivateDm, lPublicCopies) == 96);
static_assert(offsetof(_TPrivateDm, dwFlags) == 100);
static_assert(offsetof(_TPrivateDm, dwChecksum1) == 104);
static_assert(offsetof(_TPrivateDm, szApplicationPath) == 108);
static_assert(offsetof(_TPrivateDm, wszUserName) == 368);
static_assert(offsetof(_TPrivateDm, cbPayload) == 888);
static_assert(offsetof(_TPrivateDm, tPayload) == 892);
static_assert(offsetof(_TPrivateDm, dwChecksum2) == 4192);
