/*
 * Vets an assembly image held in memory in three steps that stop at the first failure: the
 * metadata found feeds the table check, whose layout feeds the method body check.
 */
#include "Runtime/Mono/AssemblyMetadataCheck.h"

#include "Runtime/Mono/AssemblyCodeCheck.h"
#include "Runtime/Mono/AssemblyImage.h"
#include "Runtime/Mono/AssemblyTableCheck.h"

bool CheckAssemblyMetadata(const uint8_t* bytes, size_t size, std::string& error)
{
    using namespace AssemblyImage;
    const Bytes file(bytes, size);
    Metadata metadata;
    TableLayout layout;
    return FindMetadata(file, metadata, error) && CheckAssemblyTables(file, metadata, layout, error) &&
           CheckMethodBodies(file, metadata, layout, error);
}
