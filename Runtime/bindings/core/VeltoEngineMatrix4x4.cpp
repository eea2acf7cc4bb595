/*
 * Runs the engine's matrix operations for managed Matrix4x4. Most results are built in a local and
 * then written through the result pointer, while Ortho and Perspective return the matrix by value.
 */
#include "Runtime/bindings/core/VeltoEngineMatrix4x4.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Quaternionf.h"

// The script's matrices are used in place through pointers, so the sizes must agree; element order
// is not checked here.
static_assert(sizeof(Matrix4x4f) == 16 * sizeof(float), "VeltoEngine.Matrix4x4 is sixteen packed floats");

namespace
{
void Matrix4x4_INTERNAL_CALL_Inverse(const Matrix4x4f* m, Matrix4x4f* value)
{
    // A singular matrix gives the zero matrix, as Invert reports it.
    Matrix4x4f inverse;
    // The success flag is dropped, so a script that must recognise a singular matrix needs Invert.
    // The local result also lets m and value point to the same matrix.
    InvertMatrix4x4ByElimination(*m, inverse);
    *value = inverse;
}

MonoBoolean Matrix4x4_INTERNAL_CALL_Invert(const Matrix4x4f* in, Matrix4x4f* out)
{
    Matrix4x4f inverse;
    // out is written in both cases; only the returned flag tells a real inverse from the result
    // for a singular matrix.
    const bool invertible = InvertMatrix4x4ByElimination(*in, inverse);
    *out = inverse;
    return invertible ? 1 : 0;
}

void Matrix4x4_INTERNAL_CALL_Transpose(const Matrix4x4f* m, Matrix4x4f* value)
{
    // Transpose is called on a copy, which leaves the caller's matrix unchanged.
    Matrix4x4f transposed = *m;
    *value = transposed.Transpose();
}

MonoBoolean Matrix4x4_get_isIdentity(const Matrix4x4f* self)
{
    return self->IsIdentity() ? 1 : 0;
}

void Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale,
                                 Matrix4x4f* value)
{
    Matrix4x4f m;
    *value = m.SetTRS(*position, *rotation, *scale);
}

Matrix4x4f Matrix4x4_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f m;
    m.SetOrtho(left, right, bottom, top, zNear, zFar);
    // Returned by value, so the managed declaration has to return the struct too and not take a
    // result pointer.
    return m;
}

Matrix4x4f Matrix4x4_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f m;
    // fov is handed on without any unit conversion, so the script must give it in the unit
    // SetPerspective takes.
    m.SetPerspective(fov, aspect, zNear, zFar);
    return m;
}
} // namespace

// The calls with the INTERNAL_CALL_ prefix write through a result pointer; the other three return
// their result directly.
void RegisterMatrix4x4InternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Matrix4x4::INTERNAL_CALL_Inverse", ToInternalCallFunction(&Matrix4x4_INTERNAL_CALL_Inverse));
    registrar("VeltoEngine.Matrix4x4::INTERNAL_CALL_Invert", ToInternalCallFunction(&Matrix4x4_INTERNAL_CALL_Invert));
    registrar("VeltoEngine.Matrix4x4::INTERNAL_CALL_Transpose",
              ToInternalCallFunction(&Matrix4x4_INTERNAL_CALL_Transpose));
    registrar("VeltoEngine.Matrix4x4::get_isIdentity", ToInternalCallFunction(&Matrix4x4_get_isIdentity));
    registrar("VeltoEngine.Matrix4x4::INTERNAL_CALL_TRS", ToInternalCallFunction(&Matrix4x4_INTERNAL_CALL_TRS));
    registrar("VeltoEngine.Matrix4x4::Ortho", ToInternalCallFunction(&Matrix4x4_Ortho));
    registrar("VeltoEngine.Matrix4x4::Perspective", ToInternalCallFunction(&Matrix4x4_Perspective));
}
