// The internal calls of VeltoEngine.Screen: the screen manager's state, and
// requests it applies later (resolution, full screen, orientation).

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/platform/ScreenManager.h"

#include <vector>

namespace
{
/// VeltoEngine.Resolution: width, height, refresh rate.
struct ScriptingResolution
{
    // The order of the fields is part of the contract: records are handed to scripts as raw
    // memory, so they must follow the script struct's order.
    int width;
    int height;
    int refreshRate;
};
// This size is also the element size given to the array call below: 3 ints of 4 bytes make 12.
static_assert(sizeof(ScriptingResolution) == 12, "VeltoEngine.Resolution is three ints");

// May be null, so the calls below test it and fall back to zero, false or no action.
ScreenManager* Manager()
{
    return GetScreenManagerPtr();
}

MonoArray* Screen_get_resolutions(ScriptingRaise&)
{
    // The manager's entries are copied field by field into the script's layout, so the manager's
    // own struct is free to differ from it.
    std::vector<ScriptingResolution> records;
    if (const ScreenManager* manager = Manager())
    {
        for (const ScreenManager::Resolution& r : manager->GetResolutions())
            records.push_back({r.width, r.height, r.refreshRate});
    }
    // Without a screen manager the records are merely empty; null is the answer when the common
    // script classes, which supply the element type, are not there.
    const CommonScriptingClasses* common = GetCommonScriptingClassesOrNull();
    return common != nullptr ? CreateScriptingValueArray(common->resolution, records.data(), records.size(),
                                                         sizeof(ScriptingResolution))
                             : nullptr;
}

ScriptingResolution Screen_get_currentResolution(ScriptingRaise&)
{
    const ScreenManager* manager = Manager();
    // A width, height and refresh rate of 0 tell the script that there is no screen to describe.
    if (manager == nullptr)
        return {0, 0, 0};
    const ScreenManager::Resolution r = manager->GetCurrentResolution();
    return {r.width, r.height, r.refreshRate};
}

void Screen_SetResolution(ScriptingRaise&, int width, int height, MonoBoolean fullscreen, int refreshRate)
{
    // This only files a request. The size getters report the manager's state, so a script should
    // not count on the new size right after the call.
    if (ScreenManager* manager = Manager())
        manager->RequestResolution(width, height, ScriptingBoolToBool(fullscreen), refreshRate);
}

MonoBoolean Screen_get_showCursor(ScriptingRaise&)
{
    const ScreenManager* manager = Manager();
    return manager != nullptr && manager->GetShowCursor();
}

void Screen_set_showCursor(ScriptingRaise&, MonoBoolean show)
{
    // Cursor visibility is set on the manager directly, not filed as a request like the
    // resolution.
    if (ScreenManager* manager = Manager())
        manager->SetShowCursor(ScriptingBoolToBool(show));
}

MonoBoolean Screen_get_lockCursor(ScriptingRaise&)
{
    const ScreenManager* manager = Manager();
    return manager != nullptr && manager->GetLockCursor();
}

void Screen_set_lockCursor(ScriptingRaise&, MonoBoolean lock)
{
    if (ScreenManager* manager = Manager())
        manager->SetLockCursor(ScriptingBoolToBool(lock));
}

int Screen_get_width(ScriptingRaise&)
{
    const ScreenManager* manager = Manager();
    // Without a manager the width is 0, as is the height, so a script that divides by either has
    // to allow for it.
    return manager != nullptr ? manager->GetWidth() : 0;
}

int Screen_get_height(ScriptingRaise&)
{
    const ScreenManager* manager = Manager();
    return manager != nullptr ? manager->GetHeight() : 0;
}

float Screen_get_dpi(ScriptingRaise&)
{
    const ScreenManager* manager = Manager();
    // A density of 0 is possible here as well, so scripts that scale by it need a fallback of
    // their own.
    return manager != nullptr ? manager->GetDPI() : 0.0f;
}

MonoBoolean Screen_get_fullScreen(ScriptingRaise&)
{
    const ScreenManager* manager = Manager();
    return manager != nullptr && manager->IsFullscreen();
}

void Screen_set_fullScreen(ScriptingRaise&, MonoBoolean fullscreen)
{
    ScreenManager* manager = Manager();
    const bool value = ScriptingBoolToBool(fullscreen);
    // A request is made only for a real change: assigning true while already in full screen does
    // nothing, so a script may assign the property every frame without filing a request each time.
    if (manager != nullptr && value != manager->IsFullscreen())
        manager->RequestFullscreen(value);
}

// Bit is a mask value, not a position. Fixing it at compile time gives each orientation its own
// parameterless getter, as a script property needs.
template <int Bit>
MonoBoolean GetAutorotate(ScriptingRaise&)
{
    const ScreenManager* manager = Manager();
    return manager != nullptr && manager->GetIsOrientationEnabled(Bit);
}

// Changes the permission for one orientation; only that bit is named to the manager along with the
// new state.
template <int Bit>
void SetAutorotate(ScriptingRaise&, MonoBoolean enabled)
{
    if (ScreenManager* manager = Manager())
        manager->SetAllowedAutorotation(Bit, ScriptingBoolToBool(enabled));
}

int Screen_get_orientation(ScriptingRaise&)
{
    const ScreenManager* manager = Manager();
    return manager != nullptr ? manager->GetScreenOrientation() : 0;
}

void Screen_set_orientation(ScriptingRaise&, int orientation)
{
    // Filed as a request, like the resolution. The number is passed on as the script gave it, with
    // no range check at this level.
    if (ScreenManager* manager = Manager())
        manager->RequestOrientation(orientation);
}

int Screen_get_sleepTimeout(ScriptingRaise&)
{
    const ScreenManager* manager = Manager();
    return manager != nullptr ? manager->GetSleepTimeout() : 0;
}

void Screen_set_sleepTimeout(ScriptingRaise&, int timeout)
{
    // Takes effect on the manager's state directly, and the script's number is passed through
    // unaltered.
    if (ScreenManager* manager = Manager())
        manager->SetSleepTimeout(timeout);
}
} // namespace

