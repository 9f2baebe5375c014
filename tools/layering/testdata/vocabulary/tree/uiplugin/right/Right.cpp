#include "uiplugin/right/Right.h"
// Feature 4114 in a comment, and "4114" in a string, are not read.
const char* kQuery = "FeatureID=4114";
bool IsPaper(DWORD id) { return id == 4114 || id == 0x4114 || id == 41140; }
constexpr DWORD kLast = 4371;
constexpr DWORD kKeyTable[] = {4114, 4116};
constexpr DWORD kSheetSource = 258;
