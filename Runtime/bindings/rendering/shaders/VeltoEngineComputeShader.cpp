// The internal calls of VeltoEngine.ComputeShader and VeltoEngine.ComputeBuffer.
// The devices run no compute programs, so a dispatch reports that; the CPU
// state (constants, bindings, buffer sizes) is kept all the same.
//
// A ComputeBuffer's m_Ptr owns the engine ComputeBuffer. Its finalizer runs
// on the runtime's finalizer thread: the release is queued for the main
// thread, which owns the device and the engine's memory labels.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/rendering/shaders/ScriptComputeBuffer.h"
#include "Runtime/bindings/shaders/ShaderPropertyNameBinding.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/shaders/compute/ComputeBuffer.h"
#include "Runtime/shaders/compute/ComputeShader.h"
#include "Runtime/textures/base/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>

namespace
{
// Goes up when a buffer is made and down when it is really freed, so a buffer whose release is
// still queued counts as alive. Atomic with relaxed order: only the number matters, and no other
// data is published through it.
std::atomic<int> g_LiveBuffers{0};

// Takes a void pointer so that it can serve as the callback of the release queue. The memory label
// must be the one the buffer was allocated with in ComputeBuffer_InitBuffer.
void ReleaseBuffer(void* buffer)
{
    VELTO_DELETE(static_cast<ComputeBuffer*>(buffer), kMemGfxDevice);
    g_LiveBuffers.fetch_sub(1, std::memory_order_relaxed);
}

// The way in for calls that need a live buffer: a null managed object and one whose buffer was
// released both raise. The caller still has to test for null, since raising does not leave the
// native function.
ComputeBuffer* Buffer(MonoObject* self, ScriptingRaise& raise)
{
    ComputeBuffer* buffer = GetWrappedNative<ComputeBuffer>(self);
    if (buffer == nullptr)
        RaiseNullException(raise, "GetRef");
    return buffer;
}

// The name is converted before the receiver is checked, as in the setters below. Without a shader
// the result is -1, beside the exception.
int ComputeShader_FindKernel(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    const int nameID = ScriptingStringToShaderPropertyName(name);
    const ComputeShader* shader = ScriptingObjectToObjectOrThrow<ComputeShader>(self, raise);
    return shader != nullptr ? shader->FindKernel(nameID) : -1;
}

// The shared end of all constant setters. The bytes point at a parameter on the stack or into a
// managed array, so the pointer is good only until this call returns.
void SetValue(ScriptingRaise& raise, MonoObject* self, MonoString* name, int byteCount, const void* bytes)
{
    const int nameID = ScriptingStringToShaderPropertyName(name);
    if (ComputeShader* shader = ScriptingObjectToObjectOrThrow<ComputeShader>(self, raise))
        shader->SetValueParam(nameID, byteCount, bytes);
}

void ComputeShader_SetFloat(ScriptingRaise& raise, MonoObject* self, MonoString* name, float value)
{
    SetValue(raise, self, name, sizeof(value), &value);
}

void ComputeShader_SetInt(ScriptingRaise& raise, MonoObject* self, MonoString* name, int value)
{
    SetValue(raise, self, name, sizeof(value), &value);
}

void ComputeShader_INTERNAL_CALL_SetVector(ScriptingRaise& raise, MonoObject* self, MonoString* name,
                                           const Vector4f* value)
{
    // The vector is handed on by the caller's pointer, all components as one value.
    SetValue(raise, self, name, sizeof(Vector4f), value);
}

// Four bytes per element, from element 0; a null array sets nothing.
void SetArray(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoArray* values)
{
    // A null array counts as empty, so its length is never asked for.
    const std::uintptr_t count = values != nullptr ? GetScriptingArraySize(values) : 0;
    // Keeps the byte count within an int. The limit is 2147483647 / 4 = 536870911 elements, which
    // makes 2147483644 bytes; one element more would overflow the cast below.
    if (count > static_cast<std::uintptr_t>(std::numeric_limits<int>::max() / 4))
    {
        RaiseArgumentException(raise, "Too many values for a compute shader parameter");
        return;
    }
    // An empty array has no element 0 to take the address of, so it goes on as a null pointer with
    // zero bytes.
    const void* bytes = count != 0 ? GetScriptingArrayElementAddress(values, 0, 4) : nullptr;
    SetValue(raise, self, name, static_cast<int>(count * 4), bytes);
}

// Floats and ints share one path because both have four-byte elements and are passed on as raw
// bytes.
void ComputeShader_Internal_SetFloats(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoArray* values)
{
    SetArray(raise, self, name, values);
}

void ComputeShader_Internal_SetInts(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoArray* values)
{
    SetArray(raise, self, name, values);
}

// The shader is checked before the texture, so with both missing the exception is about the
// shader. A null texture raises and leaves the old binding: this call cannot be used to unbind.
void ComputeShader_SetTexture(ScriptingRaise& raise, MonoObject* self, int kernelIndex, MonoString* name,
                              MonoObject* texture)
{
    const int nameID = ScriptingStringToShaderPropertyName(name);
    ComputeShader* shader = ScriptingObjectToObjectOrThrow<ComputeShader>(self, raise);
    if (shader == nullptr)
        return;
    Texture* bound = ScriptingObjectToObjectOrThrow<Texture>(texture, raise);
    if (bound == nullptr)
        return;
    shader->SetTexture(kernelIndex, nameID, bound->GetTextureID().m_ID);
}

// Follows the texture call, except that the buffer is no engine object with a wrapper to resolve:
// it is reached through the managed object's own pointer, and a released one raises.
void ComputeShader_SetBuffer(ScriptingRaise& raise, MonoObject* self, int kernelIndex, MonoString* name,
                             MonoObject* buffer)
{
    const int nameID = ScriptingStringToShaderPropertyName(name);
    ComputeShader* shader = ScriptingObjectToObjectOrThrow<ComputeShader>(self, raise);
    if (shader == nullptr)
        return;
    const ComputeBuffer* bound = Buffer(buffer, raise);
    if (bound == nullptr)
        return;
    // Only the handle is passed on, not the buffer, so the binding does not keep the buffer alive.
    shader->SetBuffer(kernelIndex, nameID, bound->GetHandle());
}

void ComputeShader_Dispatch(ScriptingRaise& raise, MonoObject* self, int kernelIndex, int x, int y, int z)
{
    if (ComputeShader* shader = ScriptingObjectToObjectOrThrow<ComputeShader>(self, raise))
        shader->Dispatch(kernelIndex, x, y, z);
}

// Runs all checks before touching the slot, so a refused call leaves the buffer the object already
// had.
void ComputeBuffer_InitBuffer(ScriptingRaise& raise, MonoObject* self, int count, int stride, int type)
{
    if (!CheckNonNullScriptingArgument(self, raise))
        return;
    // Sizes a script gives: a buffer of no elements, or of elements of no
    // bytes, is refused, and so is one whose byte size passes 2^31 - 1
    // (computed in 64 bits, where count x stride cannot wrap).
    if (count <= 0 || stride <= 0)
    {
        RaiseArgumentException(raise, "ComputeBuffer count and stride must be greater than 0 (count %d, stride %d)",
                               count, stride);
        return;
    }
    // Example: 65536 elements of 32768 bytes make 2147483648, one more than an int holds, and are
    // refused; with 32767 bytes each the total is 2147418112 and passes.
    if (static_cast<int64_t>(count) * stride > std::numeric_limits<int>::max())
    {
        RaiseArgumentException(raise, "ComputeBuffer of %d elements of %d bytes is too large", count, stride);
        return;
    }
    // A reference to the pointer inside the managed object, so the assignment below is what gives
    // the object its buffer.
    ComputeBuffer*& slot = WrappedNativeSlot<ComputeBuffer>(self);
    // A second call would otherwise lose the first buffer.
    if (slot != nullptr)
        ReleaseBuffer(slot);
    // The label has to match the one in ReleaseBuffer. The type comes from the script as an int
    // and is passed on without a check.
    slot = VELTO_NEW(ComputeBuffer, kMemGfxDevice)(count, stride, static_cast<uint32_t>(type));
    g_LiveBuffers.fetch_add(1, std::memory_order_relaxed);
}

void ComputeBuffer_DestroyBuffer(ScriptingRaise&, MonoObject* self)
{
    // Also the finalizer's call: the release itself waits for the main thread.
    if (self == nullptr)
        return;
    ComputeBuffer*& slot = WrappedNativeSlot<ComputeBuffer>(self);
    ComputeBuffer* buffer = slot;
    // Cleared before the release is queued, so the object no longer leads to a buffer about to be
    // freed. A finalizer that follows an explicit release finds null here and queues nothing,
    // which prevents a second free.
    slot = nullptr;
    if (buffer != nullptr)
        QueueReleaseOnMainThread(&ReleaseBuffer, buffer);
}

// The 0 comes with an exception already raised, as it does for the stride.
int ComputeBuffer_get_count(ScriptingRaise& raise, MonoObject* self)
{
    const ComputeBuffer* buffer = Buffer(self, raise);
    return buffer != nullptr ? buffer->GetCount() : 0;
}

int ComputeBuffer_get_stride(ScriptingRaise& raise, MonoObject* self)
{
    const ComputeBuffer* buffer = Buffer(self, raise);
    return buffer != nullptr ? buffer->GetStride() : 0;
}

// The array's bytes as elemSize x length, in 64 bits and capped at what an
// int holds (the buffer takes at most count x stride of them anyway).
int ArrayBytes(MonoArray* data, int elementSize)
{
    // A null array or a size of zero or less counts as no bytes, and both data calls below then do
    // nothing.
    if (data == nullptr || elementSize <= 0)
        return 0;
    // Example: 600000000 elements of 4 bytes make 2400000000, which is capped to 2147483647; 1000
    // elements give 4000 unchanged.
    const int64_t bytes = static_cast<int64_t>(GetScriptingArraySize(data)) * elementSize;
    return static_cast<int>(std::min<int64_t>(bytes, std::numeric_limits<int>::max()));
}

// A missing buffer raises whatever the array is. The address of element 0 is taken only when there
// are bytes, so an empty array is never indexed.
void ComputeBuffer_InternalSetData(ScriptingRaise& raise, MonoObject* self, MonoArray* data, int elementSize)
{
    ComputeBuffer* buffer = Buffer(self, raise);
    const int bytes = ArrayBytes(data, elementSize);
    if (buffer != nullptr && bytes > 0)
        buffer->SetData(GetScriptingArrayElementAddress(data, 0, elementSize), bytes);
}

// The mirror of the call above: the engine writes straight into the managed array, and the byte
// count passed is what limits it to the array's own size.
void ComputeBuffer_InternalGetData(ScriptingRaise& raise, MonoObject* self, MonoArray* data, int elementSize)
{
    ComputeBuffer* buffer = Buffer(self, raise);
    const int bytes = ArrayBytes(data, elementSize);
    if (buffer != nullptr && bytes > 0)
        buffer->GetData(GetScriptingArrayElementAddress(data, 0, elementSize), bytes);
}

// Raises nothing itself: a null or released object on either side is passed to the engine as a
// null buffer.
void ComputeBuffer_CopyCount(ScriptingRaise&, MonoObject* source, MonoObject* destination, int destinationOffset)
{
    ComputeBuffer::CopyCount(GetWrappedNative<ComputeBuffer>(source), GetWrappedNative<ComputeBuffer>(destination),
                             destinationOffset);
}
} // namespace

