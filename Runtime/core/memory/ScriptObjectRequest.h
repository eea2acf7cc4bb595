#pragma once
// Marks the work done for an object a script asked for (new GameObject,
// AddComponent, Instantiate), so that the heap counts of steady frames can
// tell the engine's own heap calls from those the game's scripts cause.
// Main thread; costs an increment.

namespace scriptobjects
{
inline thread_local int t_RequestDepth = 0;

/// Whether this thread is making an object a script asked for.
inline bool InScriptRequest()
{
    return t_RequestDepth > 0;
}

/// While alive, this thread makes an object a script asked for.
class RequestScope
{
public:
    RequestScope() { ++t_RequestDepth; }
    ~RequestScope() { --t_RequestDepth; }
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;
};
} // namespace scriptobjects
