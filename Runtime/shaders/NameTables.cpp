/*
 * Forwards one call to the clean-ups of the three tables, so callers need not know which tables
 * exist.
 */
#include "Runtime/shaders/NameTables.h"

#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"

namespace Tintora
{
void CleanupNameTables()
{
    CleanupPropertyIDs();
    CleanupShaderTags();
    ShaderKeywords::Cleanup();
}
} // namespace Tintora
