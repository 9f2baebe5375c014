// The PrintTicket parameter names of the colour-calibration (BPE) feature, made once on first use
// and kept until the library is unloaded.
#pragma once

#include <oleauto.h>
#include <windows.h>

#include <cstddef>

class BpeParameterNames {
 public:
  static constexpr size_t Count = 5;
  static constexpr LPCWSTR Texts[Count] = {u"bpe:FullyQualifiedPath", u"bpe:JobAPPrinterUtilityPath",
                                           u"bpe:JobBPECalibrationDue", u"bpe:CalibrationFlag",
                                           u"bpe:JobBpeColorManagementControl"};

  // The library's strings, in the order of Texts.
  static BSTR Name(size_t index);

 private:
  // Allocates every name (an allocation failure throws E_OUTOFMEMORY); frees them.
  BpeParameterNames();
  ~BpeParameterNames();
  static BpeParameterNames& Instance();

  BSTR m_names[Count] = {};
};
