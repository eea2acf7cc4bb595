#include "Classes/RegisterAllInternalCalls.h"

void RegisterAllInternalCalls()
{
    // Every engine module registers its own calls after this list runs.
}
