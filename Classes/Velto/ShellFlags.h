#pragma once
// Switches of the shell that program start sets once, before the engine runs.

/// Whether the shell may start the gyroscope and device motion. False in
/// this build; only the start-up registration writes it.
extern bool GyroscopeAllowed;
