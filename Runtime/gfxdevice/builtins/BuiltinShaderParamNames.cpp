/*
 * Maps built-in parameter names to indices and back. Init copies each group's table and aliases
 * into an array, sorts it by name and publishes all five through one atomic pointer. A lookup
 * loads that pointer, calls Init if it is null, and then scans its own group without taking the
 * lock. The reverse getters read the constant tables directly, so they work before Init and after
 * Cleanup.
 */
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/dynamic_array.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <cstring>

namespace
{
// A name's position is its index and must agree with BuiltinInstanceMatrix: _glesNormalMatrix is
// the fifteenth name, so its index is 14. A name too few would leave a null pointer at the end,
// which strcmp cannot take.
const char* const kInstanceMatrixNames[kBuiltinInstanceMatrixCount] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World", "_World2Object",
    "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0", "glstate_matrix_texture0",
    "glstate_matrix_texture1", "glstate_matrix_texture2", "glstate_matrix_texture3", "glstate_matrix_texture4",
    "glstate_matrix_texture5", "glstate_matrix_texture6", "glstate_matrix_texture7", "_glesNormalMatrix",
};

const char* const kInstanceVectorNames[kBuiltinInstanceVectorCount] = {"velto_Scale"};

// The order must match BuiltinVector. Light properties come in blocks of eight, so an index is the
// block's start plus the light number: velto_LightAtten3 is 24 + 3 = 27. A name inserted in the
// middle shifts all later ones away from their constants, such as _glesFFColor from 101.
const char* const kVectorNames[kBuiltinVectorCount] = {
    "velto_LightColor0", "velto_LightColor1", "velto_LightColor2", "velto_LightColor3", "velto_LightColor4",
    "velto_LightColor5", "velto_LightColor6", "velto_LightColor7", "velto_LightPosition0", "velto_LightPosition1",
    "velto_LightPosition2", "velto_LightPosition3", "velto_LightPosition4", "velto_LightPosition5",
    "velto_LightPosition6", "velto_LightPosition7", "velto_SpotDirection0", "velto_SpotDirection1",
    "velto_SpotDirection2", "velto_SpotDirection3", "velto_SpotDirection4", "velto_SpotDirection5",
    "velto_SpotDirection6", "velto_SpotDirection7", "velto_LightAtten0", "velto_LightAtten1", "velto_LightAtten2",
    "velto_LightAtten3", "velto_LightAtten4", "velto_LightAtten5", "velto_LightAtten6", "velto_LightAtten7",
    "glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos",
    "_ProjectionParams", "_ScreenParams", "_ZBufferParams", "_LightPositionRange", "velto_Ambient",
    "velto_LightmapFade", "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3",
    "_LightShadowData", "velto_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar", "velto_ShadowSplitSpheres0",
    "velto_ShadowSplitSpheres1", "velto_ShadowSplitSpheres2", "velto_ShadowSplitSpheres3",
    "velto_ShadowSplitSqRadii", "velto_ShadowFadeCenterAndType", "velto_SHAr", "velto_SHAg", "velto_SHAb",
    "velto_SHBr", "velto_SHBg", "velto_SHBb", "velto_SHC", "_Time", "_SinTime", "_CosTime", "_PiTime",
    "velto_DeltaTime", "velto_4LightPosX0", "velto_4LightPosY0", "velto_4LightPosZ0", "velto_4LightAtten0",
    "velto_LightmapST", "velto_FogStart", "velto_FogEnd", "velto_FogDensity", "velto_FogColor",
    "velto_ColorSpaceGrey", "velto_NPOTScale", "velto_CameraWorldClipPlanes0", "velto_CameraWorldClipPlanes1",
    "velto_CameraWorldClipPlanes2", "velto_CameraWorldClipPlanes3", "velto_CameraWorldClipPlanes4",
    "velto_CameraWorldClipPlanes5", "white_TexelSize", "black_TexelSize", "red_TexelSize", "gray_TexelSize",
    "grey_TexelSize", "grayscaleRamp_TexelSize", "greyscaleRamp_TexelSize", "bump_TexelSize", "lightmap_TexelSize",
    "velto_Lightmap_TexelSize", "velto_LightmapInd_TexelSize", "velto_LightmapThird_TexelSize",
    "_LightTextureB0_TexelSize", "_GUIClipTexture_TexelSize", "_DitherMaskLOD_TexelSize",
    "velto_RandomRotation16_TexelSize", "_glesFFColor", "_glesTextureEnvColor0", "_glesTextureEnvColor1",
    "_glesTextureEnvColor2", "_glesTextureEnvColor3", "_glesTextureEnvColor4", "_glesTextureEnvColor5",
    "_glesTextureEnvColor6", "_glesTextureEnvColor7", "_glesFrontMaterial.emission", "_glesFrontMaterial.ambient",
    "_glesFrontMaterial.diffuse", "_glesFrontMaterial.specular", "_glesFrontMaterial.shininess",
    "_glesAlphaTestReference", "_glesFogColor", "_glesFogParams",
};

