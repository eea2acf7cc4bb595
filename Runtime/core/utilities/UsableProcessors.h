#pragma once
// The processors this process may run on: its affinity, which `taskset` or a
// container's quota narrows below the machine's online count; else the
// online ones; at least 1.

#include <sched.h>
#include <unistd.h>

inline int CountUsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
    {
        const int usable = CPU_COUNT(&set);
        if (usable > 0)
            return usable;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}
