/*
 * Holds the one service table, built empty on first use.
 */
#include "Runtime/bindings/platform/ScriptDeviceServices.h"

ScriptDeviceServices& GetScriptDeviceServices()
{
    static ScriptDeviceServices services;
    return services;
}
