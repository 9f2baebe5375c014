// Modules over dlopen. An HMODULE is the address the module is mapped at, so any address inside
// a module leads back to it. Modules loaded here are reference-counted and see DllMain calls:
// DLL_PROCESS_ATTACH on the first load, DLL_PROCESS_DETACH (reserved NULL) on the last
// FreeLibrary, DLL_THREAD_ATTACH/DETACH around threads. The platform's own system modules are
// the stand-in's libraries unless the system folder holds a file of their name. Printer driver
// files stay loaded for a while after their last FreeLibrary, as the spooler keeps them.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CharCase.h"
#include "CodePage.h"
#include "ModuleTable.h"
#include "PathMapper.h"
#include "ThreadRegistry.h"
#include "crtwide.h"
#include "standin/Faults.h"
#include "standin/Process.h"
#include "standin/SystemRoot.h"
#include "winbase.h"

using standin::crt::CharCase;
using standin::crt::CodePage;

namespace standin::kernel {
namespace {

// A fuzzing run keeps every module mapped once loaded: the fuzzer's coverage counters live in the
// modules, and it reads them after each input, a module unloaded meanwhile included.
int KeepMappedFlag() {
  static const int flag = std::getenv("OCEL_FUZZING") != nullptr ? RTLD_NODELETE : 0;
  return flag;
}

using DllMainEntry = BOOL (*)(HINSTANCE, DWORD, LPVOID);
using IdleClock = std::chrono::steady_clock;

// A printer's driver files are kept loaded between the spooler's calls into them, so that a driver
// called again finds the module attached with what it set up (its data connections, its parsed
// resources). An idle one is unloaded, as any module at its last FreeLibrary, when it has waited
// kIdleTime, when more than kMostIdleModules wait (the longest idle first), when the system root
// changes, when its file is replaced or deleted, on standin::ReleaseIdleModules and at the end of
// the process.
constexpr char16_t kDriverFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\";
constexpr auto kIdleTime = std::chrono::seconds(30);
constexpr size_t kMostIdleModules = 8;

struct Module {
  HMODULE base = nullptr;
  void* dl = nullptr;
  std::string hostPath;
  std::u16string systemPath;  // the system module it was loaded as (empty: named by its file)
  int references = 0;
  bool attached = false;    // DLL_PROCESS_ATTACH was answered TRUE
  bool threadCalls = true;  // DisableThreadLibraryCalls not called
  bool pinned = false;
  DllMainEntry entry = nullptr;
  bool driverFile = false;  // lies in the spooler's driver folder: kept loaded when idle
  bool idle = false;        // no references left, kept loaded
  IdleClock::time_point idleSince;
  uint64_t idleOrder = 0;       // when it became idle, among the idle ones
  uint64_t rootGeneration = 0;  // the system root it was kept under
};

struct Loader {
  std::recursive_mutex lock;  // the loader lock: held while DllMain runs, re-entrant as there
  std::vector<std::unique_ptr<Module>> modules;
  uint64_t idleCount = 0;
  std::u16string processImage = u"C:\\Windows\\System32\\ocelhost.exe";
};

Loader& TheLoader() {
  static Loader* loader = new Loader;
  return *loader;
}

HMODULE BaseOfAddress(const void* address, std::string* path = nullptr) {
  Dl_info info;
  if (!address || dladdr(address, &info) == 0 || !info.dli_fbase) return nullptr;
  if (path) *path = info.dli_fname ? info.dli_fname : "";
  return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE BaseOfHandle(void* dl) {
  link_map* map = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  return BaseOfAddress(map->l_ld);
}

HMODULE ProcessImageBase() {
  static HMODULE base = [] {
    void* self = dlopen(nullptr, RTLD_LAZY);
    return self ? BaseOfHandle(self) : nullptr;
  }();
  return base;
}

// Asked for each look-up of the program's own resources; the program's file does not move.
const std::string& ExecutablePath() {
  static const std::string path = [] {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  }();
  return path;
}

Module* FindLoaded(HMODULE base) {
  for (auto& m : TheLoader().modules) {
    if (m->base == base) return m.get();
  }
  return nullptr;
}

std::u16string FileNameOf(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  return CodePage::Utf8ToUtf16(slash == std::string::npos ? hostPath : hostPath.substr(slash + 1));
}

bool SameName(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && CharCase::CompareNoCase(a.c_str(), b.c_str(), a.size()) == 0;
}

// A name without extension means "<name>.dll"; a trailing dot means no extension.
std::u16string WithDefaultExtension(std::u16string name) {
  size_t slash = name.find_last_of(u"\\/");
  size_t dot = name.find_last_of(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return name + u".dll";
  if (dot == name.size() - 1) name.pop_back();
  return name;
}

bool IsBareName(const std::u16string& name) { return name.find_first_of(u"\\/:") == std::u16string::npos; }

bool FileExists(const std::string& host) { return !host.empty() && access(host.c_str(), F_OK) == 0; }

constexpr char16_t kSystemDirectory[] = u"C:\\Windows\\System32";

// A file of that name in the folders of OCEL_MODULE_PATH.
std::string FindOnModulePath(const std::u16string& name) {
  if (const char* folders = std::getenv("OCEL_MODULE_PATH")) {
    std::string list = folders;
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      std::string folder = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!folder.empty()) {
        std::string host = PathMapper::ToHost(CodePage::Utf8ToUtf16(folder) + u"/" + name);
        if (FileExists(host)) return host;
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return {};
}

// The system modules the stand-in's libraries serve.
struct SystemModule {
  const char16_t* name;
  const char* library;  // beside the kernel library; null: the kernel library itself
};
constexpr SystemModule kSystemModules[] = {
    {u"kernel32.dll", nullptr},
    {u"psapi.dll", "libplatform_psapi.so"},
    {u"winspool.drv", "libplatform_spooler.so"},
    {u"spoolss.dll", "libplatform_spoolss.so"},
};

struct Located {
  std::string host;
  std::u16string systemPath;  // set for a system module served by a stand-in library
};

// A stand-in library: the kernel library, or a library beside it or on OCEL_MODULE_PATH.
std::string StandInLibrary(const char* fileName) {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&TheLoader), &info) == 0 || !info.dli_fname) return {};
  std::string kernel = info.dli_fname;
  if (!fileName) return kernel;
  size_t slash = kernel.find_last_of('/');
  std::string beside = (slash == std::string::npos ? std::string() : kernel.substr(0, slash + 1)) + fileName;
  return FileExists(beside) ? beside : FindOnModulePath(CodePage::Utf8ToUtf16(fileName));
}

// The stand-in library for a system module named bare or by its path in the system folder, when
// the system folder holds no file of that name.
Located SystemModuleFile(const std::u16string& name) {
  std::u16string fileName = name;
  if (!IsBareName(name)) {
    std::u16string full = PathMapper::FullWindowsPath(name);
    size_t slash = full.find_last_of(u'\\');
    if (slash == std::u16string::npos || !SameName(full.substr(0, slash), kSystemDirectory)) return {};
    fileName = full.substr(slash + 1);
  }
  const std::u16string folder = std::u16string(kSystemDirectory) + u"\\";
  for (const SystemModule& module : kSystemModules) {
    if (!SameName(fileName, module.name)) continue;
    if (FileExists(PathMapper::ToHost(folder + module.name))) return {};
    std::string host = StandInLibrary(module.library);
    if (host.empty()) return {};
    return {host, folder + module.name};
  }
  return {};
}

// The module's file: a path is mapped; a bare name is looked for among the loaded modules, in
// the folders of OCEL_MODULE_PATH, then in C:\Windows\System32. A system module missing there
// is the stand-in's library.
Located LocateModule(const std::u16string& requested) {
  std::u16string name = WithDefaultExtension(requested);
  if (!IsBareName(name)) {
    std::string host = PathMapper::ToHost(name);
    return FileExists(host) ? Located{host, {}} : SystemModuleFile(name);
  }
  for (auto& m : TheLoader().modules) {
    if (SameName(FileNameOf(m->hostPath), name)) return {m->hostPath, {}};
  }
  std::string host = FindOnModulePath(name);
  if (!host.empty()) return {host, {}};
  host = PathMapper::ToHost(std::u16string(kSystemDirectory) + u"\\" + name);
  return FileExists(host) ? Located{host, {}} : SystemModuleFile(name);
}

// The module's own export of a name (dlsym also searches the libraries it depends on).
void* OwnSymbol(Module* module, const char* name) {
  void* symbol = dlsym(module->dl, name);
  return symbol && BaseOfAddress(symbol) == module->base ? symbol : nullptr;
}

void ReportLoadFailure(const std::string& what) {
  const char* echo = std::getenv("OCEL_DEBUG_OUTPUT");
  if (echo && std::string(echo) == "1") std::fprintf(stderr, "LoadLibrary: %s\n", what.c_str());
}

// An entry for a module mapped without LoadLibrary (the executable, a linked library), so that
// GetModuleHandleEx can count references on it.
Module* AdoptMapped(HMODULE base) {
  std::string path;
  if (BaseOfAddress(base, &path) != base) return nullptr;
  auto module = std::make_unique<Module>();
  module->base = base;
  module->hostPath = base == ProcessImageBase() ? ExecutablePath() : path;
  module->dl = base == ProcessImageBase() ? dlopen(nullptr, RTLD_LAZY) : dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  Module* raw = module.get();
  TheLoader().modules.push_back(std::move(module));
  return raw;
}

void Unload(Module* module) {
  Loader& loader = TheLoader();
  if (module->attached && module->entry) module->entry(module->base, DLL_PROCESS_DETACH, nullptr);
  void* dl = module->dl;
  for (auto it = loader.modules.begin(); it != loader.modules.end(); ++it) {
    if (it->get() == module) {
      loader.modules.erase(it);
      break;
    }
  }
  if (dl) dlclose(dl);
}

bool InDriverFolder(const std::string& hostPath) {
  const std::u16string path = PathMapper::ToWindows(hostPath);
  const size_t length = std::char_traits<char16_t>::length(kDriverFolder);
  return path.size() > length && CharCase::CompareNoCase(path.c_str(), kDriverFolder, length) == 0;
}

// Unloads the idle modules a test picks, longest idle first. Taken from a copy of the list: a
// module's detach may free, and so keep or unload, others.
template <typename Picks>
void UnloadIdle(Picks picks) {
  std::vector<std::pair<uint64_t, HMODULE>> chosen;
  {
    // The loader's own list; the modules' unloading below takes the faults as any other code.
    const standin::FaultsHeld bookkeeping;
    for (auto& m : TheLoader().modules) {
      if (m->idle && picks(*m)) chosen.emplace_back(m->idleOrder, m->base);
    }
    std::sort(chosen.begin(), chosen.end());
  }
  for (const auto& [order, base] : chosen) {
    Module* module = FindLoaded(base);
    if (module == nullptr || !module->idle || module->idleOrder != order) continue;
    module->idle = false;
    Unload(module);
  }
}

// The idle modules whose time is up, of another system root, and the longest idle beyond the most.
void UnloadStaleIdle() {
  const IdleClock::time_point now = IdleClock::now();
  const uint64_t generation = standin::SystemRootGeneration();
  uint64_t newestBeyond = 0;
  {
    // The loader's own bookkeeping: FreeLibrary, which runs this, never fails for want of memory.
    const standin::FaultsHeld bookkeeping;
    std::vector<uint64_t> orders;
    for (auto& m : TheLoader().modules) {
      if (m->idle) orders.push_back(m->idleOrder);
    }
    std::sort(orders.begin(), orders.end());
    if (orders.size() > kMostIdleModules) newestBeyond = orders[orders.size() - kMostIdleModules - 1];
  }
  UnloadIdle([&](const Module& m) {
    return now - m.idleSince >= kIdleTime || m.rootGeneration != generation || m.idleOrder <= newestBeyond;
  });
}

void UnloadAllIdle() {
  std::lock_guard<std::recursive_mutex> lock(TheLoader().lock);
  UnloadIdle([](const Module&) { return true; });
}

// The module's last reference is gone: a driver file waits, anything else goes now.
void Release(Module* module) {
  Loader& loader = TheLoader();
  if (!module->driverFile) {
    Unload(module);
    return;
  }
  module->idle = true;
  module->idleSince = IdleClock::now();
  module->idleOrder = ++loader.idleCount;
  module->rootGeneration = standin::SystemRootGeneration();
  // What is still kept at the end is let go as at any other last FreeLibrary, before the static
  // objects the module and the libraries it called made until now are destroyed: a handler runs
  // before those made ahead of it, so one is added each time a module waits (once gone, the
  // later ones find nothing to do).
  std::atexit(UnloadAllIdle);
  UnloadStaleIdle();
}

// Every module with thread notifications, as (base, entry) pairs, taken under the loader lock.
std::vector<std::pair<HMODULE, DllMainEntry>> ThreadListeners() {
  std::vector<std::pair<HMODULE, DllMainEntry>> listeners;
  for (auto& m : TheLoader().modules) {
    if (m->attached && m->threadCalls && m->entry) listeners.emplace_back(m->base, m->entry);
  }
  return listeners;
}

void NotifyThreads(DWORD reason) {
  Loader& loader = TheLoader();
  std::lock_guard<std::recursive_mutex> lock(loader.lock);
  for (auto& [base, entry] : ThreadListeners()) entry(base, reason, nullptr);
}

HMODULE Load(const std::u16string& requested, DWORD flags) {
  Loader& loader = TheLoader();
  std::lock_guard<std::recursive_mutex> lock(loader.lock);
  UnloadStaleIdle();
  Located located = LocateModule(requested);
  const std::string& host = located.host;
  if (host.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* dl = nullptr;
  {
    const standin::FaultsHeld initialisers;
    dl = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL | KeepMappedFlag());
  }
  if (!dl) {
    std::string error = dlerror();
    ReportLoadFailure(error);
    // A missing dependency reads as a missing module; anything else as a bad image.
    SetLastError(error.find("cannot open shared object") != std::string::npos ? ERROR_MOD_NOT_FOUND
                                                                              : ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  HMODULE base = BaseOfHandle(dl);
  Module* module = FindLoaded(base);
  if (module) {
    dlclose(dl);  // the entry holds its own handle already
  } else {
    auto fresh = std::make_unique<Module>();
    fresh->base = base;
    fresh->dl = dl;
    fresh->hostPath = host;
    module = fresh.get();
    loader.modules.push_back(std::move(fresh));
    module->entry = reinterpret_cast<DllMainEntry>(OwnSymbol(module, "DllMain"));
    module->driverFile = InDriverFolder(host);
  }
  if (module->systemPath.empty()) module->systemPath = located.systemPath;
  module->idle = false;
  ++module->references;
  // A module mapped only as data (resources) does not run its entry point.
  bool asData =
      flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!asData && !module->attached && module->entry && module->dl != nullptr && base != ProcessImageBase()) {
    module->attached = true;
    if (!module->entry(base, DLL_PROCESS_ATTACH, nullptr)) {
      // The platform answers a failed attach with the detach call and unloads the module.
      module->entry(base, DLL_PROCESS_DETACH, nullptr);
      module->attached = false;
      if (--module->references == 0 && !module->pinned) {
        module->entry = nullptr;
        module->driverFile = false;
        Unload(module);
      }
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
  }
  return base;
}

}  // namespace

void ModuleNotifications::ThreadAttach() { NotifyThreads(DLL_THREAD_ATTACH); }
void ModuleNotifications::ThreadDetach() { NotifyThreads(DLL_THREAD_DETACH); }

bool LookupModule(HMODULE module, ModuleInfo* info) {
  Loader& loader = TheLoader();
  std::lock_guard<std::recursive_mutex> lock(loader.lock);
  HMODULE base = module ? module : ProcessImageBase();
  if (Module* m = FindLoaded(base)) {
    info->dlHandle = m->dl;
    info->hostPath = m->hostPath;
    info->systemPath = m->systemPath;
    return true;
  }
  std::string path;
  if (BaseOfAddress(base, &path) != base) return false;
  if (base == ProcessImageBase()) {
    info->hostPath = ExecutablePath();
    info->dlHandle = dlopen(nullptr, RTLD_LAZY);
  } else {
    info->hostPath = path;
    // Already mapped: the handle stays valid while the module does.
    info->dlHandle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (info->dlHandle) dlclose(info->dlHandle);
  }
  return true;
}

void ReleaseIdleModuleFile(const std::string& hostPath) {
  struct stat file;
  if (stat(hostPath.c_str(), &file) != 0) return;
  std::lock_guard<std::recursive_mutex> lock(TheLoader().lock);
  UnloadIdle([&](const Module& m) {
    struct stat kept;
    return stat(m.hostPath.c_str(), &kept) == 0 && kept.st_dev == file.st_dev && kept.st_ino == file.st_ino;
  });
}

}  // namespace standin::kernel

using namespace standin::kernel;

namespace standin {

void ReleaseIdleModules() { UnloadAllIdle(); }

void SetProcessImagePath(const std::u16string& windowsPath) {
  std::lock_guard<std::recursive_mutex> lock(TheLoader().lock);
  TheLoader().processImage = windowsPath;
}

std::u16string ProcessImagePath() {
  std::lock_guard<std::recursive_mutex> lock(TheLoader().lock);
  return TheLoader().processImage;
}

}  // namespace standin

namespace standin::kernel {

std::u16string ModuleFileName(HMODULE module) {
  if (!module) return standin::ProcessImagePath();
  ModuleInfo info;
  if (!LookupModule(module, &info)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return {};
  }
  return info.systemPath.empty() ? PathMapper::ToWindows(info.hostPath) : info.systemPath;
}

}  // namespace standin::kernel

namespace {

// Too small a buffer gets the name cut to size-1 characters and terminated; the result is then
// the size, with ERROR_INSUFFICIENT_BUFFER.
template <typename CharT>
DWORD DeliverModuleName(const std::basic_string<CharT>& name, CharT* buffer, DWORD size) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (name.size() < size) {
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(name.size());
  }
  std::copy(name.begin(), name.begin() + (size - 1), buffer);
  buffer[size - 1] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

}  // namespace

extern "C" {

HMODULE WINAPI LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags) {
  ThreadRegistry::RegisterCurrentThread();
  if (!fileName || !*fileName || file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Load(fileName, flags);
}

HMODULE WINAPI LoadLibraryW(LPCWSTR fileName) { return LoadLibraryExW(fileName, nullptr, 0); }

HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
  if (!fileName) return LoadLibraryExW(nullptr, nullptr, 0);
  return LoadLibraryExW(CodePage::AnsiToUtf16(fileName).c_str(), nullptr, 0);
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!procName || IS_INTRESOURCE(procName)) {
    // Exports by ordinal do not exist on this host.
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  Loader& loader = TheLoader();
  std::lock_guard<std::recursive_mutex> lock(loader.lock);
  HMODULE base = module ? module : ProcessImageBase();
  Module* found = FindLoaded(base);
  Module temporary;
  if (!found) {
    ModuleInfo info;
    if (!LookupModule(base, &info)) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    temporary.base = base;
    temporary.dl = info.dlHandle;
    found = &temporary;
  }
  void* symbol = found->dl ? OwnSymbol(found, procName) : nullptr;
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
  Loader& loader = TheLoader();
  std::lock_guard<std::recursive_mutex> lock(loader.lock);
  Module* found = FindLoaded(module);
  if (!found) {
    // Modules mapped without LoadLibrary stay; anything else is no module.
    if (module && BaseOfAddress(module) == module) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (found->pinned) return TRUE;
  if (--found->references <= 0) Release(found);
  return TRUE;
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName) {
  if (!moduleName) return ProcessImageBase();
  Loader& loader = TheLoader();
  std::lock_guard<std::recursive_mutex> lock(loader.lock);
  std::u16string name = WithDefaultExtension(moduleName);
  std::string host = IsBareName(name) ? std::string() : PathMapper::ToHost(name);
  for (auto& m : loader.modules) {
    if (host.empty() ? SameName(FileNameOf(m->hostPath), name) : m->hostPath == host) return m->base;
  }
  // Libraries the process was linked with count as loaded too.
  struct Search {
    std::u16string name;
    std::string host;
    HMODULE found = nullptr;
  } search{name, host, nullptr};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (!info->dlpi_name || !*info->dlpi_name) return 0;
        std::string path = info->dlpi_name;
        bool match = s->host.empty() ? SameName(FileNameOf(path), s->name) : path == s->host;
        if (match) {
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            if (info->dlpi_phdr[i].p_type == PT_LOAD) {
              s->found = BaseOfAddress(reinterpret_cast<void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
              return 1;
            }
          }
        }
        return 0;
      },
      &search);
  if (!search.found) {
    // The platform's system modules are always there.
    Located system = SystemModuleFile(name);
    if (void* dl = system.host.empty() ? nullptr : dlopen(system.host.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
      search.found = BaseOfHandle(dl);
      dlclose(dl);
    }
  }
  if (!search.found) SetLastError(ERROR_MOD_NOT_FOUND);
  return search.found;
}

BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* result) {
  if (!result || ((flags & GET_MODULE_HANDLE_EX_FLAG_PIN) && (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *result = nullptr;
  HMODULE base =
      (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) ? BaseOfAddress(moduleName) : GetModuleHandleW(moduleName);
  if (!base) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
    Loader& loader = TheLoader();
    std::lock_guard<std::recursive_mutex> lock(loader.lock);
    Module* module = FindLoaded(base);
    if (!module) module = AdoptMapped(base);
    if (module) {
      ++module->references;
      if (flags & GET_MODULE_HANDLE_EX_FLAG_PIN) module->pinned = true;
    }
  }
  *result = base;
  return TRUE;
}

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  std::u16string name = ModuleFileName(module);
  if (name.empty()) return 0;
  return DeliverModuleName(name, buffer, size);
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  std::u16string name = ModuleFileName(module);
  if (name.empty()) return 0;
  return DeliverModuleName(CodePage::Utf16ToAnsi(name), buffer, size);
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE module) {
  Loader& loader = TheLoader();
  std::lock_guard<std::recursive_mutex> lock(loader.lock);
  Module* found = FindLoaded(module);
  if (found) found->threadCalls = false;
  return TRUE;
}

}  // extern "C"
