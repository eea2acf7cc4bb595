#pragma once
// The monotonic seconds the connection tester's and the master server's
// timers run on: a wall clock would jump with the system's time. Unit tests
// replace it to step over the tens of seconds the rules name.

/// Seconds from an arbitrary origin; only differences mean anything.
double GetNetworkClockSeconds();
/// Replaces the clock (tests); null restores the monotonic one.
void SetNetworkClockForTesting(double (*clock)());
