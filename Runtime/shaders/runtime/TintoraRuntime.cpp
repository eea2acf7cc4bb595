/*
 * One flag guards the creation of the global property sheet, and clean-up clears it so that the
 * next set-up runs again.
 */
#include "Runtime/shaders/runtime/TintoraRuntime.h"

#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/properties/BuiltinPropertyValues.h"
#include "Runtime/shaders/properties/GlobalProperties.h"

#include <climits>

namespace Tintora
{
namespace
{
bool s_Initialized = false;
int s_GlobalMaximumLOD = INT_MAX;
} // namespace

void InitializeRuntime()
{
    if (s_Initialized)
        return;
    s_Initialized = true;
    // Set again here, so a limit chosen before a clean-up does not carry over.
    s_GlobalMaximumLOD = INT_MAX;
    CreateGlobalProperties();
}

void CleanupRuntime()
{
    DestroyGlobalProperties();
    ResetBuiltinTexEnvs();
    CleanupNameTables();
    s_Initialized = false;
}

bool IsRuntimeInitialized()
{
    return s_Initialized;
}

int GetGlobalMaximumLOD()
{
    return s_GlobalMaximumLOD;
}

void SetGlobalMaximumLOD(int lod)
{
    s_GlobalMaximumLOD = lod;
}
} // namespace Tintora
