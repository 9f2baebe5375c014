// Test and stand-in control: what the calling thread's innermost active activation context was
// made from, so that a test (or the stand-in's own controls) can tell whether a call ran inside a
// module's manifest. Not a platform API.
#pragma once

#include <string>

namespace standin {

// The manifest text of the innermost active context; empty for the default context.
std::string ActiveManifest();
// The lpSource (or the module's file name) it was made from; empty for the default context.
std::u16string ActiveManifestSource();
// The manifest a context made from that module file's manifest resource runs under, read through
// CreateActCtxW and ActivateActCtx as a library would; empty when no context can be made.
std::string ManifestOf(const std::u16string& modulePath, unsigned short manifestId);

}  // namespace standin
