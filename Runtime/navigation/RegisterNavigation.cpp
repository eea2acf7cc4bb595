#include "Runtime/navigation/RegisterNavigation.h"

void InitializeNavigation()
{
    // The mesh library needs no set-up: meshes and queries are made by
    // whoever loads a tile set.
}

void CleanupNavigation() {}
