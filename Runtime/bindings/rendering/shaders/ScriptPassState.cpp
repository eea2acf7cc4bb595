/*
 * Holds the single pass state that all callers share, made on first use.
 */
#include "Runtime/bindings/rendering/shaders/ScriptPassState.h"

ScriptPassState& GetScriptPassState()
{
    static ScriptPassState state;
    return state;
}
