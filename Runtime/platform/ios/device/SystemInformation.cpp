/*
 * Builds the operating system text from the kept device answers, reads processor type and memory
 * size from the system, and takes vibration from the iPhone test. Only the memory size is kept
 * here.
 */
#include "Runtime/platform/ios/device/SystemInformation.h"

#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/device/SystemVersion.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>

namespace
{
int g_PhysicalMemoryMB = 0;

// The kernel's count of physical pages; 0 when it does not answer.
uint64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 on failure; the casts below would turn that into a huge count.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

// The virtual-memory statistics when the page count is not to be had.
uint64_t MemoryFromStatistics()
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    // totalram counts in units of mem_unit bytes; a unit of 0 is taken as single bytes.
    return static_cast<uint64_t>(info.totalram) * (info.mem_unit != 0 ? info.mem_unit : 1);
}
} // namespace

void GetOperatingSystem(std::string& text)
{
    const char* name = GetSystemName();
    const char* version = GetSystemVersion();
    text = name != nullptr ? name : "";
    text += ' ';
    text += version != nullptr ? version : "";
}

void GetProcessorType(std::string& text)
{
    utsname machine {};
    if (uname(&machine) == 0 && machine.machine[0] != '\0')
        text = machine.machine;
    else
        text = "UNKNOWN";
}

int SystemPhysicalMemoryMB()
{
    if (g_PhysicalMemoryMB == 0)
    {
        uint64_t bytes = PhysicalMemoryBytes();
        if (bytes == 0)
            bytes = MemoryFromStatistics();
        // The shift divides by 1,048,576 and rounds down: 1,073,741,824 bytes give 1024. If both
        // sources fail, the 0 reads as not computed and the next call asks again.
        g_PhysicalMemoryMB = static_cast<int>(bytes >> 20);
    }
    return g_PhysicalMemoryMB;
}

bool SupportsVibration()
{
    return IsRunningOnIPhone();
}

void ResetSystemInformationForTests()
{
    g_PhysicalMemoryMB = 0;
}
