#include "Runtime/player/loop/PlayerLoopHooks.h"

#include "Runtime/core/utilities/LogReport.h"

#include <set>
#include <string>

PlayerLoopHooks& GetPlayerLoopHooks()
{
    static PlayerLoopHooks hooks;
    return hooks;
}

PlayerSubsystemHooks& GetPlayerSubsystemHooks()
{
    static PlayerSubsystemHooks hooks;
    return hooks;
}

void RunModuleStep(void (*step)(), const char* module)
{
    if (step != nullptr)
    {
        step();
        return;
    }
    // The callers name modules with literals: a name met before is known by
    // its address, without a string made every frame the module is absent.
    static std::set<const char*> met;
    if (!met.insert(module).second)
        return;
    static std::set<std::string> reported;
    if (reported.insert(module).second)
        LogString(FormatString("The %s module is absent: its player-loop steps do nothing", module));
}
