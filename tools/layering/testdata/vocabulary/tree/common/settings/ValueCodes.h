#pragma once
// The owner declares the codes.
enum PdlType : DWORD { kPdlRaster = 1, kPdlVector = 2 };
constexpr DWORD kSourceSheet = 258;
