#pragma once
// Stand-in for the few Foundation and kernel services the engine's platform
// layer asks for: the application bundle, the sandbox folders, the monotonic
// tick counter and the processor count. Headless and deterministic by default;
// every source can be replaced by tests.

#include <cstdint>
#include <functional>
#include <string>

namespace HostFoundation
{
/// Root of the simulated application sandbox. It holds "Documents" and
/// "Library" (with "Library/Caches"). Defaults to $VELTO_SANDBOX_ROOT, else
/// "$HOME/.velto-sandbox". Set it before the engine asks for a folder.
void SetSandboxRoot(const std::string& path);
std::string GetSandboxRoot();

/// The application bundle: the folder that holds "Data". Defaults to
/// $VELTO_BUNDLE_PATH, else the folder of the running executable.
void SetBundlePath(const std::string& path);
std::string GetBundlePath();

/// Whether the path lies inside the sandbox, or inside the sandbox or the
/// bundle, once links and ".." are resolved: what the application may touch,
/// and what it may read. An empty path is in neither.
bool IsInsideSandbox(const std::string& path);
bool IsInsideApplicationFolders(const std::string& path);

/// The folder of the running executable; "." when the system does not say.
std::string GetExecutableFolder();

enum class SearchPathDirectory { Documents, Library, Caches };
/// The sandbox folder of that kind, created on first request; empty when it
/// cannot be created.
std::string SearchPathForDirectory(SearchPathDirectory directory);

/// Monotonic ticks and their timebase (seconds = ticks * numer / denom / 1e9).
struct TimebaseInfo { uint32_t numer; uint32_t denom; };
uint64_t AbsoluteTime();
TimebaseInfo GetTimebaseInfo();
/// Replaces the tick source (tests drive a virtual clock); an empty function
/// restores CLOCK_MONOTONIC. The timebase of a replaced source is 1/1 (ns).
void SetTickSource(std::function<uint64_t()> source);
/// Whether the tick source is replaced: its ticks stand between moves, so a
/// waiter for a moment on them waits for a move, not for real time.
bool TickSourceReplaced();
/// A replaced source moves without waking anybody, so its owner calls
/// TicksMoved after each move: every listener runs then, on the caller's
/// thread (a waiter's wake-up: quick, and never calling back in here). A
/// listener is removed by the number AddTicksMovedListener gave it; the
/// removal waits for a call of it in progress.
int AddTicksMovedListener(std::function<void()> listener);
void RemoveTicksMovedListener(int listener);
void TicksMoved();

/// Online processors; a positive override (tests) replaces the kernel's answer.
int ProcessorCount();
void SetProcessorCountOverride(int count);
} // namespace HostFoundation
