#pragma once
// The names of the shader parameters whose values the device keeps itself,
// in five groups: the instance matrices and the instance vector the device
// computes per draw, and the vectors, matrices and texture environments of
// lights, fog, time, shadows and default textures. A name's index is its
// place in its group's table; a few aliases give an extra name to an index.
// The shader property system tags these indices into property IDs.

#include <cstddef>

enum
{
    kBuiltinInstanceMatrixCount = 15,
    kBuiltinInstanceVectorCount = 1,
    kBuiltinVectorCount = 118,
    kBuiltinMatrixCount = 15,
    kBuiltinTexEnvCount = 14,
};

/// Indices of the instance matrices.
enum BuiltinInstanceMatrix
{
    kInstanceMatrixMVP = 0,
    kInstanceMatrixMV = 1,
    kInstanceMatrixObjectToWorld = 2,
    kInstanceMatrixWorldToObject = 3,
    kInstanceMatrixTransposeMV = 4,
    kInstanceMatrixInverseTransposeMV = 5,
    kInstanceMatrixTexture0 = 6,
    kInstanceMatrixNormalMatrix = 14,
};

/// Indices of the vectors the device code names.
enum BuiltinVector
{
    kBuiltinLightColor0 = 0,
    kBuiltinLightPosition0 = 8,
    kBuiltinSpotDirection0 = 16,
    kBuiltinLightAtten0 = 24,
    kBuiltinLightModelAmbient = 32,
    kBuiltinProjectionParams = 36,
    kBuiltinFFColor = 101,
    kBuiltinTextureEnvColor0 = 102,
    kBuiltinFrontMaterialEmission = 110,
    kBuiltinFrontMaterialAmbient = 111,
    kBuiltinFrontMaterialDiffuse = 112,
    kBuiltinFrontMaterialSpecular = 113,
    kBuiltinFrontMaterialShininess = 114,
    kBuiltinAlphaTestReference = 115,
    kBuiltinFogColor = 116,
    kBuiltinFogParams = 117,
};

/// Indices of the matrices the device code names.
enum BuiltinMatrix
{
    kBuiltinMatrixView = 0,
    kBuiltinMatrixProjection = 1,
    kBuiltinMatrixViewProjection = 2,
};

namespace BuiltinShaderParamNames
{
/// Builds the five sorted name arrays; called at start-up, and by the first
/// lookup when nothing has called it yet. Main thread.
void Init();
/// Frees them; a later lookup builds them again.
void Cleanup();

/// Each finds the name (exact, case-sensitive) among its group's names and
/// aliases; writes its index through index when that is not null. False, with
/// index untouched, for any other name.
bool FindInstanceMatrix(const char* name, int* index);
bool FindInstanceVector(const char* name, int* index);
bool FindVector(const char* name, int* index);
bool FindMatrix(const char* name, int* index);
bool FindTexEnv(const char* name, int* index);
} // namespace BuiltinShaderParamNames

/// The table name of an index (never an alias); null outside the group.
const char* GetInstanceMatrixName(int index);
const char* GetMatrixName(int index);
const char* GetVectorName(int index);
const char* GetTexEnvName(int index);
