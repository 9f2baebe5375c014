// Colour-map files for the colour tests, written through the platform's file calls.
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/color/mapgen/ColorMapImage.h"
#include "ZLogTestSupport.h"

namespace colortest {

constexpr WCHAR kMapPath[] = u"C:\\maps\\test.dat";
constexpr WCHAR kGeneratedPath[] = u"C:\\maps\\generated.dat";

inline void WriteMapFile(LPCWSTR path, const std::vector<BYTE>& bytes) {
  zlogtest::WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
}

// The file the build generates for the sample model, copied onto drive C.
inline bool InstallGeneratedMap() {
  std::ifstream in(OCEL_GENERATED_COLORMAP, std::ios::binary);
  const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return false;
  WriteMapFile(kGeneratedPath, bytes);
  return true;
}

// A value that changes irregularly from grid point to grid point.
inline BYTE Scrambled(DWORD t, DWORD i0, DWORD i1, DWORD i2) {
  DWORD h = (t + 1) * 0x9E3779B1u ^ i0 * 0x85EBCA77u ^ i1 * 0xC2B2AE3Du ^ i2 * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<BYTE>(h);
}

inline bool HasMessage(const std::vector<zlogtest::LogRecordText>& log, const std::u16string& text) {
  for (const auto& record : log)
    if (record.message == text) return true;
  return false;
}

}  // namespace colortest
