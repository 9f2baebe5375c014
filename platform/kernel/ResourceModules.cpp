#include "ResourceModules.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "FileCache.h"
#include "ModuleTable.h"
#include "ResourceSection.h"
#include "standin/Paths.h"
#include "standin/Resources.h"
#include "winerror.h"

namespace standin::kernel {

namespace {

struct CachedModule {
  uintptr_t loadBase = 0;
  std::string hostPath;
  std::shared_ptr<ResourceDirectory> directory;
};

std::mutex g_cacheLock;
// Keyed by handle and checked against the mapping, so a module unloaded and loaded again is read
// anew. Directories replaced that way are kept: a caller may still hold one of their records.
std::map<HMODULE, CachedModule> g_modules;
std::vector<std::shared_ptr<ResourceDirectory>> g_retired;

std::shared_ptr<ResourceDirectory> ReadFileResources(const std::string& hostPath, DWORD* error) {
  std::vector<uint8_t> bytes;
  if (!ReadResourceSection(hostPath, &bytes)) {
    *error = ERROR_RESOURCE_DATA_NOT_FOUND;
    return nullptr;
  }
  if (bytes.empty()) return std::make_shared<ResourceDirectory>();
  return ResourceDirectory::FromSection(nullptr, 0, std::move(bytes));
}

}  // namespace

std::shared_ptr<ResourceDirectory> ModuleResources(HMODULE module, DWORD* error) {
  ModuleInfo info;
  link_map* map = nullptr;
  if (!LookupModule(module, &info) || info.dlHandle == nullptr || dlinfo(info.dlHandle, RTLD_DI_LINKMAP, &map) != 0 ||
      map == nullptr) {
    *error = ERROR_RESOURCE_DATA_NOT_FOUND;
    return nullptr;
  }
  const uintptr_t loadBase = map->l_addr;

  std::lock_guard<std::mutex> guard(g_cacheLock);
  auto found = g_modules.find(module);
  if (found != g_modules.end()) {
    if (found->second.loadBase == loadBase && found->second.hostPath == info.hostPath) return found->second.directory;
    g_retired.push_back(found->second.directory);
    g_modules.erase(found);
  }
  ResourceSection section;
  std::shared_ptr<ResourceDirectory> directory =
      FindResourceSection(info.hostPath, &section)
          ? ResourceDirectory::FromSection(reinterpret_cast<const BYTE*>(loadBase + section.address), section.size)
          : std::make_shared<ResourceDirectory>();
  g_modules[module] = CachedModule{loadBase, info.hostPath, directory};
  return directory;
}

std::shared_ptr<ResourceDirectory> FileResources(const std::string& hostPath, DWORD* error) {
  // The same few driver files are asked for their versions on every model build.
  static FileCache<ResourceDirectory> files;
  return files.Get(hostPath, [&] { return ReadFileResources(hostPath, error); });
}

}  // namespace standin::kernel

namespace standin {

std::u16string ModuleBesideProgram(const std::string& fileName) {
  std::error_code ignored;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
  return WindowsPath((program.parent_path() / fileName).string());
}

}  // namespace standin
