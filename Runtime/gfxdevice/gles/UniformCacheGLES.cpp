/*
 * Filters uniform uploads by comparing each value's bytes with those last sent to the same
 * location. Vectors and matrices have separate slot arrays, both indexed by location and both
 * sized by Create. A location at or beyond m_Count bypasses the comparison, so an object without
 * slots still sends everything. The glUniform calls act on the program in use, so the cache's own
 * program must be current when a value is set.
 */
#include "Runtime/gfxdevice/gles/UniformCacheGLES.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstring>

namespace
{
constexpr size_t kSlotBytes = 16;

void Send(bool integer, int location, const void* value, int components)
{
    const GLint* ints = static_cast<const GLint*>(value);
    const GLfloat* floats = static_cast<const GLfloat*>(value);
    switch (components)
    {
    case 1: integer ? glUniform1iv(location, 1, ints) : glUniform1fv(location, 1, floats); break;
    case 2: integer ? glUniform2iv(location, 1, ints) : glUniform2fv(location, 1, floats); break;
    case 3: integer ? glUniform3iv(location, 1, ints) : glUniform3fv(location, 1, floats); break;
    default: integer ? glUniform4iv(location, 1, ints) : glUniform4fv(location, 1, floats); break;
    }
}
} // namespace

UniformCacheGLES::~UniformCacheGLES()
{
    Destroy();
}

// Old slots go first, so calling this again starts with nothing remembered. If either allocation
// fails both are released and m_Count stays 0, which turns caching off but not the uploads.
void UniformCacheGLES::Create(int slotCount)
{
    Destroy();
    if (slotCount <= 0)
        return;
    const size_t bytes = kSlotBytes * static_cast<size_t>(slotCount);
    m_Slots = static_cast<uint32_t*>(VELTO_MALLOC_ALIGNED(kMemGfxDevice, bytes, 16));
    m_MatrixSlots = static_cast<float*>(VELTO_MALLOC_ALIGNED(kMemGfxDevice, bytes * 4, 16));
    if (m_Slots == nullptr || m_MatrixSlots == nullptr)
    {
        Destroy();
        return;
    }
    std::memset(m_Slots, 0xFF, bytes);
    std::memset(m_MatrixSlots, 0xFF, bytes * 4);
    m_Count = slotCount;
}

void UniformCacheGLES::Destroy()
{
    VELTO_FREE(kMemGfxDevice, m_Slots);
    VELTO_FREE(kMemGfxDevice, m_MatrixSlots);
    m_Slots = nullptr;
    m_MatrixSlots = nullptr;
    m_Count = 0;
}

void UniformCacheGLES::Set(bool integer, int location, const void* value, int components)
{
    if (location < 0)
        return;
    if (components < 1 || components > 4)
        components = 4;
    const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(components);
    if (location < m_Count)
    {
        // Four words a location: location 3 starts at word 12. Only the components being set are
        // compared and stored, and the test is on bits, so 0.0 and -0.0 count as different.
        uint32_t* slot = m_Slots + static_cast<size_t>(location) * 4;
        if (std::memcmp(slot, value, bytes) == 0)
            return;
        std::memcpy(slot, value, bytes);
    }
    Send(integer, location, value, components);
}

void UniformCacheGLES::SetMatrix(int location, int rows, const float* values)
{
    if (location < 0)
        return;
    // A 3x3 matrix uses the first 36 of its slot's 64 bytes; the stride stays 16 floats for either
    // size.
    const size_t bytes = sizeof(float) * (rows == 3 ? 9 : 16);
    if (location < m_Count)
    {
        float* slot = m_MatrixSlots + static_cast<size_t>(location) * 16;
        if (std::memcmp(slot, values, bytes) == 0)
            return;
        std::memcpy(slot, values, bytes);
    }
    if (rows == 3)
        glUniformMatrix3fv(location, 1, GL_FALSE, values);
    else
        glUniformMatrix4fv(location, 1, GL_FALSE, values);
}
