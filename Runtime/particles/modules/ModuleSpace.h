#pragma once
// The matrix that turns a module's vectors into the system's simulation
// space when the two differ (a module in world space on a system simulated
// in local space, or the other way round).

#include "Runtime/core/math/Matrix4x4f.h"

/// When exactly one flag is set: toSimulation = the matrix when flagA is set,
/// else its affine inverse; fromSimulation the other one; true. Otherwise both
/// are the identity and the result is false.
inline bool GetTransformationMatrices(bool flagA, bool flagB, const Matrix4x4f& matrix, Matrix4x4f& toSimulation,
                                      Matrix4x4f& fromSimulation)
{
    if (flagA == flagB)
    {
        toSimulation = fromSimulation = Matrix4x4f::identity;
        return false;
    }
    Matrix4x4f inverse;
    InvertAffineMatrix4x4(matrix, inverse);
    toSimulation = flagA ? matrix : inverse;
    fromSimulation = flagA ? inverse : matrix;
    return true;
}

inline bool GetTransformationMatrix(bool flagA, bool flagB, const Matrix4x4f& matrix, Matrix4x4f& toSimulation)
{
    Matrix4x4f unused;
    return GetTransformationMatrices(flagA, flagB, matrix, toSimulation, unused);
}
