#include "Runtime/shaders/RegisterShaders.h"

#include "Runtime/shaders/NameTables.h"

void InitializeShaders()
{
}

void CleanupShaders()
{
    Tintora::CleanupNameTables();
}
