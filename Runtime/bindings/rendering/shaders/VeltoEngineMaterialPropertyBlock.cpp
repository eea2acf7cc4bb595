// The internal calls of VeltoEngine.MaterialPropertyBlock. Every call but
// the creation and the release raises "GetRef" when the managed object has
// no block.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/rendering/shaders/ScriptPropertyBlock.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/textures/base/Texture.h"
#include "Runtime/textures/base/TextureIdMap.h"

#include <algorithm>

namespace
{
// Counts blocks in memory, not managed objects. It goes up in InitBlock and down where the last
// reference is released.
std::atomic<int> g_LiveBlocks{0};

// Adapter for the release queue, which takes a plain function and a void pointer. The cast is
// valid because DestroyBlock queues nothing but a ScriptPropertyBlock with it.
void ReleaseQueued(void* block)
{
    ReleaseScriptPropertyBlock(static_cast<ScriptPropertyBlock*>(block));
}

// Gives the calls below the inner property block and keeps the reference-counted holder out of
// their sight. The pointer is borrowed: it takes no reference and must not be kept past the call.
MaterialPropertyBlock* Block(MonoObject* self, ScriptingRaise& raise)
{
    ScriptPropertyBlock* block = GetScriptPropertyBlock(self);
    if (block == nullptr)
    {
        RaiseNullException(raise, "GetRef");
        // Raising does not leave the function by itself, so null is returned for the caller to
        // test.
        return nullptr;
    }
    return &block->block;
}

// Gives the managed object its native block. The block must start with a reference count of one,
// the managed object's own, because DestroyBlock gives back exactly one.
void MaterialPropertyBlock_InitBlock(ScriptingRaise&, MonoObject* self)
{
    // A reference to the field in the managed object, so the assignment below stores the new
    // pointer right there.
    ScriptPropertyBlock*& slot = WrappedNativeSlot<ScriptPropertyBlock>(self);
    // A second call would otherwise lose the first block.
    if (slot != nullptr)
        ReleaseScriptPropertyBlock(slot);
    slot = VELTO_NEW(ScriptPropertyBlock, kMemDynamicArray)();
    g_LiveBlocks.fetch_add(1, std::memory_order_relaxed);
}

void MaterialPropertyBlock_DestroyBlock(ScriptingRaise&, MonoObject* self)
{
    // Runs on the finalizer thread: the release itself waits for the main thread.
    ScriptPropertyBlock*& slot = WrappedNativeSlot<ScriptPropertyBlock>(self);
    // The pointer is taken out and the field cleared before queueing, so a second call finds null
    // and cannot release the same reference twice.
    ScriptPropertyBlock* block = slot;
    slot = nullptr;
    if (block != nullptr)
        QueueReleaseOnMainThread(&ReleaseQueued, block);
}

void MaterialPropertyBlock_AddFloat(ScriptingRaise& raise, MonoObject* self, int nameID, float value)
{
    if (MaterialPropertyBlock* block = Block(self, raise))
        block->AddFloat(nameID, value);
}

// Hands over a bare float pointer, of which AddVector has to read four values.
void MaterialPropertyBlock_INTERNAL_CALL_AddVector(ScriptingRaise& raise, MonoObject* self, int nameID,
                                                   const Vector4f* value)
{
    if (MaterialPropertyBlock* block = Block(self, raise))
        block->AddVector(nameID, value->GetPtr());
}

void MaterialPropertyBlock_INTERNAL_CALL_AddColor(ScriptingRaise& raise, MonoObject* self, int nameID,
                                                  const ColorRGBAf* value)
{
    if (MaterialPropertyBlock* block = Block(self, raise))
        block->AddColor(nameID, *value);
}

void MaterialPropertyBlock_INTERNAL_CALL_AddMatrix(ScriptingRaise& raise, MonoObject* self, int nameID,
                                                   const Matrix4x4f* value)
{
    if (MaterialPropertyBlock* block = Block(self, raise))
        block->AddMatrix(nameID, value->GetPtr());
}

// Checks the texture before the block, so a null texture is logged and ends the call without
// raising, even if the block is missing too.
void MaterialPropertyBlock_AddTexture(ScriptingRaise& raise, MonoObject* self, int nameID, MonoObject* value)
{
    Texture* texture = ScriptingObjectToObject<Texture>(value);
    if (texture == nullptr)
    {
        ErrorString("Invalid argument for AddTexture()");
        return;
    }
    // The block is given the dimension and the ID, not the Texture itself, so this call does not
    // tie it to the object's lifetime.
    if (MaterialPropertyBlock* block = Block(self, raise))
        block->AddTexture(nameID, texture->GetDimension(), texture->GetTextureID());
}

// A property that the block does not hold reads as 0, which a script cannot tell from a stored 0.
float MaterialPropertyBlock_GetFloat(ScriptingRaise& raise, MonoObject* self, int nameID)
{
    const MaterialPropertyBlock* block = Block(self, raise);
    const float* value = block != nullptr ? block->GetFloat(nameID) : nullptr;
    return value != nullptr ? *value : 0.0f;
}

void MaterialPropertyBlock_GetVector(ScriptingRaise& raise, MonoObject* self, int nameID, Vector4f* out)
{
    *out = Vector4f(0, 0, 0, 0);
    const MaterialPropertyBlock* block = Block(self, raise);
    // Null covers both a missing block and a missing property; either way the zero vector written
    // above stays.
    if (const float* value = block != nullptr ? block->GetVector(nameID) : nullptr)
        *out = Vector4f(value[0], value[1], value[2], value[3]);
}

void MaterialPropertyBlock_GetMatrix(ScriptingRaise& raise, MonoObject* self, int nameID, Matrix4x4f* out)
{
    *out = Matrix4x4f::identity;
    const MaterialPropertyBlock* block = Block(self, raise);
    // As with vectors, nothing found leaves the default, here the identity.
    if (const float* value = block != nullptr ? block->GetMatrix(nameID) : nullptr)
        std::copy_n(value, 16, out->GetPtr());
}

// Goes back from the stored ID to the object through TextureIdMap. An invalid ID, as for a
// property without a texture, gives null without a lookup.
MonoObject* MaterialPropertyBlock_GetTexture(ScriptingRaise& raise, MonoObject* self, int nameID)
{
    const MaterialPropertyBlock* block = Block(self, raise);
    if (block == nullptr)
        return nullptr;
    const TextureID id = block->GetTexture(nameID);
    return id.IsValid() ? ObjectToScriptingObject(TextureIdMap::Find(id)) : nullptr;
}

// Empties the block but keeps it, so its references and the live count do not change.
void MaterialPropertyBlock_Clear(ScriptingRaise& raise, MonoObject* self)
{
    if (MaterialPropertyBlock* block = Block(self, raise))
        block->Clear();
}
} // namespace

