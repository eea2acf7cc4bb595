#pragma once
// The shell's system-version flags, set once by VeltoInitShell before the
// application starts and read everywhere after. Main thread only.

/// The device's system version compared not lower than 4.2, 4.3, 5.0, 6.0,
/// 7.0 and 8.0, component by component (4.10 is newer than 4.2). False
/// until VeltoInitShell.
extern bool iOS42OrNewer;
extern bool iOS43OrNewer;
extern bool iOS50OrNewer;
extern bool iOS60OrNewer;
extern bool iOS70OrNewer;
extern bool iOS80OrNewer;

/// Sets the six version flags from a system version text.
void SetShellVersionFlags(const char* systemVersion);
