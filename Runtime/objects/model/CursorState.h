#pragma once
// The process-wide record of the mouse cursor: the default cursor from the
// player settings, the current one set by scripts, and the cursors already
// set per texture. Nothing draws from it on this device family; the script
// API and the player settings keep it up to date.

#include <cstddef>
#include <cstdint>
#include <map>

class Object;

struct CursorRecord
{
    /// Always 0.
    int kind = 0;
    int textureInstanceID = 0;
    float hotSpotX = 0.0f;
    float hotSpotY = 0.0f;
};

class CursorState
{
public:
    /// Hot spots closer than this in both coordinates reuse a cached cursor.
    static constexpr float kHotSpotEpsilon = 1e-6f;

    /// With a texture, both the default and the current cursor become it and
    /// the changed flag is set; null does nothing. Called by the player settings.
    static void SetDefaultCursor(const Object* texture, float hotSpotX, float hotSpotY);
    /// The script API's cursor call. Null restores the default cursor. The
    /// cursor mode means nothing here.
    static void SetCursor(const Object* texture, float hotSpotX, float hotSpotY, int cursorMode);
    /// Engine shut-down: frees the cache and the record.
    static void Destroy();

    /// Made on first use.
    static CursorState& Get();

    const CursorRecord& GetDefaultCursor() const { return m_DefaultCursor; }
    const CursorRecord& GetCurrentCursor() const { return m_CurrentCursor; }
    bool HasChanged() const { return m_Changed != 0; }
    size_t GetCachedCursorCount() const { return m_Cache.size(); }

private:
    CursorRecord m_DefaultCursor;
    CursorRecord m_CurrentCursor;
    std::uint8_t m_Changed = 0;
    // Keyed by the texture's instance ID, not its address: a texture freed and
    // another made at the same address must not inherit its cursor.
    std::map<int, CursorRecord> m_Cache;
};
