#include "Runtime/Mono/invocation/ScriptingMethod.h"

int GetScriptingMethodRecordParameterCount(const ScriptingMethod* method)
{
    return method != nullptr ? method->parameterCount : 0;
}

bool ScriptingMethodPassesFilter(const ScriptingMethod& method, int filter)
{
    if ((filter & kScriptingMethodInstanceOnly) && !method.isInstance)
        return false;
    if ((filter & kScriptingMethodStaticOnly) && method.isInstance)
        return false;
    if ((filter & kScriptingMethodNoParameters) && method.parameterCount != 0)
        return false;
    return true;
}
