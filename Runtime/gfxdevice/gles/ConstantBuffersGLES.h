#pragma once
// The uniform buffers behind programs' constant buffers (OpenGL ES 3 device):
// one GL buffer per distinct (name, size), a CPU copy of its data that
// values are written into, and a commit before each draw that uploads what
// changed and binds each buffer to its binding point. Main thread.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ConstantBuffersGLES
{
public:
    enum
    {
        kMaxBindings = 16,
    };

    ConstantBuffersGLES() = default;
    ~ConstantBuffersGLES();
    ConstantBuffersGLES(const ConstantBuffersGLES&) = delete;
    ConstantBuffersGLES& operator=(const ConstantBuffersGLES&) = delete;

    /// Frees every buffer and forgets the bindings.
    void Clear();
    /// The same after the context was lost: the GL names are dropped, not deleted.
    void ForgetAll();
    /// The key (name ID in the low 16 bits, size in the high 16) of the buffer
    /// for the pair, made when new.
    int Register(int nameID, int size);
    /// The index of the buffer for the pair, or -1; a binding point that is
    /// not negative is stored for it.
    int FindAndSetBinding(int nameID, int bindingPoint, int size);
    /// No buffer has a binding point.
    void ResetBindings();
    /// Copies the bytes into the buffer's CPU copy; only bytes that differ
    /// make it dirty.
    void SetData(int index, int offset, const void* source, int length);
    /// Uploads the dirty buffers and binds each to its point when not bound there yet.
    void Commit();

    int GetBufferCount() const { return static_cast<int>(m_Buffers.size()); }
    bool IsDirty(int index) const { return m_Buffers[static_cast<size_t>(index)].dirty != 0; }
    GLuint GetGLBuffer(int index) const { return m_Buffers[static_cast<size_t>(index)].buffer; }
    /// Uploads made by Commit so far.
    int GetUploadCount() const { return m_Uploads; }

private:
    struct Buffer
    {
        uint8_t* data = nullptr;
        GLuint buffer = 0;
        int16_t bindingPoint = -1;
        uint8_t dirty = 0;
    };

    static int SizeOfKey(int key) { return static_cast<int>(static_cast<uint32_t>(key) >> 16); }

    std::vector<int> m_Keys;
    std::vector<Buffer> m_Buffers;
    GLuint m_Bound[kMaxBindings] = {};
    int m_Uploads = 0;
};