// The first three places must match BuiltinMatrix, and the shadow matrices must stay at 5 to 8,
// where kMatrixAliases points.
const char* const kMatrixNames[kBuiltinMatrixCount] = {
    "velto_MatrixV", "glstate_matrix_projection", "velto_MatrixVP", "_WorldToCamera", "_CameraToWorld",
    "_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3", "velto_LightmapMatrix", "_Projector",
    "_ProjectorDistance", "_ProjectorClip", "_GUIClipTextureMatrix", "_LightMatrix0",
};

// The two spellings of gray are separate entries with indices of their own, 3 and 4, not aliases
// of each other; the same holds for the two ramps at 5 and 6.
const char* const kTexEnvNames[kBuiltinTexEnvCount] = {
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "lightmap",
    "velto_Lightmap", "velto_LightmapInd", "velto_LightmapThird", "_DitherMaskLOD", "velto_RandomRotation16",
};

struct NameAlias
{
    // Points at a string literal, so nothing has to be freed for it.
    const char* name;
    int index;
};

// The indices are written out by hand and must follow kVectorNames when it changes. Light 2, for
// example, has its diffuse at 0 + 2, position at 8 + 2 = 10, spot direction at 16 + 2 = 18 and
// attenuation at 24 + 2 = 26.
const NameAlias kVectorAliases[] = {
    {"glstate_light0_diffuse", 0}, {"glstate_light1_diffuse", 1}, {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3}, {"glstate_light0_position", 8}, {"glstate_light1_position", 9},
    {"glstate_light2_position", 10}, {"glstate_light3_position", 11}, {"glstate_light0_attenuation", 24},
    {"glstate_light1_attenuation", 25}, {"glstate_light2_attenuation", 26}, {"glstate_light3_attenuation", 27},
    {"glstate_light0_spotDirection", 16}, {"glstate_light1_spotDirection", 17},
    {"glstate_light2_spotDirection", 18}, {"glstate_light3_spotDirection", 19},
};

// The form without a number and the form with 0 both mean index 5, the entry of _World2Shadow.
const NameAlias kMatrixAliases[] = {
    {"velto_World2Shadow", 5}, {"velto_World2Shadow0", 5}, {"velto_World2Shadow1", 6},
    {"velto_World2Shadow2", 7}, {"velto_World2Shadow3", 8},
};

using NameArray = dynamic_array<NameAlias>;

enum Group
{
    // These values index NameArrays::groups, so a new group also needs an initializer there and a
    // Fill call in Init.
    kGroupInstanceMatrix,
    kGroupInstanceVector,
    kGroupVector,
    kGroupMatrix,
    kGroupTexEnv,
    kGroupCount,
};

struct NameArrays
{
    NameArray groups[kGroupCount] = {NameArray(kMemShader), NameArray(kMemShader), NameArray(kMemShader),
                                     NameArray(kMemShader), NameArray(kMemShader)};
};

// Property IDs are asked for on loading threads too: the arrays are built once
// under the lock and then only read.
std::atomic<NameArrays*> g_Names{nullptr};
std::mutex g_NamesLock;

void Fill(NameArray& array, const char* const* names, int count, const NameAlias* aliases, size_t aliasCount)
{
    for (int i = 0; i < count; ++i)
        array.push_back({names[i], i});
    for (size_t i = 0; i < aliasCount; ++i)
        array.push_back(aliases[i]);
    // Sorting moves the entries away from their table places, which is why each one carries its
    // index with it.
    std::sort(array.begin(), array.end(),
              [](const NameAlias& a, const NameAlias& b) { return std::strcmp(a.name, b.name) < 0; });
}

