/*
 * Fills a program's per-draw slots by uniform name; a name outside the instance groups returns
 * false and changes nothing, and a repeated name overwrites its slot.
 */
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamIndices.h"

bool BuiltinShaderParamIndices::SetMatrix(const char* name, int gpuIndex, int rows, int cols, int cbID)
{
    int index = -1;
    if (!BuiltinShaderParamNames::FindInstanceMatrix(name, &index))
        return false;
    MatrixParamData& entry = mat[index];
    entry.gpuIndex = gpuIndex;
    entry.rows = static_cast<int16_t>(rows);
    entry.cols = static_cast<int16_t>(cols);
    entry.cbID = cbID;
    return true;
}

bool BuiltinShaderParamIndices::SetVector(const char* name, int gpuIndex, int dim, int cbID)
{
    // No index is asked for, since this group has a single name.
    if (!BuiltinShaderParamNames::FindInstanceVector(name, nullptr))
        return false;
    vec.gpuIndex = gpuIndex;
    vec.dim = static_cast<int16_t>(dim);
    vec.cbID = cbID;
    return true;
}
