// The internal calls of VeltoEngine.SkinnedCloth and VeltoEngine.ClothRenderer,
// the cloth classes that stand over renderer classes: the per-vertex
// coefficients copied as one block (a write of another count is refused),
// the world scales, the fading switch, the renderer's pause while unseen.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/physics/cloth/ClothRenderer.h"
#include "Runtime/physics/cloth/SkinnedCloth.h"

#include <cstring>
#include <vector>

using namespace componentbindings;

namespace
{
using S = SkinnedCloth;
using R = ClothRenderer;

// Hands scripts a fresh array filled from the cloth's list, so editing an element changes nothing
// until the array is assigned back through the setter.
MonoArray* SkinnedCloth_get_coefficients(ScriptingRaise& raise, MonoObject* self)
{
    const SkinnedCloth* cloth = ScriptingObjectToObjectOrThrow<SkinnedCloth>(self, raise);
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("ClothSkinningCoefficient", false) : nullptr;
    // Both lookups have to succeed before the list is touched: without a cloth there is nothing to
    // read, and without the class no element type for the array. Either way the script gets null.
    if (cloth == nullptr || klass == nullptr)
        return nullptr;
    const std::vector<ClothConstrainCoefficients>& coefficients = cloth->GetCoefficients();
    // The element size given is that of the native struct, so the managed struct must keep the
    // same layout. The setter's block copy rests on the same match.
    return CreateScriptingValueArray(klass, coefficients.data(), coefficients.size(), sizeof(ClothConstrainCoefficients));
}

void SkinnedCloth_set_coefficients(ScriptingRaise& raise, MonoObject* self, MonoArray* coefficients)
{
    SkinnedCloth* cloth = ScriptingObjectToObjectOrThrow<SkinnedCloth>(self, raise);
    if (cloth == nullptr)
        return;
    // A null array counts as zero elements, so it is refused by a cloth that has coefficients and
    // accepted, to no effect, by one that has none.
    const size_t count = coefficients != nullptr ? GetScriptingArraySize(coefficients) : 0;
    // SetCoefficients receives a bare pointer and no count, so this test is what ties the block's
    // length to the cloth's. With 4 coefficients in the cloth, an array of 3 logs the error and
    // leaves all 4 as they were.
    if (count != cloth->GetCoefficients().size())
    {
        ErrorString("Number of coefficients must match number of vertices!");
        return;
    }
    // Zero against zero passes the test above; leaving here keeps the code below from asking a
    // null or empty array for its element 0.
    if (count == 0)
        return;
    // The cloth is given native memory to read, not the inside of a managed array.
    std::vector<ClothConstrainCoefficients> copied(count);
    std::memcpy(copied.data(), GetScriptingArrayElementAddress(coefficients, 0, sizeof(ClothConstrainCoefficients)),
                count * sizeof(ClothConstrainCoefficients));
    cloth->SetCoefficients(copied.data());
}

void SkinnedCloth_SetEnabledFading(ScriptingRaise& raise, MonoObject* self, MonoBoolean enabled, float time)
{
    if (SkinnedCloth* cloth = ScriptingObjectToObjectOrThrow<SkinnedCloth>(self, raise))
        cloth->SetEnabledFading(ToBool(enabled), time);
}
} // namespace

void RegisterSkinnedClothInternalCalls(InternalCallRegistrar registrar)
{
// The class prefix joins the name by literal concatenation, so the name must be a string literal.
// The rest is variadic because the preprocessor splits template arguments such as Set<S, float,
// ...> at their commas.
#define VELTO_SKINNED_CLOTH_ICALL(name, ...) registrar("VeltoEngine.SkinnedCloth::" name, __VA_ARGS__)
    VELTO_SKINNED_CLOTH_ICALL("get_coefficients", InternalCall<&SkinnedCloth_get_coefficients>());
    VELTO_SKINNED_CLOTH_ICALL("set_coefficients", InternalCall<&SkinnedCloth_set_coefficients>());
    VELTO_SKINNED_CLOTH_ICALL("get_worldVelocityScale", InternalCall<&Get<S, &S::GetWorldVelocityScale>>());
    VELTO_SKINNED_CLOTH_ICALL("set_worldVelocityScale", InternalCall<&Set<S, float, &S::SetWorldVelocityScale>>());
    VELTO_SKINNED_CLOTH_ICALL("get_worldAccelerationScale", InternalCall<&Get<S, &S::GetWorldAccelerationScale>>());
    VELTO_SKINNED_CLOTH_ICALL("set_worldAccelerationScale",
                              InternalCall<&Set<S, float, &S::SetWorldAccelerationScale>>());
    VELTO_SKINNED_CLOTH_ICALL("SetEnabledFading", InternalCall<&SkinnedCloth_SetEnabledFading>());
#undef VELTO_SKINNED_CLOTH_ICALL
    // These two are written out in full because the macro's prefix names the other class.
    registrar("VeltoEngine.ClothRenderer::get_pauseWhenNotVisible", InternalCall<&Get<R, &R::GetPauseWhenNotVisible>>());
    registrar("VeltoEngine.ClothRenderer::set_pauseWhenNotVisible",
              InternalCall<&SetBool<R, &R::SetPauseWhenNotVisible>>());
}
