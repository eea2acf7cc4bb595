/*
 * Works out how much memory a GLES call reads or writes through a pointer argument, so that a
 * recorder can store it. RuleForInput and RuleForOutput pick a rule by function and take counts,
 * formats and sizes from the call's other raw arguments. Pixel and index pointers also depend on
 * the context's bindings and pixel store settings, queried through getInteger, so the rules must
 * be asked for while that state is what the call itself sees. Texture uploads and glReadPixels
 * share ImageBytes for their sizes.
 */
#include "bench/GLArgumentSizes.h"

#include <cstring>

namespace GLRecording
{
namespace
{
using F = Function;

GLint Integer(GetIntegerFunction getInteger, GLenum name)
{
    // Starts at zero because a GL query that fails leaves the value untouched; a name the context
    // does not know then reads as unbound or unset.
    GLint value = 0;
    getInteger(name, &value);
    return value;
}

// For pointer-sized arguments such as glBufferData's size, which Words would cut to 32 bits.
int64_t Signed(uint64_t raw)
{
    return static_cast<int64_t>(raw);
}

/// A count argument (GLsizei) as the bytes of that many 32-bit values; negative counts read nothing.
size_t Words(uint64_t raw, size_t perItem = 1)
{
    // Only the low 32 bits are the GLsizei. Dividing the result by 4 turns Words into a plain
    // clamp, as several callers do: 10 gives 40 / 4 = 10, and -1 gives 0.
    const int32_t count = FromRaw<int32_t>(raw);
    return count > 0 ? static_cast<size_t>(count) * perItem * 4 : 0;
}

InputRule Bytes(size_t bytes)
{
    return {kBytes, bytes, nullptr};
}

// Keeps the pointer to the reason, not a copy, so it must outlive the rule; the callers here pass
// string literals.
InputRule Fault(const char* why)
{
    return {kNull, 0, why};
}

// Counts the closing NUL too: "uv" takes 3 bytes. The pointer is read at once, so callers rule out
// null first.
InputRule Text(const uint64_t pointer)
{
    return Bytes(std::strlen(FromRaw<const char*>(pointer)) + 1);
}

size_t IndexBytes(GLenum type)
{
    switch (type)
    {
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_UNSIGNED_SHORT:
        return 2;
    // GL_UNSIGNED_INT lands here.
    default:
        return 4;
    }
}

/// Components per pixel of a format; 0 when unknown.
size_t Components(GLenum format)
{
    switch (format)
    {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_RED:
    case GL_RED_INTEGER:
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_STENCIL:
        return 1;
    case GL_LUMINANCE_ALPHA:
    case GL_RG:
    case GL_RG_INTEGER:
        return 2;
    case GL_RGB:
    case GL_RGB_INTEGER:
        return 3;
    case GL_RGBA:
    case GL_RGBA_INTEGER:
    case GL_BGRA_EXT:
        return 4;
    default:
        return 0;
    }
}

/// Bytes per pixel of a format and type; 0 when unknown.
size_t PixelBytes(GLenum format, GLenum type)
{
    // Packed types hold a whole pixel in one value, so their size does not depend on the format.
    // The plain types are per component, and an unknown format's 0 survives the multiplication as
    // "unknown".
    switch (type)
    {
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1:
        return 2;
    case GL_UNSIGNED_INT_2_10_10_10_REV:
    case GL_UNSIGNED_INT_10F_11F_11F_REV:
    case GL_UNSIGNED_INT_5_9_9_9_REV:
    case GL_UNSIGNED_INT_24_8:
        return 4;
    case GL_FLOAT_32_UNSIGNED_INT_24_8_REV:
        return 8;
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        return Components(format);
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT:
    // The OES extension's half float has a different enum value from the core one, so both are
    // needed.
    case GL_HALF_FLOAT_OES:
        return Components(format) * 2;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT:
        return Components(format) * 4;
    default:
        return 0;
    }
}

PixelStore ReadPixelStore(GetIntegerFunction getInteger, bool unpack)
{
    PixelStore store;
    store.alignment = Integer(getInteger, unpack ? GL_UNPACK_ALIGNMENT : GL_PACK_ALIGNMENT);
    store.rowLength = Integer(getInteger, unpack ? GL_UNPACK_ROW_LENGTH : GL_PACK_ROW_LENGTH);
    store.skipPixels = Integer(getInteger, unpack ? GL_UNPACK_SKIP_PIXELS : GL_PACK_SKIP_PIXELS);
    store.skipRows = Integer(getInteger, unpack ? GL_UNPACK_SKIP_ROWS : GL_PACK_SKIP_ROWS);
    // GLES has no image height or skipped images for packing; those fields keep their defaults
    // when pixels are read back.
    if (unpack)
    {
        store.imageHeight = Integer(getInteger, GL_UNPACK_IMAGE_HEIGHT);
        store.skipImages = Integer(getInteger, GL_UNPACK_SKIP_IMAGES);
    }
    return store;
}

/// A texture upload's pixels: an offset while a buffer is bound for unpacking.
InputRule Image(GetIntegerFunction getInteger, uint64_t pointer, uint64_t format, uint64_t type, uint64_t width,
                uint64_t height, uint64_t depth)
{
    // Must precede the null test: with a buffer bound, a pointer of 0 is a valid offset to its
    // first byte.
    if (Integer(getInteger, GL_PIXEL_UNPACK_BUFFER_BINDING) != 0)
        return {kOffset, 0, nullptr};
    // A null upload is legal: glTexImage2D then allocates storage without reading any pixels.
    if (pointer == 0)
        return {};
    bool known = false;
    const size_t bytes = ImageBytes(FromRaw<GLenum>(format), FromRaw<GLenum>(type), FromRaw<GLsizei>(width),
                                    FromRaw<GLsizei>(height), FromRaw<GLsizei>(depth), ReadPixelStore(getInteger, true),
                                    known);
    return known ? Bytes(bytes) : Fault("a texture upload of a format and type the recorder does not size");
}

/// Compressed pixels: an offset while a buffer is bound for unpacking.
InputRule Compressed(GetIntegerFunction getInteger, uint64_t pointer, uint64_t imageSize)
{
    if (Integer(getInteger, GL_PIXEL_UNPACK_BUFFER_BINDING) != 0)
        return {kOffset, 0, nullptr};
    // The image size is already in bytes, so the division undoes Words' factor of 4 and keeps its
    // clamp of negative sizes to 0.
    return pointer == 0 ? InputRule{} : Bytes(Words(imageSize) / 4);
}

/// A vertex attribute's pointer passes as it is: an offset into a bound
/// array buffer, or a client-side array whose bytes the recorder writes
/// before each draw that reads them.
InputRule AttributePointer()
{
    return {kOffset, 0, nullptr};
}

InputRule Indices(GetIntegerFunction getInteger, uint64_t pointer, uint64_t count, uint64_t type)
{
    // As with pixels, the binding decides first, since offset 0 into a bound index buffer is the
    // usual case. Without one, six GL_UNSIGNED_SHORT indices are 12 bytes of client memory.
    if (Integer(getInteger, GL_ELEMENT_ARRAY_BUFFER_BINDING) != 0)
        return {kOffset, 0, nullptr};
    if (pointer == 0)
        return {};
    const int32_t indices = FromRaw<int32_t>(count);
    return Bytes(indices > 0 ? static_cast<size_t>(indices) * IndexBytes(FromRaw<GLenum>(type)) : 0);
}

/// A parameter array: four values for a border colour, one otherwise.
InputRule Parameters(uint64_t pname)
{
    return Bytes(FromRaw<GLenum>(pname) == 0x1004 /* GL_TEXTURE_BORDER_COLOR */ ? 16 : 4);
}

InputRule Marker(uint64_t length, uint64_t pointer)
{
    if (pointer == 0)
        return {};
    const int32_t bytes = FromRaw<int32_t>(length);
    // A length of zero or less means the marker is NUL-terminated, so it is measured instead.
    return bytes > 0 ? Bytes(static_cast<size_t>(bytes)) : Text(pointer);
}
} // namespace

// Gives the span from the pointer to the last byte GL touches, not the full padded image. Three by
// two GL_RGB bytes at alignment 4 have rows of 9 bytes and a stride of 12, which makes 12 + 9 = 21
// bytes, not 24.
size_t ImageBytes(GLenum format, GLenum type, GLsizei width, GLsizei height, GLsizei depth, const PixelStore& store,
                  bool& known)
{
    const size_t pixel = PixelBytes(format, type);
    // Tells an unknown format from an empty image: both return 0, but an empty one of a known
    // format is still known.
    known = pixel != 0;
    if (!known || width <= 0 || height <= 0 || depth <= 0)
        return 0;
    // Zero would divide by zero below, so an unset alignment counts as 1, meaning no padding.
    const size_t alignment = store.alignment > 0 ? static_cast<size_t>(store.alignment) : 1;
    // A row length set in the pixel store replaces the width for the stride only; the last row
    // still ends after width pixels.
    const size_t rowPixels = store.rowLength > 0 ? static_cast<size_t>(store.rowLength) : static_cast<size_t>(width);
    const size_t rowStride = (rowPixels * pixel + alignment - 1) / alignment * alignment;
    const size_t imageRows = store.imageHeight > 0 ? static_cast<size_t>(store.imageHeight) : static_cast<size_t>(height);
    const size_t imageStride = rowStride * imageRows;
    const size_t skipped = static_cast<size_t>(store.skipImages) * imageStride +
                           static_cast<size_t>(store.skipRows) * rowStride +
                           static_cast<size_t>(store.skipPixels) * pixel;
    // The last image and the last row are counted without their trailing padding, which the
    // caller's memory need not contain. Counting it could read past the end of the allocation.
    return skipped + static_cast<size_t>(depth - 1) * imageStride + static_cast<size_t>(height - 1) * rowStride +
           static_cast<size_t>(width) * pixel;
}

InputRule RuleForInput(Function function, int param, const uint64_t* raw, GetIntegerFunction getInteger)
{
    // raw holds the call's arguments in order and param is the pointer's place among them, so the
    // indices below follow each function's GL signature.
    const uint64_t pointer = raw[param];
    switch (function)
    {
    case F::glBindAttribLocation:
    case F::glGetAttribLocation:
    case F::glGetUniformLocation:
    case F::glGetUniformBlockIndex:
    case F::glGetFragDataLocation:
        return pointer == 0 ? InputRule{} : Text(pointer);
    case F::glBufferData:
        return pointer == 0 ? InputRule{} : Bytes(static_cast<size_t>(Signed(raw[1])));
    case F::glBufferSubData:
        return pointer == 0 ? InputRule{} : Bytes(static_cast<size_t>(Signed(raw[2])));
    case F::glClearBufferfv:
    case F::glClearBufferiv:
    case F::glClearBufferuiv:
        // A colour clear reads four 32-bit values; a depth or stencil clear reads one.
        return Bytes(FromRaw<GLenum>(raw[0]) == GL_COLOR ? 16 : 4);
    case F::glCompressedTexImage2D:
        return Compressed(getInteger, pointer, raw[6]);
    case F::glCompressedTexImage3D:
        return Compressed(getInteger, pointer, raw[7]);
    case F::glCompressedTexSubImage2D:
        return Compressed(getInteger, pointer, raw[7]);
    case F::glCompressedTexSubImage3D:
        return Compressed(getInteger, pointer, raw[9]);
    case F::glDeleteBuffers:
    case F::glDeleteFramebuffers:
    case F::glDeleteQueries:
    case F::glDeleteQueriesEXT:
    case F::glDeleteRenderbuffers:
    case F::glDeleteSamplers:
    case F::glDeleteTextures:
    case F::glDeleteTransformFeedbacks:
    case F::glDeleteVertexArrays:
    case F::glDrawBuffers:
    case F::glDrawBuffersEXT:
    case F::glDrawBuffersNV:
        // The first argument counts names or enums, each 4 bytes wide.
        return Bytes(Words(raw[0]));
    case F::glDrawElements:
    case F::glDrawElementsInstanced:
        return Indices(getInteger, pointer, raw[1], raw[2]);
    case F::glDrawRangeElements:
        return Indices(getInteger, pointer, raw[3], raw[4]);
    case F::glGetActiveUniformsiv:
        return Bytes(Words(raw[1]));
    case F::glInvalidateFramebuffer:
    case F::glInvalidateSubFramebuffer:
    case F::glDiscardFramebufferEXT:
        return Bytes(Words(raw[1]));
    case F::glProgramBinary:
    case F::glProgramBinaryOES:
        // The binary's length is in bytes, unlike the counts above.
        return Bytes(Words(raw[3]) / 4);
    case F::glSamplerParameterfv:
    case F::glSamplerParameteriv:
    case F::glTexParameterfv:
    case F::glTexParameteriv:
        return Parameters(raw[1]);
    case F::glShaderBinary:
        // Two pointers share this call: parameter 1 is the list of shader names, counted by the
        // first argument, and the other is the binary, whose length in bytes is the last argument.
        return param == 1 ? Bytes(Words(raw[0])) : Bytes(Words(raw[4]) / 4);
    case F::glShaderSource:
        // The strings travel whole and end in NUL: the lengths are not needed again.
        return {};
    case F::glUniform1fv:
    case F::glUniform1iv:
    case F::glUniform1uiv:
        // For the uniform calls the count is of array elements, multiplied by the components of
        // one: two 4x4 matrices take 2 * 16 * 4 = 128 bytes.
        return Bytes(Words(raw[1], 1));
    case F::glUniform2fv:
    case F::glUniform2iv:
    case F::glUniform2uiv:
        return Bytes(Words(raw[1], 2));
    case F::glUniform3fv:
    case F::glUniform3iv:
    case F::glUniform3uiv:
        return Bytes(Words(raw[1], 3));
    case F::glUniform4fv:
    case F::glUniform4iv:
    case F::glUniform4uiv:
    case F::glUniformMatrix2fv:
        return Bytes(Words(raw[1], 4));
    case F::glUniformMatrix2x3fv:
    case F::glUniformMatrix3x2fv:
        return Bytes(Words(raw[1], 6));
    case F::glUniformMatrix2x4fv:
    case F::glUniformMatrix4x2fv:
        return Bytes(Words(raw[1], 8));
    case F::glUniformMatrix3fv:
        return Bytes(Words(raw[1], 9));
    case F::glUniformMatrix3x4fv:
    case F::glUniformMatrix4x3fv:
        return Bytes(Words(raw[1], 12));
    case F::glUniformMatrix4fv:
        return Bytes(Words(raw[1], 16));
    case F::glVertexAttrib1fv:
        return Bytes(4);
    case F::glVertexAttrib2fv:
        return Bytes(8);
    case F::glVertexAttrib3fv:
        return Bytes(12);
    case F::glVertexAttrib4fv:
    case F::glVertexAttribI4iv:
    case F::glVertexAttribI4uiv:
        return Bytes(16);
    case F::glVertexAttribPointer:
    case F::glVertexAttribIPointer:
        return AttributePointer();
    case F::glDebugMessageControlKHR:
        return Bytes(Words(raw[3]));
    case F::glDebugMessageCallbackKHR:
        // The callback's user data is the program's own: the replay passes none.
        return {};
    case F::glInsertEventMarkerEXT:
    case F::glPushGroupMarkerEXT:
        return Marker(raw[0], pointer);
    case F::glTexImage2D:
        // The order is format, type, width, height, depth. The sub-image calls carry offsets
        // before their sizes, which moves the indices, and 2D images pass a depth of 1.
        return Image(getInteger, pointer, raw[6], raw[7], raw[3], raw[4], 1);
    case F::glTexSubImage2D:
        return Image(getInteger, pointer, raw[6], raw[7], raw[4], raw[5], 1);
    case F::glTexImage3D:
        return Image(getInteger, pointer, raw[7], raw[8], raw[3], raw[4], raw[5]);
    case F::glTexSubImage3D:
        return Image(getInteger, pointer, raw[8], raw[9], raw[5], raw[6], raw[7]);
    default:
        // A function not listed is reported with a reason rather than given a guessed size; a new
        // call with an input pointer needs its own case.
        return Fault("a pointer argument the recorder does not size");
    }
}

size_t StringCount(Function function, const uint64_t* raw)
{
    switch (function)
    {
    case F::glShaderSource:
    case F::glTransformFeedbackVaryings:
    case F::glGetUniformIndices:
        // A number of strings, not bytes; a negative count becomes 0.
        return Words(raw[1]) / 4;
    default:
        return 0;
    }
}

// For functions with several output pointers, only the parameter named in the case gets a size;
// the others, such as the written length, get 0.
OutputRule RuleForOutput(Function function, int param, const uint64_t* raw, GetIntegerFunction getInteger)
{
    // For buffer sizes already given in bytes, with negative ones clamped to 0.
    const auto bufferBytes = [](uint64_t size) { return static_cast<uint32_t>(Words(size) / 4); };
    switch (function)
    {
    case F::glGenBuffers:
    case F::glGenFramebuffers:
    case F::glGenQueries:
    case F::glGenQueriesEXT:
    case F::glGenRenderbuffers:
    case F::glGenSamplers:
    case F::glGenTextures:
    case F::glGenTransformFeedbacks:
    case F::glGenVertexArrays:
        return {static_cast<uint32_t>(Words(raw[0])), true};
    case F::glGetProgramBinary:
    case F::glGetProgramBinaryOES:
        return {param == 4 ? bufferBytes(raw[1]) : 0, false};
    case F::glGetShaderInfoLog:
    case F::glGetProgramInfoLog:
    case F::glGetShaderSource:
        return {param == 3 ? bufferBytes(raw[1]) : 0, false};
    case F::glGetActiveUniform:
    case F::glGetActiveAttrib:
    case F::glGetTransformFeedbackVarying:
        return {param == 6 ? bufferBytes(raw[2]) : 0, false};
    case F::glGetActiveUniformBlockName:
        return {param == 4 ? bufferBytes(raw[2]) : 0, false};
    case F::glGetActiveUniformsiv:
        return {static_cast<uint32_t>(Words(raw[1])), false};
    case F::glGetUniformIndices:
        return {static_cast<uint32_t>(Words(raw[1])), false};
    case F::glGetSynciv:
    case F::glGetInternalformativ:
        // These buffer sizes count 32-bit values, not bytes, so they are not divided. The two
        // functions differ in where that count stands among the arguments.
        return {param == 4 ? static_cast<uint32_t>(Words(function == F::glGetSynciv ? raw[2] : raw[3])) : 0, false};
    case F::glReadPixels:
    {
        // With a pack buffer bound the pixels go into that buffer and the pointer is an offset, so
        // no client memory is written.
        if (Integer(getInteger, GL_PIXEL_PACK_BUFFER_BINDING) != 0)
            return {kPassPointer, false};
        bool known = false;
        const size_t bytes = ImageBytes(FromRaw<GLenum>(raw[4]), FromRaw<GLenum>(raw[5]), FromRaw<GLsizei>(raw[2]),
                                        FromRaw<GLsizei>(raw[3]), 1, ReadPixelStore(getInteger, false), known);
        // A format and type that cannot be sized give 0 bytes and a false flag.
        return {static_cast<uint32_t>(bytes), known};
    }
    default:
        return {};
    }
}
} // namespace GLRecording
