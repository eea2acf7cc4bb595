#include "Runtime/core/utilities/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace
{
/// Where every object loaded now lies (its load base), sorted.
std::vector<ElfW(Addr)> LoadedObjects()
{
    std::vector<ElfW(Addr)> bases;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* into) {
            static_cast<std::vector<ElfW(Addr)>*>(into)->push_back(info->dlpi_addr);
            return 0;
        },
        &bases);
    std::sort(bases.begin(), bases.end());
    return bases;
}

/// For each object not among those loaded before (`context`).
int DropReadOnlyPagesOfNewObject(dl_phdr_info* info, size_t, void* context)
{
    const std::vector<ElfW(Addr)>& before = *static_cast<const std::vector<ElfW(Addr)>*>(context);
    if (std::binary_search(before.begin(), before.end(), info->dlpi_addr))
        return 0;
    const ElfW(Addr) page = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0)
            continue;
        // Whole pages inside the segment only: a page it shares with a
        // writable neighbour may hold relocated data.
        const ElfW(Addr) start = (info->dlpi_addr + segment.p_vaddr + page - 1) / page * page;
        const ElfW(Addr) end = (info->dlpi_addr + segment.p_vaddr + segment.p_memsz) / page * page;
        if (end > start)
            madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
    return 0;
}
} // namespace

void* OpenDynamicLibrary(const std::string& name, const std::string& what, std::string& error)
{
    std::vector<ElfW(Addr)> before = LoadedObjects();
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* reason = dlerror();
        error = what + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
        return nullptr;
    }
    // The load read the symbol tables of every library it brought in and ran
    // their constructors: pages of code and constants read once (a video
    // library brings in a hundred codecs' libraries). They are the files'
    // own, never written, so they go from the process and come back from the
    // file when touched.
    dl_iterate_phdr(&DropReadOnlyPagesOfNewObject, &before);
    return library;
}

void* DynamicSymbols::Find(const char* symbol) const
{
    return m_Library != nullptr ? dlsym(m_Library, symbol) : nullptr;
}

bool DynamicSymbols::AllFound(const std::string& what, std::string& error) const
{
    if (m_Missing.empty())
        return true;
    error = what + " has no " + m_Missing;
    return false;
}
