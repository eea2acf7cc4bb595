#pragma once
// The GL program last made current, so redundant glUseProgram calls are
// skipped. One per context; forgotten when something else may have changed it.

#include <cstdint>

class GLProgramState
{
public:
    /// glUseProgram when program differs; with the rebind quirk, the same
    /// program is made current again through 0.
    void SetCurrentProgram(uint32_t program);
    uint32_t GetCurrentProgram() const { return m_Program; }
    /// The next SetCurrentProgram sends whatever it gets.
    void Invalidate() { m_Program = kUnknown; }

private:
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    uint32_t m_Program = kUnknown;
};

/// The state of the context the device draws with.
GLProgramState& GetGLProgramState();
