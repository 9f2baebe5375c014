// The installed driver's interface library as the spooler and the PrintTicket services reach it:
// DocumentPropertiesW and DeviceCapabilitiesW go through the filter and the core library to the
// UI plug-in; the filter's PrintTicket provider stands in front of the core library's.
#include <gtest/gtest.h>
#include <prdrvcom.h>
#include <winspool.h>

#include <cstring>

#include "FilterTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "filterui/DefaultPaper.h"
#include "standin/CommonPropertySheet.h"
#include "standin/Faults.h"

namespace {

using filtertest::FilterModuleTest;

// {46AC151B-8490-4531-96CC-55BF2BF19E11}
constexpr CLSID kProviderClass = {0x46AC151B, 0x8490, 0x4531, {0x96, 0xCC, 0x55, 0xBF, 0x2B, 0xF1, 0x9E, 0x11}};

// Matches on the class and method alone, so any message the plug-in logged from that method
// counts.
bool PluginLogged(const std::vector<zlogtest::LogRecordText>& log, const std::u16string& method) {
  return std::any_of(log.begin(), log.end(), [&](const auto& record) { return record.classAndMethod == method; });
}

// Callers pass in what TakeUnidrvUICalls returned. Taking also empties the record, so each count
// covers only the calls made since the last take.
size_t CallsOf(const std::vector<standin::UnidrvUICall>& calls, const std::string& entry) {
  return static_cast<size_t>(
      std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call.entry == entry; }));
}

TEST_F(FilterModuleTest, DocumentPropertiesReachTheUiPluginThroughTheFilter) {
  const LONG size = DocumentPropertiesW(nullptr, nullptr, u"LX44", nullptr, nullptr, 0);
  // Strictly greater: the devmode needs room beyond the public structure and the private block.
  ASSERT_GT(size, static_cast<LONG>(sizeof(DEVMODEW) + PRIVATEDM_SIZE));
  std::vector<BYTE> devmode(static_cast<size_t>(size));
  auto* output = reinterpret_cast<DEVMODEW*>(devmode.data());
  EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, u"LX44", output, nullptr, DM_OUT_BUFFER), 1);
  // The plug-in's default private block is there, valid.
  EXPECT_TRUE(IsPrivateDevmodeValid(output));
  // The size query and the DM_OUT_BUFFER call must each arrive at least once, hence a lower bound
  // of 2 and not an exact count.
  EXPECT_GE(CallsOf(standin::TakeUnidrvUICalls(), "DrvDocumentPropertySheets"), 2u);
  const auto log = zlogtest::TakeProcessLog();
  EXPECT_TRUE(filtertest::Logged(log, u"CUnidrvUIWrapper::DrvDocumentPropertySheets", u"Entering"));
  EXPECT_TRUE(PluginLogged(log, u"CTarnuUnidrvPlugin::DevMode"));
}

