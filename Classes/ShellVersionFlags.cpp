/*
 * Turns a system version text into six flags by comparing it with each row of a table.
 */
#include "Classes/ShellVersionFlags.h"

#include "Host/Foundation/NumericStringCompare.h"

bool iOS42OrNewer = false;
bool iOS43OrNewer = false;
bool iOS50OrNewer = false;
bool iOS60OrNewer = false;
bool iOS70OrNewer = false;
bool iOS80OrNewer = false;

void SetShellVersionFlags(const char* systemVersion)
{
    struct Threshold
    {
        const char* version;
        bool* flag;
    };
    // For "6.1" the flags up to 6.0 become true, those for 7.0 and 8.0 false. Each call assigns
    // all six, so a lower version clears flags set earlier.
    static const Threshold kThresholds[] = {
        {"4.2", &iOS42OrNewer}, {"4.3", &iOS43OrNewer}, {"5.0", &iOS50OrNewer},
        {"6.0", &iOS60OrNewer}, {"7.0", &iOS70OrNewer}, {"8.0", &iOS80OrNewer},
    };
    const char* version = systemVersion != nullptr ? systemVersion : "";
    for (const Threshold& threshold : kThresholds)
        *threshold.flag = HostFoundation::CompareNumeric(version, threshold.version) >= 0;
}
