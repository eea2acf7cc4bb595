// The internal calls of VeltoEngine.ParticleAnimator: its settings and the
// five colour keys (bytes in the engine, floats in scripts).

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/bindings/particles/LegacyComponentFields.h"
#include "Runtime/bindings/particles/RegisterParticleBindings.h"
#include "Runtime/particles/legacy/ParticleAnimator.h"

namespace
{
using A = ParticleAnimator;
using namespace legacy_fields;

// Uses the animator's own accessors, not the field templates, so the setting stays behind its
// methods.
MonoBoolean GetAutodestruct(ScriptingRaise& raise, MonoObject* self)
{
    const A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    return animator != nullptr && animator->GetAutodestruct();
}

void SetAutodestruct(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetAutodestruct(ScriptingBoolToBool(value));
}

// The keys are converted into a stack buffer and handed back as a new managed array. Changing an
// element of that array does not change the animator; a script has to assign the array back.
MonoArray* GetColorAnimation(ScriptingRaise& raise, MonoObject* self)
{
    const A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    // Null has two causes here: a receiver that failed, with its exception raised, or the common
    // class table not being available, for which nothing is raised here.
    if (animator == nullptr || classes == nullptr)
        return nullptr;
    ColorRGBAf colors[A::kColorKeys];
    animator->GetColorAnimation(colors);
    return CreateScriptingValueArray(classes->color, colors, A::kColorKeys, sizeof(ColorRGBAf));
}

void SetColorAnimation(ScriptingRaise& raise, MonoObject* self, MonoArray* colors)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    // The receiver is tested first and the test short-circuits, so a call with both a bad receiver
    // and a null array raises for the receiver only.
    if (animator == nullptr || !CheckNonNullScriptingArgument(colors, raise))
        return;
    UInt32 count = 0;
    const ColorRGBAf* values = GetScriptingArrayValues<ColorRGBAf>(colors, count);
    // SetColorAnimation gets a bare pointer and no count, so the length has to be settled here. An
    // array of 4 or 6 colours raises and leaves the old keys in place.
    if (count != A::kColorKeys)
    {
        // The 5 is written out in the text and has to follow kColorKeys if that changes.
        RaiseVeltoException(raise, " Array needs to contain exactly 5 Colors for colorAnimation.");
        return;
    }
    animator->SetColorAnimation(values);
}
} // namespace

// The two string literals join into the full call name, so name must be a literal; registrar is
// taken from the enclosing function.
#define VELTO_PA_ICALL(name, body) registrar("VeltoEngine.ParticleAnimator::" name, InternalCall<body>())
#define VELTO_PA_VECTOR(name, field)                                                                                   \
    VELTO_PA_ICALL("INTERNAL_get_" name, (&GetVector<A, &A::field>));                                                 \
    VELTO_PA_ICALL("INTERNAL_set_" name, (&SetVector<A, &A::field>))
#define VELTO_PA_FLOAT(name, field)                                                                                    \
    VELTO_PA_ICALL("get_" name, (&GetValue<A, float, &A::field>));                                                    \
    VELTO_PA_ICALL("set_" name, (&SetValue<A, float, &A::field>))

void RegisterParticleAnimatorInternalCalls(InternalCallRegistrar registrar)
{
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    VELTO_PA_ICALL("get_doesAnimateColor", (&GetFlag<A, &A::m_DoesAnimateColor>));
    VELTO_PA_ICALL("set_doesAnimateColor", (&SetFlag<A, &A::m_DoesAnimateColor>));
    VELTO_PA_VECTOR("worldRotationAxis", m_WorldRotationAxis);
    VELTO_PA_VECTOR("localRotationAxis", m_LocalRotationAxis);
    VELTO_PA_FLOAT("sizeGrow", m_SizeGrow);
    VELTO_PA_VECTOR("rndForce", m_RndForce);
    VELTO_PA_VECTOR("force", m_Force);
    // Unclamped, as scripts have always set it.
    VELTO_PA_FLOAT("damping", m_Damping);
    VELTO_PA_ICALL("get_autodestruct", &GetAutodestruct);
    VELTO_PA_ICALL("set_autodestruct", &SetAutodestruct);
    VELTO_PA_ICALL("get_colorAnimation", &GetColorAnimation);
    VELTO_PA_ICALL("set_colorAnimation", &SetColorAnimation);
}
