/*
 * Builds an activation context from a module's manifest resource and keeps it active for the life
 * of a LibraryActivation object. The constructor creates and then activates, and the destructor
 * undoes both in reverse; a failed step leaves the object inactive.
 */
#include "presentation/frames/LibraryActivation.h"

#include <atomic>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"

namespace {

std::atomic<HMODULE> g_presentationModule{nullptr};

constexpr DWORD kFileNameChars = MAX_PATH;
// The buffer starts at 260 characters and may grow to 260 * 1024 = 266240 before the search gives
// up.
constexpr int kFileNameDoublings = 10;
constexpr WORD kManifestId = 2;

// Version 5.0 is refused, while 5.1 and 6.0 are accepted.
bool SystemHasContexts() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExW(&version)) return false;
  if (version.dwPlatformId > VER_PLATFORM_WIN32_NT) return true;
  if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
  return version.dwMajorVersion > 5 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);
}

}  // namespace

void SetPresentationModule(HMODULE module) { g_presentationModule = module; }
HMODULE PresentationModule() { return g_presentationModule; }

DWORD CreatePageActivationContext(HMODULE module, HANDLE* context) {
  if (context == nullptr) return ZORU_FAILURE;
  *context = INVALID_HANDLE_VALUE;
  // The output is already INVALID_HANDLE_VALUE here, so a failure below leaves no handle to
  // release.
  if (!SystemHasContexts()) return ZORU_FAILURE;
  std::vector<WCHAR> name(kFileNameChars);
  // The buffer doubles while the name fills it.
  for (int doubling = 0;; ++doubling) {
    const DWORD length = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return ZORU_FAILURE;
    // A length equal to the buffer size means the name was cut off.
    if (length < name.size()) break;
    if (doubling == kFileNameDoublings) return ZORU_FAILURE;
    name.resize(name.size() * 2);
  }
  ACTCTXW request{};
  request.cbSize = sizeof(request);
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = name.data();
  request.lpResourceName = MAKEINTRESOURCEW(kManifestId);
  *context = CreateActCtxW(&request);
  return ZORU_SUCCESS;
}

LibraryActivation::LibraryActivation(HMODULE module) {
  if (module == nullptr || CreatePageActivationContext(module, &m_context) != ZORU_SUCCESS) return;
  if (m_context == INVALID_HANDLE_VALUE) return;
  m_active = ActivateActCtx(m_context, &m_cookie) != FALSE;
}

LibraryActivation::~LibraryActivation() {
  // The context is deactivated before its handle is released, and only if activation succeeded.
  if (m_active) DeactivateActCtx(0, m_cookie);
  if (m_context != INVALID_HANDLE_VALUE) ReleaseActCtx(m_context);
}
