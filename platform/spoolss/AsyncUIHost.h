// The print-UI host on the user's desktop: it reads an asynchronous UI request of a driver
// (XML text naming a library of the driver and an entry point, followed by the driver's own data)
// and answers it as the stand-in's setting says, by default by running that entry point.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace spoolss {

struct AsyncUIRequest {
  std::u16string library;     // the customData element's "dll"
  std::u16string entryPoint;  // its "entrypoint"
  std::vector<BYTE> data;     // what follows the text's terminating zero, zero-padded
};

struct AsyncUIAnswer {
  enum class Kind { Reply, ClosedWithoutData, None } kind = Kind::None;
  std::u16string reply;  // the reply document for Kind::Reply
};

class AsyncUIHost {
 public:
  // The driver data handed to an entry point is at least this long, zero-filled behind the request:
  // an entry point reads a block of its own fixed size (the largest, a print-preview block, is
  // 4,824 bytes), whatever the requester sent.
  static constexpr size_t MinimumDataBytes = 4824;

  static AsyncUIAnswer Answer(const std::u16string& printerName, const std::vector<BYTE>& request);
  // Nullopt when the bytes hold no terminated request text with a customData library and entry point.
  static std::optional<AsyncUIRequest> ParseRequest(const std::vector<BYTE>& request);
  // The reply document carrying an entry point's answer.
  static std::u16string ReplyDocument(const std::u16string& customData);

 private:
  // The library's path in the printer's driver folder, when it is a file of the printer's driver.
  static std::optional<std::u16string> DriverLibraryPath(const std::u16string& printerName,
                                                         const std::u16string& library);
  static AsyncUIAnswer RunEntryPoint(const std::u16string& printerName, AsyncUIRequest& request);
};

}  // namespace spoolss
