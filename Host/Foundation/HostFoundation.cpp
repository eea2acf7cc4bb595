/*
 * Answers questions about folders, time and processors from process-wide settings. The sandbox
 * root and bundle path are resolved on first use and cached, so later environment changes have no
 * effect until a setter stores an empty path. Folder lookups and containment tests build on those
 * two getters. Time comes from a replaceable source or the monotonic clock, with a listener list
 * for moves of a replaced source. Paths, tick source and listeners each have their own mutex.
 */
#include "Host/Foundation/HostFoundation.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/UsableProcessors.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace HostFoundation
{
namespace
{
std::mutex g_PathLock;
std::string g_SandboxRoot;
std::string g_BundlePath;
std::function<uint64_t()> g_TickSource;
std::mutex g_TickLock;
std::mutex g_TicksMovedLock;
std::vector<std::pair<int, std::function<void()>>> g_TicksMovedListeners;
int g_NextTicksMovedListener = 0;
std::atomic<int> g_ProcessorOverride{0};

std::string DefaultSandboxRoot()
{
    if (const char* env = std::getenv("VELTO_SANDBOX_ROOT"); env && *env)
    {
        // A relative root is taken from the folder the process started in, once:
        // the engine resolves relative paths against the Data folder instead, and
        // the two would make two sandboxes, one inside the Data folder.
        char start[PATH_MAX];
        if (env[0] != '/' && getcwd(start, sizeof(start)) != nullptr)
            return std::string(start) + "/" + env;
        return env;
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.velto-sandbox";
    // Without HOME, the account's own home: a fixed name in the shared /tmp
    // could have been made, or linked elsewhere, by anyone beforehand.
    passwd entry;
    passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r also returns 0 when the account has no entry, leaving found null, so both are
    // tested. pw_dir points into buffer, hence the copy into a string before returning.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found && found->pw_dir && *found->pw_dir)
        return std::string(found->pw_dir) + "/.velto-sandbox";
    return "/tmp/.velto-sandbox";
}

// Creates every missing folder on the way: each '/' after the first character, and the end of the
// path, closes a prefix. "/a/b" makes "/a", then "/a/b".
bool MakeFolders(const std::string& path)
{
    for (size_t at = 1; at <= path.size(); ++at)
    {
        if (at != path.size() && path[at] != '/')
            continue;
        std::string prefix = path.substr(0, at);
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST above also covers a plain file of that name, so only this check tells whether the
    // path is a folder.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

std::string GetExecutableFolder()
{
    char buffer[PATH_MAX];
    // readlink adds no terminator; the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return ".";
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

void SetSandboxRoot(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_PathLock);
    g_SandboxRoot = path;
}

std::string GetSandboxRoot()
{
    std::lock_guard<std::mutex> lock(g_PathLock);
    if (g_SandboxRoot.empty())
        g_SandboxRoot = DefaultSandboxRoot();
    return g_SandboxRoot;
}

void SetBundlePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_PathLock);
    g_BundlePath = path;
}

std::string GetBundlePath()
{
    std::lock_guard<std::mutex> lock(g_PathLock);
    if (g_BundlePath.empty())
    {
        const char* env = std::getenv("VELTO_BUNDLE_PATH");
        g_BundlePath = env && *env ? env : GetExecutableFolder();
    }
    return g_BundlePath;
}

bool IsInsideSandbox(const std::string& path)
{
    const std::string root = GetSandboxRoot();
    return !path.empty() && !root.empty() && ResolvesInsideFolder(path, root);
}

bool IsInsideApplicationFolders(const std::string& path)
{
    // The getters take g_PathLock themselves and the mutex is not recursive, so none of them may
    // be called with it held.
    const std::string bundle = GetBundlePath();
    return IsInsideSandbox(path) || (!path.empty() && !bundle.empty() && ResolvesInsideFolder(path, bundle));
}

std::string SearchPathForDirectory(SearchPathDirectory directory)
{
    std::string root = GetSandboxRoot();
    std::string path;
    switch (directory)
    {
        case SearchPathDirectory::Documents: path = root + "/Documents"; break;
        case SearchPathDirectory::Library: path = root + "/Library"; break;
        case SearchPathDirectory::Caches: path = root + "/Library/Caches"; break;
    }
    // Asking for Caches creates the root and Library too. This runs on each request, so a folder
    // deleted meanwhile is made again.
    return MakeFolders(path) ? path : std::string();
}

uint64_t AbsoluteTime()
{
    {
        std::lock_guard<std::mutex> lock(g_TickLock);
        // The source runs with g_TickLock held, so it must not call AbsoluteTime, SetTickSource or
        // TickSourceReplaced. In return, SetTickSource cannot replace it in the middle of a call.
        if (g_TickSource)
            return g_TickSource();
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

TimebaseInfo GetTimebaseInfo()
{
    // One tick is one nanosecond, matching AbsoluteTime: 2 s and 5 ns give 2000000005.
    return TimebaseInfo{1, 1};
}

void SetTickSource(std::function<uint64_t()> source)
{
    std::lock_guard<std::mutex> lock(g_TickLock);
    g_TickSource = std::move(source);
}

bool TickSourceReplaced()
{
    std::lock_guard<std::mutex> lock(g_TickLock);
    return static_cast<bool>(g_TickSource);
}

int AddTicksMovedListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(g_TicksMovedLock);
    g_TicksMovedListeners.emplace_back(g_NextTicksMovedListener, std::move(listener));
    // Numbers count up and are not positions, so removing one listener leaves the numbers of the
    // others valid.
    return g_NextTicksMovedListener++;
}

void RemoveTicksMovedListener(int listener)
{
    std::lock_guard<std::mutex> lock(g_TicksMovedLock);
    std::erase_if(g_TicksMovedListeners, [listener](const auto& entry) { return entry.first == listener; });
}

void TicksMoved()
{
    // Held across the calls: this makes a removal wait for them, and a listener that adds or
    // removes listeners would deadlock here.
    std::lock_guard<std::mutex> lock(g_TicksMovedLock);
    for (const auto& entry : g_TicksMovedListeners)
        entry.second();
}

int ProcessorCount()
{
    int forced = g_ProcessorOverride.load(std::memory_order_relaxed);
    // Zero or a negative override means none, so storing 0 brings the real count back.
    if (forced > 0)
        return forced;
    return CountUsableProcessors();
}

void SetProcessorCountOverride(int count)
{
    g_ProcessorOverride.store(count, std::memory_order_relaxed);
}
} // namespace HostFoundation
