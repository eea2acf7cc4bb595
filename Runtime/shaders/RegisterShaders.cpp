#include "Runtime/shaders/RegisterShaders.h"

#include "Runtime/shaders/NameTables.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"

void InitializeShaders()
{
    Tintora::ConnectDevicePropertyNames();
}

void CleanupShaders()
{
    Tintora::CleanupNameTables();
}
