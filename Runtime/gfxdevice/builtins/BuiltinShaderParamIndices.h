#pragma once
// Where one program keeps the per-draw built-in matrices and the instance
// vector: their uniform locations (or byte offsets inside a constant buffer),
// filled while the program's uniforms are read. The device uploads those
// values itself before each draw.

#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"

#include <cstdint>

struct BuiltinShaderParamIndices
{
    struct MatrixParamData
    {
        /// Uniform location, or byte offset in the constant buffer; -1 = not used.
        int32_t gpuIndex = -1;
        int16_t rows = 0;
        int16_t cols = 0;
        /// The constant buffer's name ID, -1 for a plain uniform.
        int32_t cbID = -1;
    };
    struct VectorParamData
    {
        int32_t gpuIndex = -1;
        int16_t dim = 0;
        int32_t cbID = -1;
    };

    MatrixParamData mat[kBuiltinInstanceMatrixCount];
    VectorParamData vec;

    /// Fills the entry when the name is an instance matrix; false otherwise.
    bool SetMatrix(const char* name, int gpuIndex, int rows, int cols, int cbID);
    /// Fills the instance-vector entry when the name is velto_Scale; false otherwise.
    bool SetVector(const char* name, int gpuIndex, int dim, int cbID);
};
