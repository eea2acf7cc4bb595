#pragma once
// What the OpenGL ES devices keep per texture unit: the texture bound, its
// transform and coordinate generation, and what the generation reads.

#include "Runtime/core/math/Matrix4x4f.h"

struct TextureUnitStateGLES
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    float color[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float bias = 1000000.0f;
    int textureName = -1;
    int dimension = -1;
    int samplerUnit = -1;
    int projected = 0;
    int texGen = -1;
    /// The generation reads positions or normals (dynamic batching is refused then).
    bool texGenUsesPosition = false;
    bool texGenUsesNormal = false;
    int identityMatrix = 1;
};

/// Back to "nothing known": the next state set for the unit always goes
/// through. When its texture is deleted or the state invalidated.
void ResetTextureUnitState(TextureUnitStateGLES& unit);

/// Stores the generation mode and what it reads: object space reads
/// positions only; eye space reads positions; sphere maps and the cube modes
/// read normals.
void TexGenUsage(TextureUnitStateGLES& unit, int texGen);
