// VeltoEngine.Texture2D::INTERNAL_CALL_ReadPixels: the active render target
// (the screen or RenderTexture.active) read back into a readable texture,
// refused while the screen-read permission is withdrawn.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/streaming/ScreenReadPermission.h"
#include "Runtime/textures/texture2d/Texture2D.h"

namespace
{
// Runs two gates before any pixel moves: the texture must be readable by scripts, then reading the
// screen must be permitted. A failed gate raises an exception through raise and returns, so a
// refused call never reaches the texture's ReadPixels.
void Texture2D_INTERNAL_CALL_ReadPixels(ScriptingRaise& raise, MonoObject* self, const Rectf* source, int destX,
                                        int destY, MonoBoolean recalculateMipMaps)
{
    Texture2D* texture = ScriptingObjectToObjectOrThrow<Texture2D>(self, raise);
    if (texture == nullptr)
        return;
    if (!texture->IsReadable())
    {
        RaiseVeltoException(raise,
                            "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture->GetName());
        // Raising does not leave the function by itself, so the return is what keeps the refused
        // texture from being written.
        return;
    }
    // Tested after readability, so a call that fails on both counts reports the unreadable texture
    // and not the security refusal.
    if (!IsScreenReadPermitted())
    {
        RaiseSecurityException(raise, "Reading from the screen is not allowed when you have used a downloaded "
                                      "texture without proper crossdomain.xml authorization");
        return;
    }
    // The casts drop the fraction toward zero: a source with x 10.9 and width 63.5 reads 63 pixels
    // starting at 10.
    texture->ReadPixels(0, static_cast<int>(source->x), static_cast<int>(source->y),
                        static_cast<int>(source->width), static_cast<int>(source->height), destX, destY,
                        GetGfxDevice().IsInvertProjectionMatrix(), recalculateMipMaps != 0);
}
} // namespace

void RegisterTexture2DReadPixelsInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Texture2D::INTERNAL_CALL_ReadPixels", InternalCall<&Texture2D_INTERNAL_CALL_ReadPixels>());
}