// The printing preferences shown and closed with OK while memory runs out at an allocation of the
// call, the first ones (the size query's, in the core library) one by one: the call fails, answers
// as it does without the fault, or, where a page refused the OK, as a cancelled sheet. A size
// query that failed in the core library was answered 0, and the sheets went on to fill a devmode
// of no size and reported success.
TEST_F(FilterModuleTest, PreferencesThatRunOutOfMemoryFailOrAnswerAsWithout) {
  const LONG size = DocumentPropertiesW(nullptr, nullptr, u"LX44", nullptr, nullptr, 0);
  ASSERT_GT(size, static_cast<LONG>(sizeof(DEVMODEW)));
  // The test's own allocations are made before a fault is armed.
  auto prompt = [&](std::vector<BYTE>& devmode, uint64_t nth) {
    // Zeroing gives each run the same starting bytes, without which comparing whole buffers
    // between runs would mean nothing.
    devmode.assign(static_cast<size_t>(size), 0);
    // Stands in for the user: the sheet, once shown, is closed at once as with OK.
    standin::ExpectPropertySheet([](standin::CommonPropertySheet& sheet) { sheet.Close(true); });
    standin::ArmFault(standin::FaultKind::kAllocation, nth);
    const LONG answer = DocumentPropertiesW(nullptr, nullptr, u"LX44", reinterpret_cast<DEVMODEW*>(devmode.data()),
                                            nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
    standin::DisarmFault();
    // A call that fails before it shows a sheet leaves its expectation unused. Clearing it keeps
    // it from being met by a later round.
    standin::ClearPropertySheets();
    return answer;
  };
  std::vector<BYTE> expected;
  // No run makes UINT64_MAX allocations, so this one is faultless and gives the answer and bytes
  // the later runs are compared with.
  ASSERT_EQ(prompt(expected, UINT64_MAX), IDOK);
  // What the sheets opened on, which a page that refuses the OK (it ran out of memory applying)
  // leaves in the output as a cancelled sheet does.
  std::vector<BYTE> opened(static_cast<size_t>(size), 0);
  ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, u"LX44", reinterpret_cast<DEVMODEW*>(opened.data()), nullptr,
                                DM_OUT_BUFFER),
            IDOK);
  // How many allocations the size query makes, counted on its own.
  standin::ArmFault(standin::FaultKind::kAllocation, UINT64_MAX);
  ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, u"LX44", nullptr, nullptr, 0), size);
  const uint64_t sizeQuery = standin::FaultCallsSeen();
  standin::DisarmFault();
  // Up to sizeQuery the step is 1 + sizeQuery / 64, so a query of fewer than 64 allocations is
  // tried at each one, and one of 200 at 1, 5, 9 and so on. Beyond it the number grows by about
  // half each time (41, 62, 94), which keeps the count of full sheet runs small.
  for (uint64_t nth = 1;; nth += nth <= sizeQuery ? 1 + sizeQuery / 64 : 1 + nth / 2) {
    std::vector<BYTE> devmode;
    const LONG answer = prompt(devmode, nth);
    // prompt has already disarmed the fault, so this relies on the fired flag outliving
    // DisarmFault.
    const bool fired = standin::FaultFired();
    // IDCANCEL is 2 and so not negative: it must be tested before the branch for successful
    // answers, which would demand IDOK. A negative answer is a plain failure, and its buffer is
    // not looked at.
    if (answer == IDCANCEL) {
      EXPECT_EQ(devmode, opened) << "allocation " << nth;
    } else if (answer >= 0) {
      EXPECT_EQ(answer, IDOK) << "allocation " << nth;
      EXPECT_EQ(devmode, expected) << "allocation " << nth;
    }
    // The first number past the last allocation does not fire and ends the loop. The check comes
    // last so that this complete run is compared too.
    if (!fired) break;
  }
}

TEST_F(FilterModuleTest, DeviceCapabilitiesReachTheUiPluginThroughTheFilter) {
  EXPECT_EQ(DeviceCapabilitiesW(u"LX44", u"LPT1", DC_COPIES, nullptr, nullptr), 999);
  // Taking the calls here also clears them, so the count of 0 at the end speaks for the private
  // query alone.
  EXPECT_EQ(CallsOf(standin::TakeUnidrvUICalls(), "DrvDeviceCapabilities"), 1u);
  const auto log = zlogtest::TakeProcessLog();
  EXPECT_TRUE(filtertest::Logged(log, u"CUnidrvUIWrapper::DrvDeviceCapabilities", u"Exiting"));
  EXPECT_TRUE(PluginLogged(log, u"CTarnuUnidrvPlugin::DeviceCapabilitiesW"));
  // The private index never reaches the core library.
  BYTE reply[34] = {};
  // The answer is the number of reply bytes, here the whole 34-byte buffer. The cast is needed
  // because the API types every output as a string.
  EXPECT_EQ(DeviceCapabilitiesW(u"LX44", u"LPT1", 0x5851, reinterpret_cast<LPWSTR>(reply), nullptr), 34);
  EXPECT_EQ(reply[2], 'V');
  EXPECT_EQ(CallsOf(standin::TakeUnidrvUICalls(), "DrvDeviceCapabilities"), 0u);
}

