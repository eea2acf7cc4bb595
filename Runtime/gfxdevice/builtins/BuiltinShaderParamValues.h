#pragma once
// The values of every built-in shader parameter, shared by all programs: the
// device writes them as matrices, lights, fog and material change, and the
// shader-binding code reads them for property IDs tagged as built-in. Fixed
// arrays indexed by the built-in index, so no lookup by name is needed.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/gfxdevice/TexEnvData.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"

class BuiltinShaderParamValues
{
public:
    /// Everything zero but the x of the eight light positions (1); empty
    /// texture environments; a zero instance vector.
    BuiltinShaderParamValues();

    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    const TexEnvData& GetTexEnvParam(int index) const { return m_TexEnvs[index]; }
    const Vector4f& GetInstanceVectorParam() const { return m_InstanceVector; }

    Vector4f& GetWritableVectorParam(int index) { return m_Vectors[index]; }
    Matrix4x4f& GetWritableMatrixParam(int index) { return m_Matrices[index]; }
    TexEnvData& GetWritableTexEnvParam(int index) { return m_TexEnvs[index]; }

    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }
    void SetInstanceVectorParam(const Vector4f& value) { m_InstanceVector = value; }

private:
    Vector4f m_Vectors[kBuiltinVectorCount];
    Matrix4x4f m_Matrices[kBuiltinMatrixCount];
    TexEnvData m_TexEnvs[kBuiltinTexEnvCount];
    Vector4f m_InstanceVector;
};
