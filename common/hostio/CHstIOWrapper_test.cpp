/*
 * Drives the wrapper against a simulated printer "P1" and a clock the tests move by hand, and
 * checks the list, the cached registry values and the number of media queries sent. Printer state,
 * clock and registry outlive a single wrapper, so a second wrapper in the same test sees what the
 * first one stored. Since a wrapper decides only once whether to ask the printer, the tests either
 * build a new one or clear its state to get a new decision. Time stamps are compared for exact
 * equality, which relies on the clock standing still unless it is advanced.
 */
#include "common/hostio/CHstIOWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "HostIoTestSupport.h"
#include "common/printer/CRegistry.h"

namespace {

using hostiotest::HostIoTest;

// A cached value of "QXBIDIInfo" as the user's registry holds it; empty when missing.
std::vector<BYTE> CachedValue(HANDLE printer, LPCWSTR name) {
  BYTE* data = nullptr;
  DWORD size = 0;
  std::vector<BYTE> value;
  // A failed read and a value of no bytes both come back as an empty vector, so tests that expect
  // something stored compare the contents.
  if (CRegistry::GetDataFromRegistry(printer, CHstIOWrapper::CacheKey, name, &data, &size) && data != nullptr)
    value.assign(data, data + size);
  // The block is on the local heap and belongs to the caller, so it is released here whether or
  // not the read reported success.
  if (data != nullptr) LocalFree(data);
  return value;
}

// The simulated time as one 64-bit count of 100 ns units, with the high half of the FILETIME
// shifted above the low half, so that it can be compared with a stored stamp through AsBytes.
ULONGLONG Now() {
  FILETIME now = {};
  GetSystemTimeAsFileTime(&now);
  return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// Copies the number in memory order, low byte first, which is also how a FILETIME lies in memory
// (low half, then high half). AsBytes(1) is 1 followed by seven zeros.
std::vector<BYTE> AsBytes(ULONGLONG time) {
  std::vector<BYTE> bytes(8);
  std::memcpy(bytes.data(), &time, 8);
  return bytes;
}

// The first entry with this option id, or null. The pointer goes into the wrapper's own vector, so
// it must not be kept across a call that refills or clears the list.
const _TMediaInfo* EntryOf(const CHstIOWrapper& wrapper, LONG optionId) {
  for (const _TMediaInfo& entry : wrapper.Medias())
    if (entry.lInputSourceOptionId == optionId) return &entry;
  return nullptr;
}

TEST_F(HostIoTest, AFirstRefreshAsksThePrinterAndCachesEveryRecordByteForByte) {
  // Taken before the query and compared exactly with the stored success stamp further down, so
  // nothing in between may advance the clock.
  const ULONGLONG asked = Now();
  CHstIOWrapper wrapper(service.get());
  wrapper.InitBidi();
  EXPECT_TRUE(wrapper.IsUpdated());
  EXPECT_TRUE(wrapper.NeedsCalibration());  // the sheet reports calibration 2
  // A snapshot taken after the query. Later counts have to be fetched anew, as the check after the
  // second wrapper does.
  const standin::HostIoJournal journal = standin::HostIoJournalOf(u"P1");
  EXPECT_EQ(journal.mediaQueries, 1u);
  EXPECT_EQ(journal.protocol, u"VORKCapPrinter");
  EXPECT_EQ(journal.connection, 8u);
  EXPECT_EQ(journal.timeout, 1000000u);

  ASSERT_EQ(wrapper.MediaCount(), 9u);  // the data file's nine input sources
  const _TMediaInfo* roll1 = EntryOf(wrapper, 400);
  ASSERT_NE(roll1, nullptr);
  EXPECT_EQ(std::u16string(roll1->szMediaName), u"Gloss from the printer");
  EXPECT_EQ(roll1->lMediaId, 6);
  EXPECT_EQ(roll1->lWidth, 914400);
  // The loaded and protected fields hold values such as 2 and 32 rather than 0 or 1, so code that
  // reads them has to test for non-zero.
  EXPECT_EQ(roll1->dwLoaded, 2u);
  EXPECT_EQ(roll1->dwProtected, 32u);
  EXPECT_EQ(roll1->dwAvailable, 1u);
  // An input that is not available keeps its place in the list, with "-" as its name and no media
  // id, so the count stays at nine.
  const _TMediaInfo* tray = EntryOf(wrapper, 259);
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(tray->dwAvailable, 0u);
  EXPECT_EQ(std::u16string(tray->szMediaName), u"-");
  EXPECT_EQ(tray->lMediaId, MEDIA_ID_NONE);

  // The count is stored as a four-byte DWORD, low byte first.
  EXPECT_EQ(CachedValue(printer, u"MediaInfoCount"), (std::vector<BYTE>{9, 0, 0, 0}));
  for (DWORD index = 0; index < 9; ++index) {
    // Adding the index to the character 0 gives a single digit, so this way of building the name
    // works only for indexes 0 to 9.
    const std::vector<BYTE> record = CachedValue(printer, (u"MediaInfo" + std::u16string(1, u'0' + index)).c_str());
    // The size is asserted before the comparison because memcmp reads 660 bytes and would run past
    // a shorter value.
    ASSERT_EQ(record.size(), 660u);
    EXPECT_EQ(std::memcmp(record.data(), &wrapper.Medias()[index], 660), 0) << index;
  }
  EXPECT_EQ(CachedValue(printer, u"TimestampSuccess"), AsBytes(asked));
  // A successful query writes only its own stamp. The failure stamp is not even stored as zero.
  EXPECT_TRUE(CachedValue(printer, u"TimestampFail").empty());

  // A new wrapper within 5 s reads the same records back.
  standin::AdvanceClockMs(3000);
  CHstIOWrapper reader(service.get());
  reader.InitBidi();
  EXPECT_EQ(standin::HostIoJournalOf(u"P1").mediaQueries, 1u);
  EXPECT_TRUE(reader.IsUpdated());
  ASSERT_EQ(reader.Medias().size(), wrapper.Medias().size());
  // Compares whole records, including whatever follows the terminators in the text fields, so the
  // cache must give back the exact bytes and not just equal texts.
  EXPECT_EQ(std::memcmp(reader.Medias().data(), wrapper.Medias().data(), 9 * sizeof(_TMediaInfo)), 0);
}

// Each case runs one wrapper to set a stamp, moves the clock and runs a second one. The delays lie
// one to two seconds either side of the 5 s success window, and well inside and just past the 60 s
// failure window.
TEST_F(HostIoTest, TheCacheWindowsDecideWhetherThePrinterIsAsked) {
  const struct {
    const char* what;
    bool printerFailsFirst;
    int64_t laterMs;
    DWORD queriesAfter;  // media queries of the second wrapper
    bool updated;
  } cases[] = {
      {"success 3 s ago: the cached records", false, 3000, 0, true},
      {"success 6 s ago: the printer again", false, 6000, 1, true},
      {"failure 30 s ago: the data file only", true, 30000, 0, false},
      {"failure 61 s ago: the printer again", true, 61000, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    standin::HostIoPrinter state = hostiotest::LoadedPrinter();
    // Only the media status call is made to fail; 0 lets the first query succeed.
    state.failingCalls = c.printerFailsFirst ? DWORD{standin::HostIoMediaStatus} : 0;
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", state));
    CHstIOWrapper first(service.get());
    first.InitBidi();
    EXPECT_EQ(first.IsUpdated(), !c.printerFailsFirst);
    const std::vector<BYTE> success = CachedValue(printer, u"TimestampSuccess");
    const std::vector<BYTE> fail = CachedValue(printer, u"TimestampFail");
    EXPECT_EQ(c.printerFailsFirst ? fail : success, AsBytes(Now()));

    // The printer works again before the second wrapper runs, so a list that is still not updated
    // can only come from the failure window and not from another failed query.
    ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", hostiotest::LoadedPrinter()));
    // The journal keeps counting through the cases, so only the difference from this point belongs
    // to the second wrapper.
    const DWORD before = standin::HostIoJournalOf(u"P1").mediaQueries;
    standin::AdvanceClockMs(c.laterMs);
    CHstIOWrapper second(service.get());
    second.InitBidi();
    EXPECT_EQ(standin::HostIoJournalOf(u"P1").mediaQueries - before, c.queriesAfter);
    EXPECT_EQ(second.IsUpdated(), c.updated);
    EXPECT_EQ(second.MediaCount(), 9u);
    if (c.queriesAfter == 0) {
      // Nothing is written when the printer is not asked.
      EXPECT_EQ(CachedValue(printer, u"TimestampSuccess"), success);
      EXPECT_EQ(CachedValue(printer, u"TimestampFail"), fail);
    }
    // Forget both stamps for the next case.
    second.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    // A reset stores eight zero bytes instead of deleting the value, so a reset stamp differs from
    // one that was never written.
    EXPECT_EQ(CachedValue(printer, u"TimestampFail"), AsBytes(0));
  }
}

// A wrapper that counts its reads of the registry cache.
class CountingWrapper : public CHstIOWrapper {
 public:
  using CHstIOWrapper::CHstIOWrapper;
  // The wrapper's cache reads go through this virtual method, so counting here and forwarding
  // leaves its behaviour unchanged.
  BOOL GetDataFromRegistry(HANDLE hPrinter, LPCWSTR keyName, LPCWSTR valueName, BYTE** data, DWORD* size) override {
    ++reads;
    return CHstIOWrapper::GetDataFromRegistry(hPrinter, keyName, valueName, data, size);
  }
  DWORD reads = 0;
};

// The cache as another program may leave it: a count and records, fresh, with no failure since.
void StoreCache(HANDLE printer, DWORD count, const std::vector<_TMediaInfo>& records) {
  // The handle is needed only for this call: the writes below name the key again. A fatal
  // assertion in this helper leaves only the helper, and the calling test goes on with the failure
  // recorded.
  HKEY key = nullptr;
  ASSERT_TRUE(CRegistry::GetGUIDKeyForRestrictedUser(printer, CHstIOWrapper::CacheKey, &key, 1));
  RegCloseKey(key);
  for (size_t index = 0; index < records.size(); ++index) {
    ASSERT_TRUE(CRegistry::WriteIntoRegistry(
        printer, 1, CHstIOWrapper::CacheKey, (u"MediaInfo" + std::u16string(1, u'0' + index)).c_str(),
        reinterpret_cast<const BYTE*>(&records[index]), sizeof(_TMediaInfo), REG_BINARY));
  }
  // The count is passed separately from the records, so a test can claim more records than it
  // stores.
  ASSERT_TRUE(CRegistry::WriteIntoRegistry(printer, 1, CHstIOWrapper::CacheKey, CHstIOWrapper::CountValue,
                                           reinterpret_cast<const BYTE*>(&count), sizeof(count), REG_DWORD));
  // A success stamp of now together with a failure stamp of zero makes the next InitBidi go to the
  // cache first.
  const std::vector<BYTE> now = AsBytes(Now()), never = AsBytes(0);
  ASSERT_TRUE(CRegistry::WriteIntoRegistry(printer, 1, CHstIOWrapper::CacheKey, CHstIOWrapper::SuccessValue, now.data(),
                                           8, REG_BINARY));
  ASSERT_TRUE(CRegistry::WriteIntoRegistry(printer, 1, CHstIOWrapper::CacheKey, CHstIOWrapper::FailValue, never.data(),
                                           8, REG_BINARY));
}

// Fields not named here are zero, so both texts are empty and the length is 0. With the roll
// loaded, a calibration state of 1 or 2 is enough to make the wrapper ask for calibration.
_TMediaInfo LoadedRoll(DWORD calibration) {
  return _TMediaInfo{.lInputSourceOptionId = 400,
                     .lWidth = 914400,
                     .lMediaId = 6,
                     .dwInputKind = 3,
                     .dwCalibrationState = calibration,
                     .dwLoaded = 2,
                     .dwAvailable = 1,
                     .dwInputIndex = 1};
}

TEST_F(HostIoTest, CachedRecordsHaveTheirTextsCutToTheirFields) {
  _TMediaInfo roll = LoadedRoll(0);
  // Fills the arrays to their last element, leaving no terminator; reading such a text as it
  // stands would run on into the next field.
  std::fill(std::begin(roll.szMediaName), std::end(roll.szMediaName), u'A');
  std::fill(std::begin(roll.szCategory), std::end(roll.szCategory), u'B');
  StoreCache(printer, 1, {roll});
  CHstIOWrapper wrapper(service.get());
  wrapper.InitBidi();
  ASSERT_TRUE(wrapper.IsUpdated());
  ASSERT_EQ(wrapper.Medias().size(), 1u);
  const _TMediaInfo& entry = wrapper.Medias()[0];
  EXPECT_EQ(entry.szMediaName[MEDIA_NAME_CHARS - 1], 0);
  EXPECT_EQ(std::u16string(entry.szMediaName), std::u16string(MEDIA_NAME_CHARS - 1, u'A'));
  EXPECT_EQ(std::u16string(entry.szCategory), std::u16string(MEDIA_CATEGORY_CHARS - 1, u'B'));
  // Every other byte is the record as stored.
  EXPECT_EQ(std::memcmp(&entry.lInputSourceOptionId, &roll.lInputSourceOptionId,
                        offsetof(_TMediaInfo, szCategory) - offsetof(_TMediaInfo, lInputSourceOptionId)),
            0);
  EXPECT_EQ(
      std::memcmp(&entry.dwInputKind, &roll.dwInputKind, sizeof(_TMediaInfo) - offsetof(_TMediaInfo, dwInputKind)), 0);
}

TEST_F(HostIoTest, AnIncompleteCacheIsReadNoFurtherAndSaysNothing) {
  // The printer does not answer either, so only the data file's list is left.
  standin::HostIoPrinter state = hostiotest::LoadedPrinter();
  state.failingCalls = standin::HostIoMediaStatus;
  ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", state));
  // The count claims 1000 records but only record 0 exists, so reading has to stop at record 1 and
  // drop the one already read. That record has calibration state 2, which would show in
  // NeedsCalibration if any trace of it were left.
  StoreCache(printer, 1000, {LoadedRoll(2)});
  CountingWrapper wrapper(service.get());
  wrapper.InitBidi();
  EXPECT_FALSE(wrapper.IsUpdated());
  EXPECT_EQ(wrapper.MediaCount(), 9u);
  // A record of the dropped cache does not ask for a calibration.
  EXPECT_FALSE(wrapper.NeedsCalibration());
  // The count, the two records up to the first missing one, the stamps and the feature store.
  EXPECT_LT(wrapper.reads, 10u);
}

TEST_F(HostIoTest, AWrapperKeepsItsListUntilItsStateIsCleared) {
  CHstIOWrapper wrapper(service.get());
  wrapper.InitBidi();
  ASSERT_TRUE(wrapper.NeedsCalibration());
  ASSERT_EQ(EntryOf(wrapper, 400)->dwLoaded, 2u);

  // The roll is taken out and the sheet calibrated.
  standin::HostIoPrinter state = hostiotest::LoadedPrinter();
  // Input 0 of the simulated printer is the roll with option id 400, and input 1 is the sheet with
  // option id 258.
  state.inputs[0].status = 0;
  state.inputs[1].calibration = 0;
  ASSERT_TRUE(standin::SetHostIoPrinter(u"P1", state));
  // Ten seconds is past the success window, so an unchanged list after the next InitBidi shows
  // that the wrapper did not decide again, not that it reused the cache.
  standin::AdvanceClockMs(10000);
  wrapper.InitBidi();
  EXPECT_EQ(standin::HostIoJournalOf(u"P1").mediaQueries, 1u);
  EXPECT_EQ(EntryOf(wrapper, 400)->dwLoaded, 2u);

  // ClearMediaState alone leaves the registry stamps as they are, and a recent one would still
  // keep the next InitBidi from asking the printer. Both calls therefore come before it.
  wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
  wrapper.ClearMediaState();
  EXPECT_FALSE(wrapper.IsBidiInitialized());
  EXPECT_FALSE(wrapper.IsUpdated());
  EXPECT_FALSE(wrapper.NeedsCalibration());
  EXPECT_EQ(wrapper.MediaCount(), 0u);
  EXPECT_TRUE(wrapper.Medias().empty());
  wrapper.InitBidi();
  EXPECT_EQ(standin::HostIoJournalOf(u"P1").mediaQueries, 2u);
  EXPECT_TRUE(wrapper.IsUpdated());
  EXPECT_FALSE(wrapper.NeedsCalibration());
  ASSERT_EQ(wrapper.MediaCount(), 9u);
  EXPECT_EQ(EntryOf(wrapper, 400)->dwLoaded, 0u);
}

TEST_F(HostIoTest, WithBidiSwitchedOffOnlyTheDataFileCounts) {
  HKEY key = nullptr;
  ASSERT_TRUE(CRegistry::GetGUIDKeyForRestrictedUser(printer, u"RegFeatureDataStore", &key, 1));
  RegCloseKey(key);
  const DWORD store[8] = {4114, 0, 1, 0, 4175, 0, 2, 0};  // feature 4175 stored as option 2
  ASSERT_TRUE(CRegistry::WriteIntoRegistry(printer, 1, u"RegFeatureDataStore", u"RegFeatureStore",
                                           reinterpret_cast<const BYTE*>(store), sizeof(store), REG_BINARY));
  CHstIOWrapper wrapper(service.get());
  wrapper.InitBidi();
  EXPECT_FALSE(wrapper.IsBidiEnabled());
  EXPECT_FALSE(wrapper.IsUpdated());
  // Not even a context is opened: the stored option is looked at before any contact with the
  // printer.
  EXPECT_EQ(standin::HostIoJournalOf(u"P1").contexts, 0u);
  ASSERT_EQ(wrapper.Medias().size(), 9u);
  for (const _TMediaInfo& entry : wrapper.Medias()) {
    EXPECT_EQ(entry.lMediaId, 0);
    EXPECT_EQ(entry.dwLoaded, 0u);
  }
}

TEST_F(HostIoTest, MediaIdsOfTheDataFileCustomMediaAndUnknownIds) {
  const char* const guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const struct {
    const char* mediaId;
    const char* name;
    LONG expectedId;
    std::u16string expectedName;
  } cases[] = {
      {"12", "Film", 12, u"Film"},        {"6", nullptr, 6, u"-"},
      {guid, "Custom", 77, u"Custom"},    {"1b4e28ba-2fa1-11d2-883f-0016d3cca427", "Other", MEDIA_ID_NONE, u"Other"},
      {nullptr, "", MEDIA_ID_NONE, u"-"},
  };
  // Fills the list straight from the data file without InitBidi, so the printer is not involved
  // and UpdateMedia can be tried on hand-made records.
  CHstIOWrapper wrapper(service.get());
  wrapper.GetMediasFromZDF();
  wrapper.addCustomMediaDetailsToHostIO(u"0f8fad5b-d9cb-469f-a165-70867728950e", 77);
  wrapper.addCustomMediaDetailsToHostIO(u"0f8fad5b-d9cb-469f-a165-70867728950e", 78);  // keeps 77
  // Takes out what was logged so far, so that the last message read below comes from the call with
  // the null GUID.
  zlogtest::TakeProcessLog();
  wrapper.addCustomMediaDetailsToHostIO(nullptr, 5);
  EXPECT_EQ(zlogtest::TakeProcessLog().back().message, u"WideCharToMultiByte failed or mediaGUID is NULL");
  for (const auto& c : cases) {
    QXDTSTAT_MEDIA_STATUS record = {};
    record.dwInputKind = 3;
    record.lInputIndex = 1;
    // A non-zero status marks the medium as loaded, which is the condition for taking over the
    // width set below.
    record.dwStatus = 0x02;
    record.pszMediaId = c.mediaId;
    record.pszName = c.name;
    record.dwWidth = 610000;
    _TMediaInfo entry = {};
    wrapper.UpdateMedia(&record, entry);
    EXPECT_EQ(entry.lMediaId, c.expectedId) << (c.mediaId ? c.mediaId : "null");
    EXPECT_EQ(std::u16string(entry.szMediaName), c.expectedName);
    EXPECT_EQ(entry.lWidth, 610000);
  }
  // A name longer than the field is cut to 259 characters and its terminator.
  const std::string longName(300, 'n');
  QXDTSTAT_MEDIA_STATUS record = {};
  record.pszName = longName.c_str();
  _TMediaInfo entry = {};
  wrapper.UpdateMedia(&record, entry);
  EXPECT_EQ(std::u16string(entry.szMediaName), std::u16string(259, u'n'));
  EXPECT_EQ(entry.lWidth, 0);  // not loaded: no size taken
}

// Turns a printer state into the description of one input, so that the cases can be written as a
// table of states and texts.
class MediaTextTest : public HostIoTest {
 protected:
  // The text of one input after a fresh printer query with the given state.
  std::u16string TextOf(const standin::HostIoPrinter& state, LONG optionId, DWORD unit, LPCWSTR customGuid = nullptr) {
    EXPECT_TRUE(standin::SetHostIoPrinter(u"P1", state));
    // A temporary wrapper resets both stamps in the registry. Without this, a case would be
    // answered from the records cached by the one before it, since the clock does not move between
    // them.
    CHstIOWrapper(service.get()).SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    CHstIOWrapper wrapper(service.get());
    // The GUID has to be registered before InitBidi, because the media id is worked out while the
    // printer's records are copied into the list.
    if (customGuid != nullptr) wrapper.addCustomMediaDetailsToHostIO(customGuid, 7);
    wrapper.InitBidi();
    for (DWORD index = 0; index < wrapper.Medias().size(); ++index) {
      // DWGetMedia takes a position in the list and not an option id, so the position is looked up
      // first.
      if (wrapper.Medias()[index].lInputSourceOptionId != optionId) continue;
      std::u16string text;
      DWORD isProtected = 0;
      // A failure becomes a text of its own, so the table can expect it like any other result and
      // tell it apart from an input missing from the list.
      return wrapper.DWGetMedia(index, unit, text, &isProtected) == ZORU_SUCCESS ? text : u"<failed>";
    }
    return u"<no entry>";
  }
};

// The simulated printer with one input changed.
standin::HostIoPrinter With(size_t input, const std::u16string& mediaId, const std::u16string& name, DWORD width,
                            DWORD length) {
  // The input is a position in the simulated printer, not an option id. Width and length are in
  // thousandths of a millimetre, so 914400 is 914.40 mm.
  standin::HostIoPrinter state = hostiotest::LoadedPrinter();
  state.inputs[input].mediaId = mediaId;
  state.inputs[input].name = name;
  state.inputs[input].width = width;
  state.inputs[input].length = length;
  return state;
}

// The standard paper's name as the strings library has it (A4: 3477).
std::u16string PaperName(DWORD stringId) {
  WCHAR name[MAX_PATH] = {};
  EXPECT_EQ(CStringLocalize::LoadLocalizedString(&stringId, name), 0u) << stringId;
  return name;
}

TEST_F(MediaTextTest, TheTextOfEachKindOfInput) {
  const char16_t* const guid = u"0f8fad5b-d9cb-469f-a165-70867728950e";
  // Sizes in inches are the stored value divided by 25400: 914400 gives 36.00, and 333000 by
  // 444000 gives 13.11 by 17.48. Any unit other than 1 means millimetres, hence rows with 0 and 2.
  // The name comes from the data file when the media id is known there, so "Photo Gloss" replaces
  // the printer's own name; otherwise the printer's name is shown.
  const struct {
    const char* what;
    standin::HostIoPrinter state;
    LONG optionId;
    DWORD unit;
    LPCWSTR customGuid;
    std::u16string text;
  } cases[] = {
      {"roll in inches", hostiotest::LoadedPrinter(), 400, 1, nullptr, u"Roll 1: Photo Gloss, 36.00 in"},
      {"roll in millimetres", hostiotest::LoadedPrinter(), 400, 0, nullptr, u"Roll 1: Photo Gloss, 914.40 mm"},
      {"sheet of a standard size", hostiotest::LoadedPrinter(), 258, 1, nullptr,
       u"Sheet: Plain Paper, " + PaperName(3477)},
      {"sheet of no standard size", With(1, u"1", u"Plain", 333000, 444000), 258, 1, nullptr,
       u"Sheet: Plain Paper, 13.11 \u00d7 17.48 in"},
      {"sheet of no standard size in mm", With(1, u"1", u"Plain", 333000, 444000), 258, 2, nullptr,
       u"Sheet: Plain Paper, 333.00 \u00d7 444.00 mm"},
      {"unknown width", With(1, u"1", u"Plain", 0, 0), 258, 1, nullptr, u"Sheet: Plain Paper, Unknown size"},
      {"unloaded source", hostiotest::LoadedPrinter(), 401, 1, nullptr, u"Roll 2: Not loaded"},
      {"media id unknown to the data file", With(0, u"4242", u"Mystery", 914400, 0), 400, 1, nullptr,
       u"Roll 1: Mystery, 36.00 in"},
      {"no media id", With(0, u"", u"Nameless", 914400, 0), 400, 1, nullptr, u"Roll 1: Nameless, 36.00 in"},
      {"custom medium by GUID", With(0, guid, u"Satin roll", 914400, 0), 400, 1, guid,
       u"Roll 1: Photo Satin, 36.00 in"},
      {"unregistered GUID", With(0, guid, u"Satin roll", 914400, 0), 400, 1, nullptr, u"Roll 1: Satin roll, 36.00 in"},
      {"printer auto select", hostiotest::LoadedPrinter(), 257, 1, nullptr, u"<failed>"},
      {"input not available", hostiotest::LoadedPrinter(), 259, 1, nullptr, u"<failed>"},
  };
  // TextOf sets the printer state and resets the stamps for each row, so rows can be added or
  // reordered freely.
  for (const auto& c : cases) EXPECT_EQ(TextOf(c.state, c.optionId, c.unit, c.customGuid), c.text) << c.what;
}

TEST_F(MediaTextTest, NoTextBeforeTheListIsReadOrOutsideIt) {
  CHstIOWrapper wrapper(service.get());
  std::u16string text;
  DWORD isProtected = 0;
  zlogtest::TakeProcessLog();
  // Before InitBidi the list is empty, so even index 0 is refused. The message is worded for both
  // causes, no list yet and an index out of range.
  EXPECT_EQ(wrapper.DWGetMedia(0, 1, text, &isProtected), ZORU_FAILURE);
  EXPECT_EQ(zlogtest::TakeProcessLog().back().message,
            u"Either uiMediaIndex is out of Bounds or Bidi is not initialized");
  wrapper.InitBidi();
  // With nine entries the last valid index is 8, so 9 is the first one outside.
  EXPECT_EQ(wrapper.DWGetMedia(9, 1, text, &isProtected), ZORU_FAILURE);
  zlogtest::TakeProcessLog();
  // Index 0 is a valid entry but stands for the printer's automatic choice, which holds no medium
  // of its own and so fails with a different message.
  EXPECT_EQ(wrapper.DWGetMedia(0, 1, text, &isProtected), ZORU_FAILURE);
  EXPECT_EQ(zlogtest::TakeProcessLog().back().message,
            u"Traytype is 0 which is for Printer Auto Select and we dont display Printer Auto Select in Currently "
            u"loaded info ");
  _TMediaInfo media = {};
  // This lookup goes by option id and copies the entry, so the copy stays valid when the wrapper's
  // list changes.
  EXPECT_EQ(wrapper.GetMediaForInputSource(258, &media), ZORU_SUCCESS);
  EXPECT_EQ(media.dwCalibrationState, 2u);
  EXPECT_EQ(wrapper.GetMediaForInputSource(999, &media), ZORU_FAILURE);
}

}  // namespace
