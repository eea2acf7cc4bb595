/*
 * Runs the three stages in the order their data needs: the metadata found first locates the
 * tables, and the layout they fill serves the method bodies. The first failure ends the check.
 */
#include "Runtime/Mono/assemblies/AssemblyMetadataCheck.h"

#include "Runtime/Mono/assemblies/AssemblyCodeCheck.h"
#include "Runtime/Mono/assemblies/AssemblyImage.h"
#include "Runtime/Mono/assemblies/AssemblyTableCheck.h"

bool CheckAssemblyMetadata(const uint8_t* bytes, size_t size, std::string& error)
{
    using namespace AssemblyImage;
    const Bytes file(bytes, size);
    Metadata metadata;
    TableLayout layout;
    return FindMetadata(file, metadata, error) && CheckAssemblyTables(file, metadata, layout, error) &&
           CheckMethodBodies(file, metadata, layout, error);
}