TEST_F(FilterModuleTest, PrivateModeThroughTheSpoolerAnswersBehindThePublicPart) {
  const LONG size = DocumentPropertiesW(nullptr, nullptr, u"LX44", nullptr, nullptr, 0);
  std::vector<BYTE> input(static_cast<size_t>(size));
  ASSERT_EQ(
      DocumentPropertiesW(nullptr, nullptr, u"LX44", reinterpret_cast<DEVMODEW*>(input.data()), nullptr, DM_OUT_BUFFER),
      1);
  // The 0xEE filling shows which bytes the call left alone.
  std::vector<BYTE> output(static_cast<size_t>(size), 0xEE);
  // 0x100A contains DM_IN_BUFFER (8) and DM_OUT_BUFFER (2), so both devmodes are passed, plus the
  // bit 0x1000 on top of the public modes.
  EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, u"LX44", reinterpret_cast<DEVMODEW*>(output.data()),
                                reinterpret_cast<DEVMODEW*>(input.data()), 0x100A),
            1);
  // The first 220 bytes of a reply are copied from the input devmode, and the reply's tag follows
  // directly at offset 220.
  EXPECT_EQ(std::memcmp(output.data(), input.data(), 220), 0);
  DWORD tag = 0;
  std::memcpy(&tag, output.data() + 220, sizeof(tag));
  EXPECT_EQ(tag, 0x51585158u);
  // Still the filling: the reply ends before this byte although the buffer may be larger.
  EXPECT_EQ(output[376], 0xEE);
}

// Reaches the provider the way COM does, through the module's exported DllGetClassObject and
// DllCanUnloadNow, but without any registration of the class.
class TicketProviderTest : public FilterModuleTest {
 protected:
  // The caller owns the returned reference and has to release it. The check inside is an EXPECT
  // because ASSERT cannot be used in a function that returns a value, so a failure can hand back
  // null.
  IClassFactory* Factory() {
    auto* getClassObject = Export<HRESULT(REFCLSID, REFIID, void**)>("DllGetClassObject");
    IClassFactory* factory = nullptr;
    EXPECT_EQ(getClassObject(kProviderClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    return factory;
  }
  HRESULT CanUnloadNow() { return Export<HRESULT()>("DllCanUnloadNow")(); }
};

TEST_F(TicketProviderTest, ProviderHoldsTheCoreProviderAndTheLibraryWhileAlive) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  IPrintTicketProvider* provider = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPrintTicketProvider, reinterpret_cast<void**>(&provider)), S_OK);
  // The count reaches 0 while the provider lives on, so the provider holds no reference to its
  // factory, and the S_FALSE below is due to the provider alone.
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(standin::LiveUnidrvUITicketProviders(), 1);
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  // AddRef and Release return the new count, which shows that the test held the only reference and
  // that the next to last Release destroys nothing.
  EXPECT_EQ(provider->AddRef(), 2u);
  EXPECT_EQ(provider->Release(), 1u);
  EXPECT_EQ(provider->Release(), 0u);
  // The last Release must also let go of the core library's provider, otherwise that object would
  // leak with each ticket session.
  EXPECT_EQ(standin::LiveUnidrvUITicketProviders(), 0);
  EXPECT_EQ(CanUnloadNow(), S_OK);

  factory = Factory();
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  // The factory is still referenced here, so a living factory alone does not keep the library
  // loaded. Only LockServer and living providers do.
  EXPECT_EQ(CanUnloadNow(), S_OK);
  factory->Release();
}

