/*
 * Turns the numeric indexes of job settings into job-language texts, and media ids into pairs of
 * type and code. The arrays hold the texts by position; Table joins each one to its log name and
 * length, and Text uses that length to refuse an index past the end. Media ids are sparse, so
 * PclMediaOf searches a list of rows instead. The data is constant, so lookups need no set-up call
 * and no order.
 */
#include "commonrenderextn/processor/JobValueTables.h"

#include <iterator>

#include "common/diagnostics/ZLog.h"

namespace JobValueTables {
namespace {

constexpr LPCSTR kOffOn[] = {"OFF", "ON"};
constexpr LPCSTR kCutterJob[] = {"JOB_OFF", "ON"};
constexpr LPCSTR kPrintArea[] = {"FULLSIZE", "INKEDAREA"};
constexpr LPCSTR kRenderMode[] = {"NONE", "COLOR", "TRUEBLACK", "GRAYSCALE", "BLACKANDWHITE"};
constexpr LPCSTR kColorSpace[] = {"DEVICE", "SRGB", "ADOBERGB"};
constexpr LPCSTR kColorSpaceIcc[] = {"DEVICE", "SRGB_ICC", "ADOBE_RGB_ICC"};
constexpr LPCSTR kCollateScope[] = {"NONE", "DOCUMENT"};
constexpr LPCSTR kPrintingOrder[] = {"DIRECT", "REVERSE"};
constexpr LPCSTR kPageStacking[] = {"LAST_PAGE_ON_TOP", "FIRST_PAGE_ON_TOP"};
constexpr LPCSTR kPreview[] = {"CONTINUE", "CONFIRM", "EPS"};
// The position is the key, so a repeated text has to stay: 2 and 5 both give FOLDER, and dropping
// the first would shift the entries after it.
constexpr LPCSTR kMediaDestination[] = {"BIN", "STACKER", "FOLDER", "DEFAULT", "ACCESSORY_STACKER", "FOLDER"};
// The texts are not the indexes: 1 gives "2", 2 gives "192" and 6 gives "3".
constexpr LPCSTR kFoldingMethod[] = {"0", "2", "192", "193", "194", "195", "3"};
constexpr LPCSTR kPrivacyLevel[] = {"PUBLIC", "PUBLIC", "DELETE", "PERSONAL", "PIN"};
constexpr LPCSTR kMarginsPolicy[] = {"INVALID", "KEEP_LEFT", "CENTER", "KEEP_RIGHT"};
constexpr LPCSTR kLanguage[] = {"INVALID", "PCL5", "PCL6", "PostScript", "PCL3GUI", "QXGL2", "PCL3GUI"};
// The models of the printer family a job may be prepared for.
constexpr LPCSTR kEmulatedPrinter[] = {"NONE",   "NONE",   "LX24",   "LX36",   "LX44",    "LX60",
                                       "LX24PS", "LX36PS", "LX44PS", "LX60PS", "LX44MFP", "LX60MFP"};

// N is deduced from the array, so the count cannot drift from the texts. Only a pointer to the
// array is kept, so it must have static storage, as the arrays above do.
template <size_t N>
constexpr JobValueTable Table(LPCWSTR name, const LPCSTR (&texts)[N]) {
  return {name, texts, static_cast<DWORD>(N)};
}

struct MediaEntry {
  LONG id;
  PclMedia media;
};
// The last row is an ordinary entry for id 0, not an end mark; the search runs over the whole
// array.
constexpr MediaEntry kPclMedia[] = {
    {1000, {0, 1004}}, {1011, {0, 1004}}, {1012, {0, 1512}}, {1221, {0, 1521}}, {1100, {2, 1530}}, {1101, {2, 1531}},
    {1110, {8, 1550}}, {1111, {8, 1552}}, {2000, {5, 1700}}, {2002, {3, 1701}}, {2005, {3, 1711}}, {2010, {5, 1710}},
    {2013, {3, 1702}}, {2016, {3, 1712}}, {2035, {3, 1720}}, {3001, {1, 1602}}, {3020, {1, 1610}}, {3030, {1, 1600}},
    {3040, {1, 1601}}, {3100, {4, 1620}}, {3110, {4, 1630}}, {5120, {2, 1640}}, {5140, {3, 1650}}, {0, {-1, 1999}}};
static_assert(std::size(kPclMedia) == 24);

}  // namespace

const JobValueTable OffOn = Table(u"off/on", kOffOn);
const JobValueTable CutterJob = Table(u"cutter job", kCutterJob);
const JobValueTable PrintArea = Table(u"print area", kPrintArea);
const JobValueTable RenderMode = Table(u"render mode", kRenderMode);
const JobValueTable ColorSpace = Table(u"colour space", kColorSpace);
const JobValueTable ColorSpaceIcc = Table(u"colour space ICC", kColorSpaceIcc);
const JobValueTable CollateScope = Table(u"collate scope", kCollateScope);
const JobValueTable PrintingOrder = Table(u"printing order", kPrintingOrder);
const JobValueTable PageStacking = Table(u"page stacking", kPageStacking);
const JobValueTable Preview = Table(u"preview", kPreview);
const JobValueTable MediaDestination = Table(u"media destination", kMediaDestination);
const JobValueTable FoldingMethod = Table(u"folding method", kFoldingMethod);
const JobValueTable PrivacyLevel = Table(u"privacy level", kPrivacyLevel);
const JobValueTable MarginsPolicy = Table(u"margins policy", kMarginsPolicy);
const JobValueTable Language = Table(u"language", kLanguage);
const JobValueTable EmulatedPrinter = Table(u"emulated printer", kEmulatedPrinter);

// The index is unsigned, so a negative value converted to it becomes a large one and is refused as
// well. For CutterJob, 1 gives "ON", while 2 equals the count and gives null, which a caller must
// check for before using the text.
LPCSTR Text(const JobValueTable& table, DWORD index) {
  if (index < table.count) return table.texts[index];
  ZLogMessage(LogLevel::Error, u"JobValueTables::Text", __LINE__, u"The %s value %u is outside its table", table.name,
              index);
  return nullptr;
}

// Id 1100 gives (2, 1530) and id 0 gives (-1, 1999). Type 0 also occurs in real rows, so only code
// 0, which no row has, marks an unknown id.
PclMedia PclMediaOf(LONG mediaId) {
  for (const MediaEntry& entry : kPclMedia) {
    if (entry.id == mediaId) return entry.media;
  }
  return {0, 0};
}

}  // namespace JobValueTables
