/*
 * Passes a script's cursor choice to the engine's cursor state, after turning the managed texture
 * into an engine object and filling in a missing hotspot.
 */
#include "Runtime/bindings/player/VeltoEngineCursor.h"

#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/objects/model/CursorState.h"

namespace
{
void Cursor_INTERNAL_CALL_SetCursor(MonoObject* texture, const Vector2f* hotspot, int mode)
{
    // A texture that is gone counts as none: the default cursor comes back.
    const Object* resolved = ScriptingObjectToObjectOfClass(texture, ClassID_Texture2D);
    // A null hotspot means the point (0, 0). The value is copied, so the script's memory is not
    // needed after the call.
    const Vector2f spot = hotspot != nullptr ? *hotspot : Vector2f(0.0f, 0.0f);
    CursorState::SetCursor(resolved, spot.x, spot.y, mode);
}
} // namespace

void RegisterCursorInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Cursor::INTERNAL_CALL_SetCursor", ToInternalCallFunction(&Cursor_INTERNAL_CALL_SetCursor));
}