TEST_F(TicketProviderTest, EveryOperationIsForwardedAndAnExceptionGetsItsAnswer) {
  IClassFactory* factory = Factory();
  IPrintTicketProvider* provider = nullptr;
  // Asking for IID_IUnknown and storing the result as IPrintTicketProvider works only while both
  // interfaces share one pointer in the provider.
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&provider)), S_OK);
  factory->Release();
  // Drops whatever creating the provider recorded, so that the first operation finds exactly one
  // call.
  standin::TakeUnidrvUICalls();
  struct Operation {
    const char* entry;
    std::function<HRESULT()> call;
    std::vector<uintptr_t> arguments;
    HRESULT afterException;
  };
  // The pointers in this test are plain numbers that nothing may dereference. They differ within
  // each call, so a dropped or swapped argument shows up in the comparison.
  auto* ticket = reinterpret_cast<IXMLDOMDocument2*>(0x901);
  const std::vector<Operation> operations = {
      {"IPrintTicketProvider::GetSupportedVersions",
       [&] {
         return provider->GetSupportedVersions(reinterpret_cast<HANDLE>(0x911), reinterpret_cast<INT**>(0x912),
                                               reinterpret_cast<INT*>(0x913));
       },
       {0x911, 0x912, 0x913},
       E_FAIL},
      {"IPrintTicketProvider::BindPrinter",
       [&] {
         // The expected list holds the version as the plain number 1 between the pointers, so all
         // six arguments are compared in order.
         return provider->BindPrinter(reinterpret_cast<HANDLE>(0x921), 1, reinterpret_cast<PSHIMOPTS>(0x922),
                                      reinterpret_cast<DWORD*>(0x923), reinterpret_cast<INT*>(0x924),
                                      reinterpret_cast<BSTR**>(0x925));
       },
       {0x921, 1, 0x922, 0x923, 0x924, 0x925},
       static_cast<HRESULT>(0x80040001L)},
      {"IPrintTicketProvider::QueryDeviceNamespace",
       [&] { return provider->QueryDeviceNamespace(reinterpret_cast<BSTR*>(0x931)); },
       {0x931},
       E_NOTIMPL},
      {"IPrintTicketProvider::ConvertPrintTicketToDevMode",
       [&] {
         return provider->ConvertPrintTicketToDevMode(ticket, 0x942, reinterpret_cast<PDEVMODEW>(0x943),
                                                      reinterpret_cast<ULONG*>(0x944),
                                                      reinterpret_cast<PDEVMODEW*>(0x945));
       },
       {0x901, 0x942, 0x943, 0x944, 0x945},
       E_FAIL},
      {"IPrintTicketProvider::ConvertDevModeToPrintTicket",
       [&] { return provider->ConvertDevModeToPrintTicket(0x951, reinterpret_cast<PDEVMODEW>(0x952), ticket); },
       {0x951, 0x952, 0x901},
       E_FAIL},
      {"IPrintTicketProvider::GetPrintCapabilities",
       [&] { return provider->GetPrintCapabilities(ticket, reinterpret_cast<IXMLDOMDocument2**>(0x962)); },
       {0x901, 0x962},
       E_FAIL},
      {"IPrintTicketProvider::ValidatePrintTicket",
       [&] { return provider->ValidatePrintTicket(ticket); },
       {0x901},
       E_FAIL},
  };
  // Each operation runs twice: first with a prepared answer, to check the forwarding, then with an
  // exception in the core provider, which must not cross the COM boundary and is turned into a
  // fixed HRESULT.
  for (const Operation& operation : operations) {
    SCOPED_TRACE(operation.entry);
    // 0x5A is none of the fallback answers in the table, so getting it back proves that the result
    // was passed on unchanged.
    standin::AnswerNextUnidrvUICall(operation.entry, 0x5A);
    EXPECT_EQ(operation.call(), 0x5A);
    const std::vector<standin::UnidrvUICall> calls = standin::TakeUnidrvUICalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (standin::UnidrvUICall{operation.entry, operation.arguments}));
    standin::ThrowInNextUnidrvUICall(operation.entry);
    EXPECT_EQ(operation.call(), operation.afterException);
    // Removes the record of the throwing call, which would otherwise make the next operation's
    // count 2.
    standin::TakeUnidrvUICalls();
  }
  // The log is taken once after the loop, and BindPrinter is the one operation whose exception
  // message is checked.
  EXPECT_TRUE(
      filtertest::Logged(zlogtest::TakeProcessLog(), u"CDrvPtProvider::BindPrinter", u"General exception caught"));
  provider->Release();
}

TEST_F(TicketProviderTest, FactoryRefusesWhatItCannotMake) {
  auto* getClassObject = Export<HRESULT(REFCLSID, REFIID, void**)>("DllGetClassObject");
  // A marker that is not null, to show that a refused class leaves the caller's pointer untouched.
  void* object = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(getClassObject(IID_IUnknown, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, reinterpret_cast<void*>(0x1));
  EXPECT_EQ(getClassObject(kProviderClass, IID_IClassFactory, nullptr), E_INVALIDARG);

  IClassFactory* factory = Factory();
  IPrintTicketProvider* provider = nullptr;
  EXPECT_EQ(
      factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IUnknown, reinterpret_cast<void**>(&provider)),
      CLASS_E_NOAGGREGATION);
  // The factory's own interface is not one the provider offers, so the request fails after the
  // class was accepted.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, reinterpret_cast<void**>(&provider)), E_NOINTERFACE);
  // None of the refusals may leave a core provider behind.
  EXPECT_EQ(standin::LiveUnidrvUITicketProviders(), 0);
  // Now the request itself is valid but the core library gives no provider, and creation has to
  // fail as a whole.
  standin::SetUnidrvUITicketProviderOffered(false);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintTicketProvider, reinterpret_cast<void**>(&provider)), E_FAIL);
  // The failed creations left no count behind that would keep the library loaded, even with the
  // factory still held.
  EXPECT_EQ(CanUnloadNow(), S_OK);
  factory->Release();
}

}  // namespace

