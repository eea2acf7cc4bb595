#pragma once
// The last value sent to each uniform location of one program: a redundant
// upload is skipped. Every slot starts as 0xFF bytes, so the first upload of
// any value goes through. The values live in the program object, which no
// present or GL code beside the devices changes, so a cache is only started
// again when its program is made anew.

#include <cstdint>

class UniformCacheGLES
{
public:
    UniformCacheGLES() = default;
    ~UniformCacheGLES();
    UniformCacheGLES(const UniformCacheGLES&) = delete;
    UniformCacheGLES& operator=(const UniformCacheGLES&) = delete;

    /// slotCount slots (one more than the largest location used).
    void Create(int slotCount);
    void Destroy();
    int GetSlotCount() const { return m_Count; }

    /// Compare with the slot, skip when equal, else store and send with a
    /// count of 1 (integer: the words are sent as integers). A location
    /// outside the cache is sent without caching; -1 is ignored.
    void SetUniform1(bool integer, int location, const void* value) { Set(integer, location, value, 1); }
    void SetUniform2(bool integer, int location, const void* value) { Set(integer, location, value, 2); }
    void SetUniform3(bool integer, int location, const void* value) { Set(integer, location, value, 3); }
    void SetUniform4(bool integer, int location, const void* value) { Set(integer, location, value, 4); }
    /// By component count (1-4).
    void Set(bool integer, int location, const void* value, int components);
    /// A 3x3 (nine floats, column by column) or 4x4 matrix, the same way.
    void SetMatrix(int location, int rows, const float* values);

private:
    uint32_t* m_Slots = nullptr;
    /// Sixteen floats a location, for matrices.
    float* m_MatrixSlots = nullptr;
    int m_Count = 0;
};
