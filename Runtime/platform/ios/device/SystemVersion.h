#pragma once
// Tests on the device's system version and model.

/// True when the system version is not lower than minimum and lower than
/// bound, both compared number by number ("4.10" is above "4.2"). False when
/// the device gives no version or a text is null.
bool IsSystemVersionInRange(const char* minimum, const char* bound);
/// True when the model string begins with "iPhone". Decided on the first call.
bool IsRunningOnIPhone();
/// Forgets the kept iPhone test (tests only).
void ResetSystemVersionForTests();
