#include "Classes/PlayerStatics.h"

#include "Runtime/core/utilities/CommandLine.h"
#include "Runtime/core/utilities/EngineCore.h"

int VeltoRecordCommandLine(int argc, char** argv)
{
    PlayerStaticInitialize();
    ParseCommandLine(argc, argv);
    return 1;
}

// The engine core keeps the once-only flag and the exit registration.
void PlayerStaticInitialize()
{
    InitializeEngineCore();
}

void PlayerStaticCleanup()
{
    CleanupEngineCore();
}
