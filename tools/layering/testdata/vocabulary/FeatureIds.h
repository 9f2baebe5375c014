// Generated names of the small tree.
#pragma once
constexpr DWORD kFeaturePaperSize = 4114;  // "Paper size"
constexpr DWORD kFeatureMediaType = 4116;  // "Media type"
