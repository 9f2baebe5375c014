// Activation contexts: each one the manifest resource of a module, held by reference count; each
// thread keeps its own stack of activations.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ResourceModules.h"
#include "standin/ActivationContexts.h"
#include "standin/Paths.h"
#include "winbase.h"

using standin::kernel::FileResources;
using standin::kernel::ModuleResources;
using standin::kernel::ResourceDirectory;
using standin::kernel::ResourceId;
using standin::kernel::ResourceRecord;

namespace {

// CreateActCtxW looks manifests up under this resource type. A module without the type fails
// differently from one that has it but lacks the requested id.
constexpr WORD kManifestType = 24;
// The resource id used when the request does not set ACTCTX_FLAG_RESOURCE_NAME_VALID.
constexpr WORD kDefaultManifestId = 1;

struct ActivationContext {
  std::string manifest;
  std::u16string source;
  // Starts at one for the creator, which gives it up with ReleaseActCtx. Each activation of the
  // context and each handle from GetCurrentActCtx adds one more.
  long references = 1;
};

// Handles are the contexts' addresses; the table tells live ones from stale or forged values.
struct ContextTable {
  std::mutex lock;
  // Every lookup or change of this map, and of the counts inside it, happens under lock. The map
  // owns the contexts, so erasing an entry frees the context and ends its handle.
  std::map<HANDLE, std::unique_ptr<ActivationContext>> contexts;
};

ContextTable& Table() {
  static ContextTable* table = new ContextTable;  // lives until the process ends
  return *table;
}

// One entry of a thread's stack. An entry with a context holds a reference to it, which
// DeactivateActCtx drops when it pops the entry.
struct Activation {
  ULONG_PTR cookie;
  HANDLE context;  // NULL: the default context
};

thread_local std::vector<Activation> t_activations;
// Raised before use, so a thread's first cookie is 1 and a variable still at 0 matches no early
// activation. Each thread counts on its own, so a cookie has meaning just on the thread that
// activated.
thread_local ULONG_PTR t_lastCookie = 0;

// Adds a reference to a live context; false for a handle that names none.
bool AddReference(HANDLE handle) {
  ContextTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  auto found = table.contexts.find(handle);
  if (found == table.contexts.end()) return false;
  ++found->second->references;
  return true;
}

// Dropping the last reference erases the context while the lock is still held, so no other thread
// can find it at a count of zero. An unknown handle is ignored.
void DropReference(HANDLE handle) {
  ContextTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  auto found = table.contexts.find(handle);
  if (found != table.contexts.end() && --found->second->references == 0) table.contexts.erase(found);
}

// Finds the resources the request points at and records in source where they came from. A module
// handle takes precedence over lpSource. On failure the result is null and error holds the code
// that CreateActCtxW passes on.
std::shared_ptr<ResourceDirectory> DirectoryFor(const ACTCTXW& request, std::u16string& source, DWORD* error) {
  if ((request.dwFlags & ACTCTX_FLAG_HMODULE_VALID) != 0) {
    WCHAR name[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(request.hModule, name, MAX_PATH);
    source.assign(name, length);
    return ModuleResources(request.hModule, error);
  }
  if (request.lpSource == nullptr || request.lpSource[0] == 0) {
    *error = ERROR_INVALID_PARAMETER;
    return nullptr;
  }
  source = request.lpSource;
  // Checked before the file is opened as a module, so that a missing path is reported with the
  // file system's own error, such as ERROR_FILE_NOT_FOUND.
  if (GetFileAttributesW(request.lpSource) == INVALID_FILE_ATTRIBUTES) {
    *error = GetLastError();  // no such file or folder
    return nullptr;
  }
  return FileResources(standin::HostPath(request.lpSource), error);
}

}  // namespace

extern "C" {

HANDLE WINAPI CreateActCtxW(PCACTCTXW pActCtx) {
  // The structure must reach at least up to hModule, which covers the source and resource name
  // fields read below.
  if (pActCtx == nullptr || pActCtx->cbSize < offsetof(ACTCTXW, hModule)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  ResourceId name;
  if ((pActCtx->dwFlags & ACTCTX_FLAG_RESOURCE_NAME_VALID) != 0) {
    if (!ResourceId::FromArgument(pActCtx->lpResourceName, name)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
    }
  } else {
    name.number = kDefaultManifestId;
  }
  DWORD error = ERROR_SUCCESS;
  auto context = std::make_unique<ActivationContext>();
  std::shared_ptr<ResourceDirectory> directory = DirectoryFor(*pActCtx, context->source, &error);
  if (!directory) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  ResourceId type;
  type.number = kManifestType;
  // The manifest is taken in the first language listed for it; the thread's language plays no
  // part.
  const std::vector<WORD> languages = directory->Languages(type, name);
  const ResourceRecord* record = languages.empty() ? nullptr : directory->Find(type, name, languages.front(), &error);
  if (record == nullptr) {
    // Tells a module with no manifests at all from one that has some, but not under this name.
    SetLastError(directory->HasType(type) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The bytes are copied, so the context does not depend on the resource directory once this call
  // returns.
  context->manifest.assign(reinterpret_cast<const char*>(record->data), record->size);
  // A plain text search, not a parse: a resource of the right type without this tag is refused
  // here, before it gets a handle.
  if (context->manifest.find("<assembly") == std::string::npos) {
    SetLastError(ERROR_SXS_CANT_GEN_ACTCTX);
    return INVALID_HANDLE_VALUE;
  }
  // The address must be taken before the context is moved into the table, since the moved-from
  // pointer is null.
  HANDLE handle = reinterpret_cast<HANDLE>(context.get());
  ContextTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  table.contexts.emplace(handle, std::move(context));
  return handle;
}

void WINAPI AddRefActCtx(HANDLE hActCtx) { AddReference(hActCtx); }

void WINAPI ReleaseActCtx(HANDLE hActCtx) { DropReference(hActCtx); }

BOOL WINAPI ActivateActCtx(HANDLE hActCtx, ULONG_PTR* lpCookie) {
  // The cookie pointer is tested first, so a call that fails for lack of one takes no reference. A
  // null handle is valid and activates the default context.
  if (lpCookie == nullptr || (hActCtx != nullptr && !AddReference(hActCtx))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpCookie = ++t_lastCookie;
  t_activations.push_back({*lpCookie, hActCtx});
  return TRUE;
}

BOOL WINAPI DeactivateActCtx(DWORD dwFlags, ULONG_PTR ulCookie) {
  // Searches from the top down and leaves index one past the match, so 0 means the cookie is not
  // on this thread's stack.
  size_t index = t_activations.size();
  while (index > 0 && t_activations[index - 1].cookie != ulCookie) --index;
  if (index == 0) {
    SetLastError(ERROR_SXS_INVALID_DEACTIVATION);
    return FALSE;
  }
  const bool innermost = index == t_activations.size();
  if (!innermost && (dwFlags & DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION) == 0) {
    SetLastError(ERROR_SXS_EARLY_DEACTIVATION);
    return FALSE;
  }
  // Pops down to and including the match. With cookies 1 and 2 stacked and 1 ended by force, index
  // is 1: entries 2 and 1 both go, and the loop stops at size 0.
  while (t_activations.size() >= index) {
    if (t_activations.back().context != nullptr) DropReference(t_activations.back().context);
    t_activations.pop_back();
  }
  return TRUE;
}

// The handle returned carries a reference of its own, which the caller must release. With nothing
// active, or the default context on top, the call succeeds with a null handle.
BOOL WINAPI GetCurrentActCtx(HANDLE* lphActCtx) {
  if (lphActCtx == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lphActCtx = nullptr;
  if (!t_activations.empty() && t_activations.back().context != nullptr && AddReference(t_activations.back().context)) {
    *lphActCtx = t_activations.back().context;
  }
  return TRUE;
}

}  // extern "C"

namespace standin {

namespace {

// A field of the innermost active context; empty for the default context.
template <typename Field>
Field ActiveField(Field ActivationContext::*field) {
  if (t_activations.empty() || t_activations.back().context == nullptr) return Field();
  ContextTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  auto found = table.contexts.find(t_activations.back().context);
  return found == table.contexts.end() ? Field() : (*found->second).*field;
}

}  // namespace

std::string ActiveManifest() { return ActiveField(&ActivationContext::manifest); }

std::u16string ActiveManifestSource() { return ActiveField(&ActivationContext::source); }

// Activates the context just long enough to read its text through ActiveManifest, then pops it,
// which leaves the caller's own activations as they were. Any failure gives an empty string.
std::string ManifestOf(const std::u16string& modulePath, unsigned short manifestId) {
  ACTCTXW request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = modulePath.c_str();
  request.lpResourceName = MAKEINTRESOURCEW(manifestId);
  HANDLE context = CreateActCtxW(&request);
  if (context == INVALID_HANDLE_VALUE) return std::string();
  std::string manifest;
  ULONG_PTR cookie = 0;
  if (ActivateActCtx(context, &cookie)) {
    manifest = ActiveManifest();
    DeactivateActCtx(0, cookie);
  }
  // Drops the creator's reference. The activation's own went with DeactivateActCtx, so this frees
  // the context.
  ReleaseActCtx(context);
  return manifest;
}

}  // namespace standin
