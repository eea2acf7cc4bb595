// Loaded into the player with LD_PRELOAD, it records which pages of the
// executable's code a run touches, in the order it first touches them: the
// code is made inaccessible before the program's own initialisers run, and
// each first touch of a page faults, opens that page and notes it. The
// resident size cannot say this: the kernel maps a file's pages in windows
// of 64 KB around each fault, so code scattered over the whole program is
// resident everywhere. tools/player-code-order turns the pages into the
// list of functions the player's link lays out first.
//
//   VELTO_CODE_PAGES=PATH   write PATH.PID at the exit: the executable's
//                           path, then one file offset (hex) a touched page
//
// Any other segmentation fault goes to the handler the program installs
// (the scripting runtime's), which keeps its place behind this one.

#include <dlfcn.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr unsigned long kPage = 4096;
constexpr int kMostPages = 1 << 16;

// Plain storage: the handler and the constructor run outside the C++ initialisers.
char g_Executable[4096];
unsigned long g_CodeStart = 0;
unsigned long g_CodeEnd = 0;
unsigned long g_CodeOffset = 0;
unsigned long g_Touched[kMostPages];
std::atomic<int> g_Count{0};
struct sigaction g_Next;

using SigactionFunction = int (*)(int, const struct sigaction*, struct sigaction*);
SigactionFunction RealSigaction()
{
    static SigactionFunction real = reinterpret_cast<SigactionFunction>(dlsym(RTLD_NEXT, "sigaction"));
    return real;
}

void PassOn(int signal, siginfo_t* info, void* context)
{
    if ((g_Next.sa_flags & SA_SIGINFO) != 0 && g_Next.sa_sigaction != nullptr)
        return g_Next.sa_sigaction(signal, info, context);
    if ((g_Next.sa_flags & SA_SIGINFO) == 0 && g_Next.sa_handler != SIG_DFL && g_Next.sa_handler != SIG_IGN)
        return g_Next.sa_handler(signal);
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    RealSigaction()(signal, &fallback, nullptr);
    raise(signal);
}

void OnFault(int signal, siginfo_t* info, void* context)
{
    const unsigned long address = reinterpret_cast<unsigned long>(info->si_addr);
    if (address < g_CodeStart || address >= g_CodeEnd)
        return PassOn(signal, info, context);
    const unsigned long page = address & ~(kPage - 1);
    mprotect(reinterpret_cast<void*>(page), kPage, PROT_READ | PROT_EXEC);
    const int at = g_Count.fetch_add(1, std::memory_order_relaxed);
    if (at < kMostPages)
        g_Touched[at] = page - g_CodeStart + g_CodeOffset;
}

__attribute__((constructor)) void ProtectCode()
{
    if (std::getenv("VELTO_CODE_PAGES") == nullptr)
        return;
    const ssize_t length = readlink("/proc/self/exe", g_Executable, sizeof g_Executable - 1);
    g_Executable[length > 0 ? length : 0] = '\0';
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
        return;
    char line[4096 + 128];
    while (std::fgets(line, sizeof line, maps) != nullptr)
    {
        unsigned long start = 0, end = 0, offset = 0;
        char permissions[8] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %7s %lx %*s %*s %n", &start, &end, permissions, &offset, &pathAt) < 4 ||
            pathAt == 0 || permissions[2] != 'x')
            continue;
        line[std::strcspn(line, "\n")] = '\0';
        if (std::strcmp(line + pathAt, g_Executable) == 0)
        {
            g_CodeStart = start;
            g_CodeEnd = end;
            g_CodeOffset = offset;
        }
    }
    std::fclose(maps);
    if (g_CodeStart == 0)
        return;
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    if (RealSigaction()(SIGSEGV, &action, &g_Next) == 0)
        mprotect(reinterpret_cast<void*>(g_CodeStart), g_CodeEnd - g_CodeStart, PROT_NONE);
}

__attribute__((destructor)) void WritePages()
{
    const char* path = std::getenv("VELTO_CODE_PAGES");
    if (path == nullptr || g_CodeStart == 0)
        return;
    char name[4096 + 32];
    std::snprintf(name, sizeof name, "%s.%d", path, static_cast<int>(getpid()));
    FILE* out = std::fopen(name, "w");
    if (out == nullptr)
        return;
    std::fprintf(out, "%s\n", g_Executable);
    const int count = g_Count.load() < kMostPages ? g_Count.load() : kMostPages;
    for (int i = 0; i < count; ++i)
        std::fprintf(out, "%lx\n", g_Touched[i]);
    std::fclose(out);
}
} // namespace

/// The program's own segmentation-fault handler goes behind the recorder's.
extern "C" int sigaction(int signal, const struct sigaction* action, struct sigaction* previous)
{
    if (signal != SIGSEGV || g_CodeStart == 0)
        return RealSigaction()(signal, action, previous);
    if (previous != nullptr)
        *previous = g_Next;
    if (action != nullptr)
        g_Next = *action;
    return 0;
}
