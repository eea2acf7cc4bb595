/*
 * Passes questions about the host (folders, clock, processors, memory, file attributes) to a table
 * of functions that the platform layer installs. Each call fetches the table through Table(); when
 * there is none, it falls back to the host's own answer or to an empty, zero or false result. The
 * table should be set before the first query, as an earlier one logs the absence.
 */
#include "Runtime/core/os/PlatformServices.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/UsableProcessors.h"

#include <unistd.h>

#include <atomic>
#include <ctime>

namespace
{
// Not owned: nothing here copies or frees the table, so it must outlive every call made through
// it.
std::atomic<const PlatformServicesTable*> g_Table{nullptr};
std::atomic<bool> g_ReportedAbsent{false};

// A program without the platform layer still runs: it gets the host's own
// answers, and the log says once why folders and the bundle are missing.
const PlatformServicesTable* Table()
{
    // Pairs with the release store in SetPlatformServices(): a thread that sees the pointer also
    // sees the entries written before it was set.
    const PlatformServicesTable* table = g_Table.load(std::memory_order_acquire);
    // exchange() returns the old value, so only one of several threads arriving together logs the
    // message.
    if (table == nullptr && !g_ReportedAbsent.exchange(true))
        ErrorString("The platform layer is absent: no sandbox folders, no bundle, the host's clock and processors");
    return table;
}

uint64_t HostTicks()
{
    // The monotonic clock does not jump when the system time is set, so differences between two
    // readings never go negative.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}
} // namespace

void SetPlatformServices(const PlatformServicesTable* table)
{
    g_Table.store(table, std::memory_order_release);
}

std::string GetApplicationBundlePath()
{
    const PlatformServicesTable* table = Table();
    return table ? table->getApplicationBundlePath() : std::string();
}

std::string GetUserDirectoryPath(int kind)
{
    const PlatformServicesTable* table = Table();
    return table ? table->getUserDirectoryPath(kind) : std::string();
}

std::string GetDocumentsFolder()
{
    return GetUserDirectoryPath(kUserDocumentDirectory);
}

std::string GetLibraryFolder()
{
    return GetUserDirectoryPath(kUserLibraryDirectory);
}

std::string GetCachesFolder()
{
    return GetUserDirectoryPath(kUserCachesDirectory);
}

int GetProcessorCount()
{
    if (const PlatformServicesTable* table = Table())
        return table->getProcessorCount();
    return CountUsableProcessors();
}

double GetTimeSinceStartup()
{
    if (const PlatformServicesTable* table = Table())
        return table->getTimeSinceStartup();
    // Set on the first call that finds no table, so this time counts from that call. The origin is
    // read before the later reading, which keeps the unsigned difference from wrapping; 1500000000
    // ticks give 1.5 seconds.
    static const uint64_t origin = HostTicks();
    return static_cast<double>(HostTicks() - origin) * 1e-9;
}

uint64_t GetPlatformTicks()
{
    const PlatformServicesTable* table = Table();
    return table ? table->getTicks() : HostTicks();
}

int GetPhysicalMemoryMB()
{
    const PlatformServicesTable* table = Table();
    // Zero stands for an unknown size, so callers must not take it for a measured one.
    return table ? table->getPhysicalMemoryMB() : 0;
}

std::string GetSystemFontDirectory()
{
    const PlatformServicesTable* table = Table();
    // The one entry that may be null. The others are called unchecked, so a table has to fill
    // them.
    return table != nullptr && table->getSystemFontDirectory != nullptr ? table->getSystemFontDirectory()
                                                                        : std::string("/System/Library/Fonts/Cache");
}

void SetFileNoBackupAttribute(const std::string& path)
{
    if (const PlatformServicesTable* table = Table())
        table->setFileNoBackupAttribute(path);
}

void RemoveFileNoBackupAttribute(const std::string& path)
{
    if (const PlatformServicesTable* table = Table())
        table->removeFileNoBackupAttribute(path);
}

bool IsApplicationReadablePath(const std::string& path)
{
    const PlatformServicesTable* table = Table();
    // Without a table no path counts as readable.
    return table != nullptr && table->isApplicationReadablePath(path);
}

void ResetPlatformServicesForTests()
{
    if (const PlatformServicesTable* table = Table())
        table->resetForTests();
}
