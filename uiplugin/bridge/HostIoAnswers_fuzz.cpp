// The answers of the sample printer's device through the host-I/O library, as any answers: the
// media loaded in its inputs (kinds, indexes, states, media ids and names of any text, sizes,
// calibration), its model name, calls that fail or time out. The media list is read from the
// device into the per-user cache and described; a second reader within the cache's lifetime takes
// the cache; the feature model then reads the list for its alerts and the model name for the
// printer's model.
// Whatever the device answers, nothing reads or writes out of bounds; the cached list is the list
// read from the device; every entry is described within its fields.
//
// Input: [0] failing calls (bits), [1] answer slow (bit 0), [2] the model name, then up to 8
// inputs: kind, index, state, calibration (1 byte each), width and length (4 bytes each), media
// id and name.
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SamplePrinterFuzzSupport.h"
#include "common/data/Database.h"
#include "common/hostio/CHstIOQuery.h"
#include "common/hostio/CHstIOWrapper.h"
#include "common/printer/CPrinterService.h"
#include "standin/Clock.h"
#include "standin/HostIo.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

using samplefuzz::Check;
using samplefuzz::InputReader;

constexpr size_t kMaxInputs = 8;
constexpr WCHAR kModelIdValue[] = u"UpdateNowModelId";
constexpr WCHAR kDataFileValue[] = u"ZDFFile";

struct Environment {
  HANDLE printer = nullptr;
  std::u16string dataFileValue;
};

std::u16string PrinterText(HANDLE printer, LPCWSTR name) {
  WCHAR text[MAX_PATH + 1] = {};
  DWORD type = 0;
  DWORD needed = 0;
  GetPrinterDataW(printer, const_cast<LPWSTR>(name), &type, reinterpret_cast<BYTE*>(text), MAX_PATH * sizeof(WCHAR),
                  &needed);
  return text;
}

const Environment& Sample() {
  static const Environment environment = [] {
    Environment made;
    made.printer = samplefuzz::SamplePrinter();
    // A fixed clock: the cache written by one reader is the next one's within its lifetime.
    SYSTEMTIME start{};
    start.wYear = 2026;
    start.wMonth = 3;
    start.wDay = 2;
    start.wHour = 10;
    standin::SetFixedSystemTime(start);
    CPrinterService service(made.printer);
    Check(service.Initialize());
    Database::RemoveAndCloseConnection();
    made.dataFileValue = PrinterText(made.printer, kDataFileValue);
    Check(!made.dataFileValue.empty());
    return made;
  }();
  return environment;
}

standin::HostIoPrinter Answers(InputReader& input) {
  standin::HostIoPrinter device;
  device.failingCalls = input.Take<uint8_t>() & 0xF;
  device.answerMilliseconds = (input.Take<uint8_t>() & 1) != 0 ? 2000 : 0;
  device.model = input.Text();
  for (size_t index = 0; index < kMaxInputs && !input.AtEnd(); ++index) {
    standin::HostIoInput answer;
    answer.inputKind = input.Take<uint8_t>();
    answer.inputIndex = input.Take<int8_t>();
    answer.status = input.Take<uint8_t>();
    answer.calibration = input.Take<uint8_t>();
    answer.width = input.Take<DWORD>();
    answer.length = input.Take<DWORD>();
    answer.mediaId = input.Text();
    answer.name = input.Text();
    device.inputs.push_back(answer);
  }
  return device;
}

bool IsTerminated(const WCHAR* field, size_t chars) { return std::find(field, field + chars, 0) != field + chars; }

bool SameEntries(const std::vector<_TMediaInfo>& a, const std::vector<_TMediaInfo>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const _TMediaInfo& x, const _TMediaInfo& y) {
           return std::memcmp(&x, &y, sizeof(_TMediaInfo)) == 0;
         });
}

