/*
 * Returns an empty reason unconditionally, without consulting a device or context.
 */
#include "Runtime/gfxdevice/GPUSupport.h"

std::string CheckGPUSupported()
{
    return std::string();
}
