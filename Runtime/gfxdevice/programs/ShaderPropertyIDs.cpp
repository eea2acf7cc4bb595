/*
 * Turns parameter names into property IDs and IDs back into names. When a source is installed it
 * gives the whole answer, for built-in names too. Without one, the built-in tables are searched
 * and the index found is tagged with its table's kind. Threads share the source pointer, so it is
 * stored with release and loaded with acquire.
 */
#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"

#include <atomic>

namespace
{
std::atomic<const ShaderPropertyIDSource*> g_Source{nullptr};
std::atomic<bool> g_ReportedMissingSource{false};

// The OR keeps tag and index apart only while the index stays below the top two bits: matrix 6
// becomes 0x80000006.
int Tagged(uint32_t tag, int index)
{
    return static_cast<int>(tag | static_cast<uint32_t>(index));
}
} // namespace

void SetShaderPropertyIDSource(const ShaderPropertyIDSource* source)
{
    g_Source.store(source, std::memory_order_release);
}

int GetBuiltinShaderPropertyID(const char* name)
{
    int index = -1;
    if (BuiltinShaderParamNames::FindVector(name, &index))
        return Tagged(kPropertyTagVector, index);
    if (BuiltinShaderParamNames::FindMatrix(name, &index))
        return Tagged(kPropertyTagMatrix, index);
    if (BuiltinShaderParamNames::FindTexEnv(name, &index))
        return Tagged(kPropertyTagTexEnv, index);
    return -1;
}

const char* GetBuiltinShaderPropertyName(int propertyID)
{
    // This also turns away -1, whose set top bits would otherwise read as the texture environment
    // tag. Ordinary IDs stop here too, so the default case below sees only vectors.
    if (!IsBuiltinPropertyID(propertyID))
        return nullptr;
    const int index = GetPropertyIDIndex(propertyID);
    switch (GetPropertyIDTag(propertyID))
    {
    case kPropertyTagTexEnv: return GetTexEnvName(index);
    case kPropertyTagMatrix: return GetMatrixName(index);
    default: return GetVectorName(index);
    }
}

int GetShaderPropertyID(const char* name)
{
    if (name == nullptr)
        return -1;
    if (const ShaderPropertyIDSource* source = g_Source.load(std::memory_order_acquire))
        return source->getID(name);
    const int builtin = GetBuiltinShaderPropertyID(name);
    // The flag is exchanged only after a failed lookup, so built-in names never use up the single
    // report, and of several threads failing at once just one writes it.
    if (builtin == -1 && !g_ReportedMissingSource.exchange(true))
        ErrorString(std::string("No shader property name map: '") + name +
                    "' and every other ordinary name get no ID until the shaders module registers");
    return builtin;
}

const char* GetShaderPropertyName(int propertyID)
{
    if (const ShaderPropertyIDSource* source = g_Source.load(std::memory_order_acquire))
        return source->getName(propertyID);
    const char* name = GetBuiltinShaderPropertyName(propertyID);
    return name != nullptr ? name : "<noninit>";
}