// The plain lookup, which raises nothing; a caller must test for null itself, as Block does.
ScriptPropertyBlock* GetScriptPropertyBlock(MonoObject* managed)
{
    return GetWrappedNative<ScriptPropertyBlock>(managed);
}

// For code that keeps a block beyond the call. The block must still be alive when this runs, and
// each retain needs one matching release. Relaxed order is enough, since taking another reference
// publishes no data.
void RetainScriptPropertyBlock(ScriptPropertyBlock& block)
{
    block.references.fetch_add(1, std::memory_order_relaxed);
}

void ReleaseScriptPropertyBlock(ScriptPropertyBlock* block)
{
    // fetch_sub returns the count before the subtraction. With two holders the first release sees
    // 2 and returns, the second sees 1 and deletes. The acquire-release order makes the other
    // holders' last writes visible before the block is destroyed.
    if (block == nullptr || block->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // The memory label must be the one InitBlock allocated with.
    VELTO_DELETE(block, kMemDynamicArray);
    g_LiveBlocks.fetch_sub(1, std::memory_order_relaxed);
}

// A snapshot that may be out of date at once. It still includes blocks whose managed object is
// gone but whose release is queued or which someone else retains.
int GetLiveScriptPropertyBlockCount()
{
    return g_LiveBlocks.load(std::memory_order_relaxed);
}

void RegisterMaterialPropertyBlockInternalCalls(InternalCallRegistrar registrar)
{
// Forms the full name by joining literals, so "Clear" is registered as
// "VeltoEngine.MaterialPropertyBlock::Clear".
#define VELTO_BLOCK_ICALL(member, ...) registrar("VeltoEngine.MaterialPropertyBlock::" member, __VA_ARGS__)
    VELTO_BLOCK_ICALL("InitBlock", InternalCall<&MaterialPropertyBlock_InitBlock>());
    VELTO_BLOCK_ICALL("DestroyBlock", InternalCall<&MaterialPropertyBlock_DestroyBlock>());
    VELTO_BLOCK_ICALL("AddFloat", InternalCall<&MaterialPropertyBlock_AddFloat>());
    VELTO_BLOCK_ICALL("INTERNAL_CALL_AddVector", InternalCall<&MaterialPropertyBlock_INTERNAL_CALL_AddVector>());
    VELTO_BLOCK_ICALL("INTERNAL_CALL_AddColor", InternalCall<&MaterialPropertyBlock_INTERNAL_CALL_AddColor>());
    VELTO_BLOCK_ICALL("INTERNAL_CALL_AddMatrix", InternalCall<&MaterialPropertyBlock_INTERNAL_CALL_AddMatrix>());
    VELTO_BLOCK_ICALL("AddTexture", InternalCall<&MaterialPropertyBlock_AddTexture>());
    VELTO_BLOCK_ICALL("GetFloat", InternalCall<&MaterialPropertyBlock_GetFloat>());
    VELTO_BLOCK_ICALL("GetVector", InternalCall<&MaterialPropertyBlock_GetVector>());
    VELTO_BLOCK_ICALL("GetMatrix", InternalCall<&MaterialPropertyBlock_GetMatrix>());
    VELTO_BLOCK_ICALL("GetTexture", InternalCall<&MaterialPropertyBlock_GetTexture>());
    VELTO_BLOCK_ICALL("Clear", InternalCall<&MaterialPropertyBlock_Clear>());
#undef VELTO_BLOCK_ICALL
}