namespace {

TEST_F(FilterModuleTest, DefaultPaperOfTheQueueComesFromTheDriversDefaultDevmode) {
  // Without a printer handle the answer is 1, DMPAPER_LETTER.
  EXPECT_EQ(GetDefaultPaperIndexFromPrintQueue(nullptr, u"LX44"), 1);
  const LONG size = DocumentPropertiesW(nullptr, nullptr, u"LX44", nullptr, nullptr, 0);
  std::vector<BYTE> devmode(static_cast<size_t>(size));
  ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, u"LX44", filtertest::Public(devmode), nullptr, DM_OUT_BUFFER), 1);
  HANDLE printer = Open(u"LX44");
  // Compared with the devmode the driver hands out, not a fixed number, so the test holds whatever
  // the default paper is.
  EXPECT_EQ(GetDefaultPaperIndexFromPrintQueue(printer, u"LX44"), filtertest::Public(devmode)->dmPaperSize);
  ClosePrinter(printer);
}

}  // namespace

namespace {

TEST_F(FilterModuleTest, PrintersWidestPaperComesFirstAndIsInTenthsOfAMillimetre) {
  filtertest::FakePaperQuery papers;
  papers.sizes = {{2970, 2100}};
  std::vector<BYTE> input(sizeof(DEVMODEW));
  filtertest::Public(input)->dmSize = sizeof(DEVMODEW);
  // 228 bytes of header and two flag bytes for the single paper: the reply fits exactly, and a
  // smaller buffer would be refused.
  std::vector<BYTE> output(230, 0);
  HANDLE printer = Open(u"LX44");
  DOCUMENTPROPERTYHEADER header{};
  header.hPrinter = printer;
  header.pdmIn = filtertest::Public(input);
  header.pdmOut = filtertest::Public(output);
  header.cbOut = static_cast<DWORD>(output.size());
  // A value of 0 is no value: the default 1066.8 mm stands.
  SetPrinterDword(u"LX44", u"MaxPaperWidth", 0);
  // No settings are passed, so the printer's value is the only thing that can replace the default.
  EXPECT_EQ(VFillXPAPERMODE(&header, nullptr, papers), 1);
  EXPECT_EQ(output[228], 0);
  EXPECT_EQ(output[229], 0);
  // 2500 is 250 mm: the shorter side, 2100, stays below it and gives 0, the longer, 2970, exceeds
  // it and gives 2. Read as micrometres the limit would be 25, and both bytes would be 2.
  SetPrinterDword(u"LX44", u"MaxPaperWidth", 2500);
  EXPECT_EQ(VFillXPAPERMODE(&header, nullptr, papers), 1);
  EXPECT_EQ(output[228], 0);
  EXPECT_EQ(output[229], 2);
  ClosePrinter(printer);
}

}  // namespace

namespace {

// A queue default that cannot be learnt is no failure: an unusable devmode size falls through to the
// printer's "DefaultPaper" value.
TEST_F(FilterModuleTest, DefaultPaperOfTheQueueWithoutADriverDevmodeSize) {
  HANDLE printer = Open(u"LX44");
  SetPrinterDword(u"LX44", u"DefaultPaper", 9);
  // A size of -1 is the error answer and 0 an empty devmode. Neither can be used to allocate a
  // buffer.
  for (const uintptr_t size : {static_cast<uintptr_t>(-1), uintptr_t{0}}) {
    standin::AnswerNextUnidrvUICall("DrvDocumentPropertySheets", size);
    // Reset in each round, so that the 9 has to come from this call.
    SHORT paper = 0;
    EXPECT_NO_THROW(paper = GetDefaultPaperIndexFromPrintQueue(printer, u"LX44")) << static_cast<intptr_t>(size);
    EXPECT_EQ(paper, 9) << static_cast<intptr_t>(size);
  }
  ClosePrinter(printer);
}

}  // namespace
