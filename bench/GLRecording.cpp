/*
 * Turns an op into its GL function name, using a table expanded from the same list as the Function
 * enum.
 */
#include "bench/GLRecording.h"

namespace GLRecording
{
const char* FunctionName(uint16_t op)
{
    static const char* const kNames[] = {
#define VELTO_GL(name, ret, params, args) #name,
#define VELTO_GL_EXT(name, ret, params, args) #name,
#include "bench/GLRecordedFunctions.h"
#undef VELTO_GL_EXT
#undef VELTO_GL
    };
    return op < static_cast<uint16_t>(Function::Count) ? kNames[op] : nullptr;
}
} // namespace GLRecording