// Does not raise, unlike Buffer above, so shaders and materials can ask about any managed object;
// callers have to treat 0 as no buffer.
int ScriptingComputeBufferHandle(MonoObject* buffer)
{
    const ComputeBuffer* native = GetWrappedNative<ComputeBuffer>(buffer);
    return native != nullptr ? native->GetHandle() : 0;
}

bool HasScriptingComputeBuffer(MonoObject* buffer)
{
    return GetWrappedNative<ComputeBuffer>(buffer) != nullptr;
}

// A snapshot: releases still waiting for the main thread are included, so the number falls only
// after the queue has run.
int GetLiveScriptComputeBufferCount()
{
    return g_LiveBuffers.load(std::memory_order_relaxed);
}

// Two plain macro parameters are enough here, since each function is a bare name without commas.
// The functions must have the exact parameters the managed declarations have, after the
// ScriptingRaise.
void RegisterComputeShaderInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_COMPUTE_ICALL(member, function) registrar("VeltoEngine.ComputeShader::" member, InternalCall<&function>())
    VELTO_COMPUTE_ICALL("FindKernel", ComputeShader_FindKernel);
    VELTO_COMPUTE_ICALL("SetFloat", ComputeShader_SetFloat);
    VELTO_COMPUTE_ICALL("SetInt", ComputeShader_SetInt);
    VELTO_COMPUTE_ICALL("INTERNAL_CALL_SetVector", ComputeShader_INTERNAL_CALL_SetVector);
    VELTO_COMPUTE_ICALL("Internal_SetFloats", ComputeShader_Internal_SetFloats);
    VELTO_COMPUTE_ICALL("Internal_SetInts", ComputeShader_Internal_SetInts);
    VELTO_COMPUTE_ICALL("SetTexture", ComputeShader_SetTexture);
    VELTO_COMPUTE_ICALL("SetBuffer", ComputeShader_SetBuffer);
    VELTO_COMPUTE_ICALL("Dispatch", ComputeShader_Dispatch);
#undef VELTO_COMPUTE_ICALL
}

// InitBuffer and DestroyBuffer are the pair that fills and empties the managed object's pointer;
// the other calls only read it.
void RegisterComputeBufferInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_BUFFER_ICALL(member, function) registrar("VeltoEngine.ComputeBuffer::" member, InternalCall<&function>())
    VELTO_BUFFER_ICALL("InitBuffer", ComputeBuffer_InitBuffer);
    VELTO_BUFFER_ICALL("DestroyBuffer", ComputeBuffer_DestroyBuffer);
    VELTO_BUFFER_ICALL("get_count", ComputeBuffer_get_count);
    VELTO_BUFFER_ICALL("get_stride", ComputeBuffer_get_stride);
    VELTO_BUFFER_ICALL("InternalSetData", ComputeBuffer_InternalSetData);
    VELTO_BUFFER_ICALL("InternalGetData", ComputeBuffer_InternalGetData);
    VELTO_BUFFER_ICALL("CopyCount", ComputeBuffer_CopyCount);
#undef VELTO_BUFFER_ICALL
}
