/*
 * Keeps the global sheet and an array of default texture environments as process statics. Creating
 * and destroying the sheet both rebuild all the environments, while GetDefaultTexEnv fills an
 * empty slot itself and so does not depend on either having run.
 */
#include "Runtime/shaders/properties/GlobalProperties.h"

#include "Runtime/shaders/properties/PropertySheet.h"

#include <optional>

namespace Tintora
{
namespace
{
constexpr int kDefaultTexEnvCount = 6;

PropertySheet* s_GlobalSheet = nullptr;

std::optional<TexEnv>* DefaultTexEnvs()
{
    static std::optional<TexEnv> envs[kDefaultTexEnvCount];
    return envs;
}

void ResetDefaultTexEnv(int dimension)
{
    std::optional<TexEnv>& env = DefaultTexEnvs()[dimension];
    // emplace replaces the whole environment, so changes made to the old one are gone before the
    // two dimensions are set.
    env.emplace();
    env->SetBoundDimension(dimension);
    env->SetDeclaredDimension(dimension);
}
} // namespace

PropertySheet* GetGlobalProperties()
{
    return s_GlobalSheet;
}

TexEnv& GetDefaultTexEnv(int dimension)
{
    if (dimension < 0 || dimension >= kDefaultTexEnvCount)
        dimension = kTextureDimensionAny;
    std::optional<TexEnv>& env = DefaultTexEnvs()[dimension];
    if (!env)
        ResetDefaultTexEnv(dimension);
    return *env;
}

void CreateGlobalProperties()
{
    // A second call keeps the existing sheet with its values, yet still resets the environments
    // below.
    if (s_GlobalSheet == nullptr)
        s_GlobalSheet = VELTO_NEW(PropertySheet, kMemShader)();
    for (int dimension = 0; dimension < kDefaultTexEnvCount; ++dimension)
        ResetDefaultTexEnv(dimension);
}

void DestroyGlobalProperties()
{
    if (s_GlobalSheet != nullptr)
        s_GlobalSheet->Release(kMemShader);
    s_GlobalSheet = nullptr;
    for (int dimension = 0; dimension < kDefaultTexEnvCount; ++dimension)
        ResetDefaultTexEnv(dimension);
}
} // namespace Tintora
