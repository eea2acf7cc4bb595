#pragma once
// Marks the work done for an object a script asked for (new GameObject, new
// Mesh, AddComponent, Instantiate, Destroy, and a mesh's first upload), so that the heap counts of steady frames can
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

/// While alive (and on), this thread makes an object a script asked for.
class RequestScope
{
public:
    explicit RequestScope(bool on = true) : m_On(on) { t_RequestDepth += m_On ? 1 : 0; }
    ~RequestScope() { t_RequestDepth -= m_On ? 1 : 0; }
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

private:
    bool m_On;
};
} // namespace scriptobjects