void RegisterScreenInternalCalls(InternalCallRegistrar registrar)
{
// Prefixes the class name, so the entries below list just the member; the string must be the
// script method's exact name.
#define VELTO_SCREEN_ICALL(member, ...) registrar("VeltoEngine.Screen::" member, __VA_ARGS__)
    VELTO_SCREEN_ICALL("get_resolutions", InternalCall<&Screen_get_resolutions>());
    VELTO_SCREEN_ICALL("get_currentResolution", InternalCall<&Screen_get_currentResolution>());
    VELTO_SCREEN_ICALL("SetResolution", InternalCall<&Screen_SetResolution>());
    VELTO_SCREEN_ICALL("get_showCursor", InternalCall<&Screen_get_showCursor>());
    VELTO_SCREEN_ICALL("set_showCursor", InternalCall<&Screen_set_showCursor>());
    VELTO_SCREEN_ICALL("get_lockCursor", InternalCall<&Screen_get_lockCursor>());
    VELTO_SCREEN_ICALL("set_lockCursor", InternalCall<&Screen_set_lockCursor>());
    VELTO_SCREEN_ICALL("get_width", InternalCall<&Screen_get_width>());
    VELTO_SCREEN_ICALL("get_height", InternalCall<&Screen_get_height>());
    VELTO_SCREEN_ICALL("get_dpi", InternalCall<&Screen_get_dpi>());
    VELTO_SCREEN_ICALL("get_fullScreen", InternalCall<&Screen_get_fullScreen>());
    VELTO_SCREEN_ICALL("set_fullScreen", InternalCall<&Screen_set_fullScreen>());
    // The four orientations use the separate bits 1, 2, 4 and 8, so each can be allowed on its
    // own. Getter and setter of one property must carry the same bit, or a script would read back
    // another orientation's state.
    VELTO_SCREEN_ICALL("get_autorotateToPortrait", InternalCall<&GetAutorotate<1>>());
    VELTO_SCREEN_ICALL("set_autorotateToPortrait", InternalCall<&SetAutorotate<1>>());
    VELTO_SCREEN_ICALL("get_autorotateToPortraitUpsideDown", InternalCall<&GetAutorotate<2>>());
    VELTO_SCREEN_ICALL("set_autorotateToPortraitUpsideDown", InternalCall<&SetAutorotate<2>>());
    VELTO_SCREEN_ICALL("get_autorotateToLandscapeLeft", InternalCall<&GetAutorotate<4>>());
    VELTO_SCREEN_ICALL("set_autorotateToLandscapeLeft", InternalCall<&SetAutorotate<4>>());
    VELTO_SCREEN_ICALL("get_autorotateToLandscapeRight", InternalCall<&GetAutorotate<8>>());
    VELTO_SCREEN_ICALL("set_autorotateToLandscapeRight", InternalCall<&SetAutorotate<8>>());
    VELTO_SCREEN_ICALL("get_orientation", InternalCall<&Screen_get_orientation>());
    VELTO_SCREEN_ICALL("set_orientation", InternalCall<&Screen_set_orientation>());
    VELTO_SCREEN_ICALL("get_sleepTimeout", InternalCall<&Screen_get_sleepTimeout>());
    VELTO_SCREEN_ICALL("set_sleepTimeout", InternalCall<&Screen_set_sleepTimeout>());
#undef VELTO_SCREEN_ICALL
}
