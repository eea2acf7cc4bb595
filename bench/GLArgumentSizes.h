#pragma once
// How much memory a GL call reads or writes through each pointer argument,
// from the call's other arguments and the bound state, so that the recorder
// copies what the call read and the replay gives it room to write.

#include "bench/GLRecording.h"

#include <cstddef>
#include <cstdint>

namespace GLRecording
{
/// The driver's glGetIntegerv, for the bindings and pixel-store state a size depends on.
using GetIntegerFunction = void(GL_APIENTRYP)(GLenum, GLint*);

struct InputRule
{
    InputTag tag = kNull;
    size_t bytes = 0;
    /// Set when the call's input cannot be recorded (a client-side vertex array, an unknown format).
    const char* fault = nullptr;
};

/// The input behind const pointer parameter `param` of a call with these raw arguments.
InputRule RuleForInput(Function function, int param, const uint64_t* raw, GetIntegerFunction getInteger);

/// The number of strings behind a string-array parameter.
size_t StringCount(Function function, const uint64_t* raw);

struct OutputRule
{
    /// Bytes the call may write; 0 when unknown (the replay's default room), kPassPointer for an offset.
    uint32_t capacity = 0;
    /// The recorder keeps what the call wrote, for the replay to compare.
    bool keep = false;
};

OutputRule RuleForOutput(Function function, int param, const uint64_t* raw, GetIntegerFunction getInteger);

struct PixelStore
{
    GLint alignment = 4;
    GLint rowLength = 0;
    GLint imageHeight = 0;
    GLint skipPixels = 0;
    GLint skipRows = 0;
    GLint skipImages = 0;
};

/// The bytes an image of these dimensions spans in client memory; 0 for an
/// empty image or an unknown format and type (known false then).
size_t ImageBytes(GLenum format, GLenum type, GLsizei width, GLsizei height, GLsizei depth, const PixelStore& store,
                  bool& known);
} // namespace GLRecording
