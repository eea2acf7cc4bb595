// Loaded into a program with LD_PRELOAD, it says at the exit what the
// program's resident memory was made of at its highest: a thread reads the
// resident size every 5 ms and, each time it passes its most by 256 KB or
// more, splits /proc/self/smaps by mapping. The memory bench sets the
// player's split against the floor program's, mapping class by mapping
// class. The line it prints at the exit (standard error):
//   memory split at peak: resident N KB, program N KB, compiled images N KB,
//   assemblies N KB, runtime N KB, driver N KB, heap N KB, other N KB
// where the program is the executable's own mappings (its code and
// statics), the compiled images the runtime's ahead-of-time code (*.dll.so),
// the assemblies the managed files it maps, the runtime the scripting
// runtime's library, the driver Mesa's and LLVM's libraries, the heap the
// process heap and every anonymous mapping (the allocators', the managed
// heap, the driver's pixels and buffers, the threads' stacks), the rest the
// other libraries and files. With VELTO_MEMORY_SPLIT_MAPS=FILE set it also
// writes FILE at the exit: every mapping's resident KB at the peak, one
// "KB class path" line a mapping (anonymous ones with their address range),
// the largest first, to say what a class is made of. VELTO_MEMORY_SPLIT_SMAPS
// names a file read in place of the process's own smaps (the tests' fixtures).

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
enum Kind
{
    kProgram,
    kCompiledImages,
    kAssemblies,
    kRuntime,
    kDriver,
    kHeap,
    kOther,
    kKinds
};

const char* const kNames[kKinds] = {"program", "compiled images", "assemblies", "runtime", "driver", "heap", "other"};

struct Mapping
{
    long kib;
    Kind kind;
    std::string name;
};

struct Split
{
    long residentKiB = 0;
    long kinds[kKinds] = {};
    /// Filled only when the mappings are asked for.
    std::vector<Mapping> mappings;
};

bool EndsWith(const std::string& text, const char* end)
{
    const size_t length = std::strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

Kind KindOf(const std::string& path, const std::string& executable)
{
    if (path.empty() || path[0] == '[')
        return path.empty() || path == "[heap]" || path.rfind("[stack", 0) == 0 || path.rfind("[anon", 0) == 0
                   ? kHeap
                   : kOther;
    if (path == executable)
        return kProgram;
    if (EndsWith(path, ".dll.so") || EndsWith(path, ".exe.so"))
        return kCompiledImages;
    if (EndsWith(path, ".dll") || EndsWith(path, ".exe"))
        return kAssemblies;
    if (path.find("libmono") != std::string::npos)
        return kRuntime;
    for (const char* driver : {"libgallium", "/dri/", "libLLVM", "libEGL", "libGLES", "libglapi", "libgbm", "libdrm"})
        if (path.find(driver) != std::string::npos)
            return kDriver;
    if (path.rfind("/dev/zero", 0) == 0 || path.rfind("/memfd:", 0) == 0 || path.rfind("/SYSV", 0) == 0)
        return kHeap;
    return kOther;
}

// Plain storage: the constructor below may run before this file's C++ initialisers.
char g_Executable[4096];
char g_MappingsFile[4096];
char g_SmapsFile[4096];
/// Never destroyed: the report below runs after the library's destructors.
Split& Peak()
{
    static Split* const peak = new Split;
    return *peak;
}
std::atomic<bool> g_Stop{false};
pthread_t g_Sampler;
bool g_Sampling = false;

/// The resident pages now, from statm (cheap enough to read every few ms).
long ResidentKiB()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    long size = 0;
    long resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

Split ReadSplit(const std::string& executable, bool keepMappings)
{
    Split split;
    FILE* smaps = std::fopen(g_SmapsFile, "r");
    if (smaps == nullptr)
        return split;
    char line[4096];
    Kind kind = kOther;
    // The file is made a few KB a read: a mapping that changed between two
    // reads (the heap grown) comes again, overlapping what was counted.
    unsigned long countedEnd = 0;
    bool counting = true;
    while (std::fgets(line, sizeof line, smaps) != nullptr)
    {
        long kib = 0;
        if (std::sscanf(line, "Rss: %ld kB", &kib) == 1)
        {
            if (!counting)
                continue;
            split.kinds[kind] += kib;
            split.residentKiB += kib;
            if (keepMappings && kib > 0)
                split.mappings.back().kib = kib;
            continue;
        }
        // A mapping's header: "start-end perms offset dev inode   path".
        unsigned long start = 0;
        unsigned long end = 0;
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &pathAt) < 2 || pathAt == 0)
            continue;
        std::string path(line + pathAt);
        while (!path.empty() && (path.back() == '\n' || path.back() == ' '))
            path.pop_back();
        kind = KindOf(path, executable);
        counting = start >= countedEnd;
        if (!counting)
            continue;
        countedEnd = end;
        if (keepMappings)
        {
            char range[64];
            std::snprintf(range, sizeof range, "%lx-%lx ", start, end);
            split.mappings.push_back({0, kind, range + path});
        }
    }
    std::fclose(smaps);
    return split;
}

void Sample()
{
    if (ResidentKiB() < Peak().residentKiB + 256)
        return;
    Split split = ReadSplit(g_Executable, g_MappingsFile[0] != '\0');
    if (split.residentKiB > Peak().residentKiB)
        Peak() = std::move(split);
}

void* SampleUntilStopped(void*)
{
    const timespec interval = {0, 5 * 1000 * 1000};
    while (!g_Stop.load(std::memory_order_relaxed))
    {
        Sample();
        nanosleep(&interval, nullptr);
    }
    return nullptr;
}

__attribute__((constructor)) void StartSampling()
{
    const ssize_t length = readlink("/proc/self/exe", g_Executable, sizeof g_Executable - 1);
    g_Executable[length > 0 ? length : 0] = '\0';
    const char* mappings = std::getenv("VELTO_MEMORY_SPLIT_MAPS");
    std::snprintf(g_MappingsFile, sizeof g_MappingsFile, "%s", mappings != nullptr ? mappings : "");
    const char* smaps = std::getenv("VELTO_MEMORY_SPLIT_SMAPS");
    std::snprintf(g_SmapsFile, sizeof g_SmapsFile, "%s", smaps != nullptr ? smaps : "/proc/self/smaps");
    g_Sampling = pthread_create(&g_Sampler, nullptr, SampleUntilStopped, nullptr) == 0;
}

void WriteMappings()
{
    if (g_MappingsFile[0] == '\0')
        return;
    FILE* file = std::fopen(g_MappingsFile, "w");
    if (file == nullptr)
        return;
    std::vector<Mapping>& mappings = Peak().mappings;
    std::sort(mappings.begin(), mappings.end(), [](const Mapping& a, const Mapping& b) { return a.kib > b.kib; });
    for (const Mapping& mapping : mappings)
        if (mapping.kib > 0)
            std::fprintf(file, "%ld %s %s\n", mapping.kib, kNames[mapping.kind], mapping.name.c_str());
    std::fclose(file);
}

__attribute__((destructor)) void ReportPeak()
{
    if (!g_Sampling)
        return;
    g_Stop.store(true);
    pthread_join(g_Sampler, nullptr);
    Sample();
    std::string line = "memory split at peak: resident " + std::to_string(Peak().residentKiB) + " KB";
    for (int kind = 0; kind < kKinds; ++kind)
        line += std::string(", ") + kNames[kind] + " " + std::to_string(Peak().kinds[kind]) + " KB";
    std::fprintf(stderr, "%s\n", line.c_str());
    WriteMappings();
}
} // namespace