bool Find(Group group, const char* name, int* index)
{
    // Tested before anything else, because strcmp needs a real string; a null name does not
    // trigger the building of the arrays either.
    if (name == nullptr)
        return false;
    // Pairs with the release store in Init: a thread that sees the pointer also sees the filled
    // arrays behind it.
    NameArrays* names = g_Names.load(std::memory_order_acquire);
    if (names == nullptr)
    {
        BuiltinShaderParamNames::Init();
        // Another thread may have built the arrays while this one waited for the lock, so the
        // pointer is loaded again instead of being handed back by Init.
        names = g_Names.load(std::memory_order_acquire);
    }
    for (const NameAlias& entry : names->groups[group])
    {
        if (std::strcmp(entry.name, name) == 0)
        {
            if (index != nullptr)
                *index = entry.index;
            return true;
        }
    }
    return false;
}

const char* NameAt(const char* const* names, int count, int index)
{
    // Both ends are checked, so -1 and count itself give null.
    return index >= 0 && index < count ? names[index] : nullptr;
}
} // namespace

namespace BuiltinShaderParamNames
{
void Init()
{
    std::lock_guard<std::mutex> lock(g_NamesLock);
    // Of several threads that found no arrays, the first builds them and the rest return here. A
    // relaxed load is enough because the lock already orders it after the earlier store.
    if (g_Names.load(std::memory_order_relaxed) != nullptr)
        return;
    NameArrays* names = VELTO_NEW(NameArrays, kMemShader)();
    Fill(names->groups[kGroupInstanceMatrix], kInstanceMatrixNames, kBuiltinInstanceMatrixCount, nullptr, 0);
    Fill(names->groups[kGroupInstanceVector], kInstanceVectorNames, kBuiltinInstanceVectorCount, nullptr, 0);
    Fill(names->groups[kGroupVector], kVectorNames, kBuiltinVectorCount, kVectorAliases, std::size(kVectorAliases));
    Fill(names->groups[kGroupMatrix], kMatrixNames, kBuiltinMatrixCount, kMatrixAliases, std::size(kMatrixAliases));
    Fill(names->groups[kGroupTexEnv], kTexEnvNames, kBuiltinTexEnvCount, nullptr, 0);
    // Must come last: Find reads without the lock, so an earlier store would let it walk arrays
    // that are still being filled or sorted.
    g_Names.store(names, std::memory_order_release);
}

void Cleanup()
{
    // The lock keeps out Init but not Find, which may still be walking the arrays, so no lookup
    // may be running when this is called.
    std::lock_guard<std::mutex> lock(g_NamesLock);
    VELTO_DELETE(g_Names.exchange(nullptr), kMemShader);
}

bool FindInstanceMatrix(const char* name, int* index)
{
    return Find(kGroupInstanceMatrix, name, index);
}

bool FindInstanceVector(const char* name, int* index)
{
    return Find(kGroupInstanceVector, name, index);
}

bool FindVector(const char* name, int* index)
{
    return Find(kGroupVector, name, index);
}

// Instance matrices are not found here: glstate_matrix_mvp gives false, while
// glstate_matrix_projection gives index 1.
bool FindMatrix(const char* name, int* index)
{
    return Find(kGroupMatrix, name, index);
}

bool FindTexEnv(const char* name, int* index)
{
    return Find(kGroupTexEnv, name, index);
}
} // namespace BuiltinShaderParamNames

const char* GetInstanceMatrixName(int index)
{
    return NameAt(kInstanceMatrixNames, kBuiltinInstanceMatrixCount, index);
}

const char* GetMatrixName(int index)
{
    return NameAt(kMatrixNames, kBuiltinMatrixCount, index);
}

// A name looked up by alias comes back as its table name: glstate_light0_attenuation has index 24,
// which gives velto_LightAtten0.
const char* GetVectorName(int index)
{
    return NameAt(kVectorNames, kBuiltinVectorCount, index);
}

const char* GetTexEnvName(int index)
{
    return NameAt(kTexEnvNames, kBuiltinTexEnvCount, index);
}
