#include "Classes/RegisterAllInternalCalls.h"

void RegisterAllInternalCalls()
{
    // Each binding module adds its calls here once the runtime can take them.
}
