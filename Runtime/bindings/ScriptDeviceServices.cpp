/*
 * Shares one ScriptDeviceServices, built on the first call for it.
 */
#include "Runtime/bindings/ScriptDeviceServices.h"

ScriptDeviceServices& GetScriptDeviceServices()
{
    static ScriptDeviceServices services;
    return services;
}
