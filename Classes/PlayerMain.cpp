#include "Classes/PlayerMain.h"

#include "Runtime/core/utilities/LogReport.h"

int PlayerMain(int, char**)
{
    PrintConsole("Velto player: engine core only\n");
    return 0;
}