void CheckDescribed(CHstIOWrapper& wrapper) {
  const std::vector<_TMediaInfo>& list = wrapper.Medias();
  Check(wrapper.MediaCount() == list.size());
  for (const _TMediaInfo& entry : list) {
    Check(IsTerminated(entry.szMediaName, MEDIA_NAME_CHARS) && IsTerminated(entry.szCategory, MEDIA_CATEGORY_CHARS));
    _TMediaInfo copy{};
    Check(wrapper.GetMediaForInputSource(entry.lInputSourceOptionId, &copy) == 0);
  }
  for (DWORD index = 0; index <= list.size(); ++index) {
    for (DWORD unit : {CHstIOWrapper::UnitInches, DWORD{0}}) {
      std::u16string text;
      DWORD isProtected = 0;
      static_cast<void>(wrapper.DWGetMedia(index, unit, text, &isProtected));
    }
  }
}

void ReadMedia(HANDLE printer) {
  CPrinterService service(printer);
  Check(service.Initialize());
  std::vector<_TMediaInfo> asked;
  bool fromDevice = false;
  {
    CHstIOWrapper wrapper(&service);
    // The device is asked: no earlier answer or failure stands.
    wrapper.SetBidiTimestamp(TRUE, CHstIOWrapper::TimestampBoth);
    wrapper.InitBidi();
    CheckDescribed(wrapper);
    fromDevice = wrapper.IsUpdated();
    asked = wrapper.Medias();
  }
  CHstIOWrapper cached(&service);
  cached.InitBidi();
  CheckDescribed(cached);
  // What was read from the device is what the next reader takes from the cache.
  if (fromDevice) Check(cached.IsUpdated() && SameEntries(cached.Medias(), asked));

  CHstIOQuery query(&service);
  void* context = nullptr;
  if (query.initQuery(&context)) {
    char model[CHstIOQuery::ModelNameBytes + 1] = {};
    std::fill(model, model + CHstIOQuery::ModelNameBytes + 1, 'x');
    if (query.getPrinterInfo(context, 1, model)) {
      Check(std::find(model, model + CHstIOQuery::ModelNameBytes, '\0') != model + CHstIOQuery::ModelNameBytes);
    }
    query.DeleteContext(context);
  }
  query.UnloadLibrary();
}

void UseInModel(HANDLE printer) {
  DevmodeModelBridge bridge;
  if (!bridge.Build(printer, CZoruConfigController::ModePropertySheets)) return;
  CZoruConfigController& controller = *bridge.Controller();
  CZoruConfigWorker* worker = controller.Worker();
  if (worker != nullptr) {
    // The alert is a hint: a failure leaves it as it was.
    static_cast<void>(worker->UpdatePaperSourceAlert());
    worker->UpdateMediaTypeAlert();
    for (DWORD index = 0; index <= worker->HostIOWrapper().MediaCount(); ++index) {
      _TMediaInfo media{};
      if (worker->GetHostMediaInfo(index, &media) == 0) {
        Check(IsTerminated(media.szMediaName, MEDIA_NAME_CHARS) &&
              IsTerminated(media.szCategory, MEDIA_CATEGORY_CHARS));
      }
    }
  }
  DWORD modelId = 0;
  char modelName[CHstIOQuery::ModelNameBytes] = {};
  // Any answer will do: the fuzzer looks for bad accesses.
  static_cast<void>(controller.UpdatePrinterModelFromDevice(&modelId, modelName));
}

}  // namespace

// The environment is made with the first input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Environment& sample = Sample();
  // The model the last input's device named is forgotten, and with it the data file it reset.
  DeletePrinterDataW(sample.printer, kModelIdValue);
  SetPrinterDataW(sample.printer, const_cast<LPWSTR>(kDataFileValue), REG_SZ,
                  reinterpret_cast<BYTE*>(const_cast<char16_t*>(sample.dataFileValue.c_str())),
                  static_cast<DWORD>((sample.dataFileValue.size() + 1) * sizeof(WCHAR)));
  InputReader input(data, size);
  Check(standin::SetHostIoPrinter(samplefuzz::kPrinterName, Answers(input)));
  ReadMedia(sample.printer);
  UseInModel(sample.printer);
  Database::RemoveAndCloseConnection();
  return 0;
}
