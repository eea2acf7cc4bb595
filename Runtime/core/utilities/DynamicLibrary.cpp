/*
 * Opens libraries at run time and gives back the memory that loading them left resident. A walk
 * over the loaded objects picks those of interest, either by base address against an earlier
 * snapshot or by the names in the program's dynamic section. The whole pages of their read-only
 * segments are collected into one list, and a second pass advises the kernel to drop them.
 * DynamicSymbols then looks up functions in the opened library and reports the first one missing.
 */
#include "Runtime/core/utilities/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// A half-open range of addresses, both ends on page boundaries.
struct PageRange
{
    ElfW(Addr) start;
    ElfW(Addr) end;
};

// Carries the selection rule into the walk and the ranges found out of it; `named` is consulted
// only when `before` is null.
struct NewObjects
{
    /// Null: the libraries the program names (below).
    const std::vector<uintptr_t>* before;
    std::vector<PageRange> readOnly;
    std::vector<std::string> named;
};

/// The libraries the program itself names, from its dynamic section, but
/// those whose code runs all along: the C and C++ runtime, the scripting
/// runtime, GL.
std::vector<std::string> LibrariesTheProgramNames()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* into) {
            // The main program is the entry with an empty name; returning 0 moves on to the next
            // object, and the 1 below ends the walk.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                return 0;
            const ElfW(Dyn)* dynamic = nullptr;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
                    dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
            const char* strings = nullptr;
            // The string table is found in a pass of its own, because DT_NEEDED entries hold
            // offsets into it and may come earlier. Its address is used without adding dlpi_addr,
            // which relies on the loader having relocated the entry in place.
            for (const ElfW(Dyn)* entry = dynamic; entry != nullptr && entry->d_tag != DT_NULL; ++entry)
                if (entry->d_tag == DT_STRTAB)
                    strings = reinterpret_cast<const char*>(entry->d_un.d_ptr);
            for (const ElfW(Dyn)* entry = dynamic; strings != nullptr && entry->d_tag != DT_NULL; ++entry)
                if (entry->d_tag == DT_NEEDED)
                    static_cast<std::vector<std::string>*>(into)->push_back(strings + entry->d_un.d_val);
            return 1;
        },
        &names);
    // Matched as prefixes: the dot in "libc." keeps "libcurl.so" from matching, while "libGLES"
    // without one also covers "libGLESv2.so".
    static const char* const kInUseAllAlong[] = {"libc.", "libm.", "libstdc++.", "libgcc_s.", "ld-linux",
                                                 "libmono", "libEGL.", "libGLES"};
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) {
                                   return std::any_of(std::begin(kInUseAllAlong), std::end(kInUseAllAlong),
                                                      [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; });
                               }),
                names.end());
    return names;
}

/// Collects the read-only segments of each object not loaded before.
int CollectReadOnlySegmentsOfNewObject(dl_phdr_info* info, size_t, void* context)
{
    NewObjects& objects = *static_cast<NewObjects*>(context);
    if (objects.before != nullptr)
    {
        // The search needs sorted bases, which the LoadedObjects constructor provides.
        if (std::binary_search(objects.before->begin(), objects.before->end(), info->dlpi_addr))
            return 0;
    }
    else
    {
        // The file name after the last slash must equal a needed name exactly. An object whose
        // name has no slash, such as the main program, is thereby left out.
        const char* const slash = info->dlpi_name != nullptr ? std::strrchr(info->dlpi_name, '/') : nullptr;
        const std::string file = slash != nullptr ? slash + 1 : "";
        if (std::find(objects.named.begin(), objects.named.end(), file) == objects.named.end())
            return 0;
    }
    const ElfW(Addr) page = static_cast<ElfW(Addr)>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        // Writable segments are skipped because a dropped private page is read again from the
        // file, which would lose relocations and stored values.
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0)
            continue;
        // Whole pages inside the segment only: a page it shares with a
        // writable neighbour may hold relocated data.
        const ElfW(Addr) start = (info->dlpi_addr + segment.p_vaddr + page - 1) / page * page;
        // With 4096-byte pages, a segment from 0x1234 to 0x5678 gives 0x2000 to 0x5000, three
        // whole pages.
        const ElfW(Addr) end = (info->dlpi_addr + segment.p_vaddr + segment.p_memsz) / page * page;
        // A segment within one page, say 0x1100 to 0x1900, rounds to start 0x2000 and end 0x1000;
        // the unsigned difference would wrap to a huge length.
        if (end > start)
            objects.readOnly.push_back({start, end});
    }
    return 0;
}
/// Drops the collected segments' pages.
void DropReadOnlySegments(const NewObjects& objects)
{
    for (const PageRange& range : objects.readOnly)
    {
        void* const start = reinterpret_cast<void*>(range.start);
        // The result is not checked: if the advice is refused, the pages merely stay resident.
        madvise(start, range.end - range.start, MADV_DONTNEED);
        // One page a touch from now on, not the pages around it as well.
        madvise(start, range.end - range.start, MADV_RANDOM);
    }
}
} // namespace

void DropReadOnlyPagesOfLinkedLibraries()
{
    NewObjects objects{nullptr, {}, LibrariesTheProgramNames()};
    dl_iterate_phdr(&CollectReadOnlySegmentsOfNewObject, &objects);
    DropReadOnlySegments(objects);
}

LoadedObjects::LoadedObjects()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* into) {
            static_cast<std::vector<uintptr_t>*>(into)->push_back(info->dlpi_addr);
            return 0;
        },
        &m_Bases);
    std::sort(m_Bases.begin(), m_Bases.end());
}

void LoadedObjects::DropReadOnlyPagesOfThoseLoadedSince() const
{
    // Collected first: the walk reads each object's first page.
    NewObjects objects{&m_Bases, {}, {}};
    dl_iterate_phdr(&CollectReadOnlySegmentsOfNewObject, &objects);
    DropReadOnlySegments(objects);
}

void* OpenDynamicLibrary(const std::string& name, const std::string& what, std::string& error)
{
    // Must be taken before dlopen, or the new objects would count as already loaded.
    const LoadedObjects before;
    // RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL
    // keeps the library's symbols out of lookups by libraries loaded later.
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        // dlerror clears the message as it returns it, so it is called once and kept.
        const char* reason = dlerror();
        error = what + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
        return nullptr;
    }
    // If the library was already open, nothing is new and no page is dropped.
    before.DropReadOnlyPagesOfThoseLoadedSince();
    return library;
}

// A null library gives null for every symbol, so Resolve records the first name asked for as
// missing.
void* DynamicSymbols::Find(const char* symbol) const
{
    return m_Library != nullptr ? dlsym(m_Library, symbol) : nullptr;
}

// Call it after the last Resolve; on success `error` is left untouched.
bool DynamicSymbols::AllFound(const std::string& what, std::string& error) const
{
    if (m_Missing.empty())
        return true;
    error = what + " has no " + m_Missing;
    return false;
}
