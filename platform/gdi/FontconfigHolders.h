// Owners of fontconfig's handles, each released by its own destroy function.
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>

namespace standin {

// The pointer's type selects the overload, so one stateless deleter serves all four holders.
// Destroying a font set also releases the patterns in it, so a pattern borrowed from a held set
// must not get its own holder.
struct FontconfigRelease {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
  void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

using HeldFcConfig = std::unique_ptr<FcConfig, FontconfigRelease>;
using HeldFcPattern = std::unique_ptr<FcPattern, FontconfigRelease>;
using HeldFcObjectSet = std::unique_ptr<FcObjectSet, FontconfigRelease>;
using HeldFcFontSet = std::unique_ptr<FcFontSet, FontconfigRelease>;

}  // namespace standin
