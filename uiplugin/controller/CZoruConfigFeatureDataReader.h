// Opens the data file on the calling thread's connection when it is made.
#pragma once

#include <windows.h>

#include "uiplugin/controller/IZoruConfigFeatureDataReader.h"

class CZoruConfigFeatureDataReader : public IZoruConfigFeatureDataReader {
 public:
  explicit CZoruConfigFeatureDataReader(LPCWSTR dataFilePath);
  ~CZoruConfigFeatureDataReader() override = default;

  // Whether the data file opened.
  bool IsOpen() const { return m_bOpen; }

 private:
  bool m_bOpen = false;
};
