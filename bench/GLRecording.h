#pragma once
// The stream in which the GL recorder writes a run's GL and EGL work and
// from which the replay reads it back. Shared by both, so that the two read
// every argument the same way.
//
// A stream opens with kMagic, then one event after another. Each event is
// a 16-bit op and the 8-bit index of the thread that made the call, then:
//   - a GL function (op < kFirstEGLEvent): one 64-bit raw value per
//     parameter; then per pointer parameter, in order, its input (a const
//     pointer: a tag, and for bytes the size and the bytes; for strings the
//     count and each string) or its output capacity (a non-const pointer:
//     32 bits, kPassPointer for a buffer offset); a mapped range's bytes for
//     the flush and unmap calls; the 64-bit result when the function returns
//     one; then per output parameter the size and bytes of what the call
//     wrote where the recorder keeps it (names made, pixels read), else 0.
//   - an EGL event: its own fields, below.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace GLRecording
{
constexpr char kMagic[8] = {'V', 'G', 'L', 'R', 'E', 'C', '0', '1'};

enum class Function : uint16_t
{
#define VELTO_GL(name, ret, params, args) name,
#define VELTO_GL_EXT(name, ret, params, args) name,
#include "bench/GLRecordedFunctions.h"
#undef VELTO_GL_EXT
#undef VELTO_GL
    Count
};

/// The function's name ("glDrawArrays"); null for an op out of range.
const char* FunctionName(uint16_t op);

enum EGLEvent : uint16_t
{
    kFirstEGLEvent = 0x8000,
    /// u32 share context index, u32 attribute count, i32 attributes, u32 index made (0: failed).
    kCreateContext = kFirstEGLEvent,
    /// u32 context index.
    kDestroyContext,
    /// u32 attribute count, i32 attributes, u32 index made (0: failed).
    kCreatePbufferSurface,
    /// u32 surface index.
    kDestroySurface,
    /// u32 draw surface, u32 read surface, u32 context (0: none).
    kMakeCurrent,
    /// u32 surface index.
    kSwapBuffers,
    /// u32 length, the reason: the recorder could not record a call faithfully.
    kRecordingFault,
    /// u32 attribute, i32 size, u32 type, u8 normalized, u8 integer, i32 stride, u32 byte count, the
    /// bytes: a client-side vertex array as the draw that follows reads it.
    kClientArray,
    /// Nothing: the run's process ended (a stream without it was cut short).
    kEnd,
};

/// How a const pointer argument's memory is carried.
enum InputTag : uint8_t
{
    kNull = 0,
    /// An offset into a bound buffer: the raw value is passed on as it is.
    kOffset = 1,
    /// u32 size, the bytes.
    kBytes = 2,
    /// u32 count, then per string u32 length and its bytes.
    kStrings = 3,
};

/// An output capacity meaning "an offset into a bound buffer".
constexpr uint32_t kPassPointer = 0xFFFFFFFFu;

enum class ParamKind
{
    Scalar,
    Sync,
    Callback,
    Strings,
    Input,
    Output,
};

template <class T>
constexpr ParamKind KindOf()
{
    if constexpr (std::is_same_v<T, GLsync>)
        return ParamKind::Sync;
    else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>)
        return ParamKind::Callback;
    else if constexpr (std::is_same_v<T, const GLchar* const*>)
        return ParamKind::Strings;
    else if constexpr (std::is_pointer_v<T> && std::is_const_v<std::remove_pointer_t<T>>)
        return ParamKind::Input;
    else if constexpr (std::is_pointer_v<T>)
        return ParamKind::Output;
    else
        return ParamKind::Scalar;
}

/// A value's bits as the stream keeps them.
template <class T>
uint64_t ToRaw(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value));
    else
    {
        static_assert(sizeof(T) <= sizeof(uint64_t));
        uint64_t raw = 0;
        std::memcpy(&raw, &value, sizeof(T));
        return raw;
    }
}

template <class T>
T FromRaw(uint64_t raw)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(static_cast<uintptr_t>(raw));
    else
    {
        T value;
        std::memcpy(&value, &raw, sizeof(T));
        return value;
    }
}

/// The calls that write into a mapped buffer range before they hand it back.
constexpr bool CarriesMappedBytes(Function function)
{
    return function == Function::glFlushMappedBufferRange || function == Function::glFlushMappedBufferRangeEXT ||
           function == Function::glUnmapBuffer || function == Function::glUnmapBufferOES;
}

constexpr bool MapsBuffer(Function function)
{
    return function == Function::glMapBufferRange || function == Function::glMapBufferRangeEXT ||
           function == Function::glMapBufferOES;
}
} // namespace GLRecording
