/*
 * Sets the values that hold until the device writes its own.
 */
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamValues.h"

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    for (Vector4f& vector : m_Vectors)
        vector = Vector4f::zero;
    // Must follow the zeroing loop: vectors 8 to 15 end as (1, 0, 0, 0).
    for (int i = 0; i < 8; ++i)
        m_Vectors[kBuiltinLightPosition0 + i].x = 1.0f;
    for (Matrix4x4f& matrix : m_Matrices)
        matrix.SetZero();
    m_InstanceVector = Vector4f::zero;
}
