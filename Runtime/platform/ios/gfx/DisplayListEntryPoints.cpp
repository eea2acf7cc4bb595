#include "Runtime/platform/ios/gfx/DisplayListEntryPoints.h"

namespace
{
std::vector<void*> g_Displays;
bool g_DisplayListChanged = false;
} // namespace

void VeltoRefreshDisplayList(const std::vector<void*>& screens)
{
    // The managed display list is rebuilt from this when the scripts ask,
    // once the scripting runtime exists; until then the list is only kept.
    g_DisplayListChanged = true;
    g_Displays = screens;
}

const std::vector<void*>& GetScriptDisplayList()
{
    return g_Displays;
}

bool ConsumeDisplayListChangedEvent()
{
    const bool changed = g_DisplayListChanged;
    g_DisplayListChanged = false;
    return changed;
}
