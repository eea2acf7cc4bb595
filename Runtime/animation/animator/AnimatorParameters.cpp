// The controller's parameters as scripts read and write them: found by ID
// in the controller's value table, stored in the controller memory, and
// refused with a result code when the animator plays back, is not bound,
// lacks the parameter, a curve drives it or its type does not fit.

#include "Runtime/animation/animator/Animator.h"

#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cmath>

namespace
{
bool FitsFloat(uint32_t type)
{
    return type == sarvel::kFloatType;
}
bool FitsInt(uint32_t type)
{
    return type == sarvel::kIntType;
}
// Triggers share the bool storage, so GetBool and SetBool accept them too.
bool FitsBool(uint32_t type)
{
    return type == sarvel::kBoolType || type == sarvel::kTriggerType;
}
} // namespace

// Looks the ID up in the controller's constant table. On success entry points into that table,
// which the records only borrow; on each failure it is null, so callers must test the code before
// using it.
int Animator::ParameterIndex(uint32_t id, const sarvel::ValueConstant*& entry) const
{
    entry = nullptr;
    if (!m_Records.IsBound())
        return kParameterNotInitialized;
    const sarvel::ValueArrayConstant* values = m_Records.controllerConstant->m_Values.Get();
    const int32_t index = values != nullptr ? sarvel::FindValueIndex(values, id) : -1;
    if (index < 0)
        return kParameterDoesNotExist;
    entry = &values->m_ValueArray[index];
    return kParameterOk;
}

// The gate in front of each setter. Playback is refused first, since a recorded frame copied into
// the memory would overwrite the value. On kParameterControlledByCurve entry is still set, unlike
// on the other failures.
int Animator::CheckSet(uint32_t id, const sarvel::ValueConstant*& entry)
{
    entry = nullptr;
    if (IsInPlayback())
        return kParameterInPlayback;
    const int code = ParameterIndex(id, entry);
    if (code != kParameterOk)
        return code;
    const AnimationSet* set =
        m_Records.animationSetBindings != nullptr ? m_Records.animationSetBindings->animationSet : nullptr;
    // The curve map is indexed by position in the constant table, recovered here by pointer
    // difference. It is not entry->m_Index, which is the position inside the array of the value's
    // own type.
    const uint32_t index = static_cast<uint32_t>(entry - m_Records.controllerConstant->m_Values->m_ValueArray.Get());
    // A map value of -1 means no curve drives the parameter. Without a set or a map, or past the
    // map's count, the parameter counts as free.
    if (set != nullptr && set->m_ControllerParameterMap != nullptr && index < set->m_ParameterCount &&
        set->m_ControllerParameterMap[index] != -1)
        return kParameterControlledByCurve;
    return kParameterOk;
}

// Reading is allowed during playback and for curve-driven parameters; only setters go through
// CheckSet. On failure value is 0, never left unset.
int Animator::GetFloat(uint32_t id, float& value)
{
    value = 0.0f;
    const sarvel::ValueConstant* entry = nullptr;
    const int code = ParameterIndex(id, entry);
    if (code != kParameterOk)
        return code;
    if (!FitsFloat(entry->m_Type))
        return kParameterTypeMismatch;
    value = m_Records.memory->m_ControllerMemory->m_Values->m_FloatValues[entry->m_Index];
    return kParameterOk;
}

int Animator::GetInteger(uint32_t id, int& value)
{
    value = 0;
    const sarvel::ValueConstant* entry = nullptr;
    const int code = ParameterIndex(id, entry);
    if (code != kParameterOk)
        return code;
    if (!FitsInt(entry->m_Type))
        return kParameterTypeMismatch;
    value = m_Records.memory->m_ControllerMemory->m_Values->m_IntValues[entry->m_Index];
    return kParameterOk;
}

int Animator::GetBool(uint32_t id, bool& value)
{
    value = false;
    const sarvel::ValueConstant* entry = nullptr;
    const int code = ParameterIndex(id, entry);
    if (code != kParameterOk)
        return code;
    if (!FitsBool(entry->m_Type))
        return kParameterTypeMismatch;
    value = m_Records.memory->m_ControllerMemory->m_Values->m_BoolValues[entry->m_Index] != 0;
    return kParameterOk;
}

// Writes straight into the controller memory. The type is tested after CheckSet, so a curve-driven
// parameter of another type reports the curve and not the mismatch.
int Animator::SetFloat(uint32_t id, float value)
{
    const sarvel::ValueConstant* entry = nullptr;
    const int code = CheckSet(id, entry);
    if (code != kParameterOk)
        return code;
    if (!FitsFloat(entry->m_Type))
        return kParameterTypeMismatch;
    m_Records.memory->m_ControllerMemory->m_Values->m_FloatValues[entry->m_Index] = value;
    return kParameterOk;
}

int Animator::SetInteger(uint32_t id, int value)
{
    const sarvel::ValueConstant* entry = nullptr;
    const int code = CheckSet(id, entry);
    if (code != kParameterOk)
        return code;
    if (!FitsInt(entry->m_Type))
        return kParameterTypeMismatch;
    m_Records.memory->m_ControllerMemory->m_Values->m_IntValues[entry->m_Index] = value;
    return kParameterOk;
}

int Animator::SetBool(uint32_t id, bool value)
{
    const sarvel::ValueConstant* entry = nullptr;
    const int code = CheckSet(id, entry);
    if (code != kParameterOk)
        return code;
    if (!FitsBool(entry->m_Type))
        return kParameterTypeMismatch;
    m_Records.memory->m_ControllerMemory->m_Values->m_BoolValues[entry->m_Index] = value ? 1 : 0;
    return kParameterOk;
}

// Moves the parameter part of the way to value, by step / (dampTime + step). From 0 towards 10
// with dampTime 0.1 and deltaTime 0.1 it stores 5; with deltaTime 0 it stays where it is. A
// dampTime of 0 or less sets the value at once.
int Animator::SetFloatDamp(uint32_t id, float value, float dampTime, float deltaTime)
{
    if (dampTime > 0.0f)
    {
        float current = 0.0f;
        // The result code can be dropped: if the read fails, current stays 0 and SetFloat below
        // refuses the same parameter with its own code.
        GetFloat(id, current);
        const float step = std::fabs(deltaTime);
        value = current + (value - current) * step / (dampTime + step);
    }
    return SetFloat(id, value);
}

int Animator::IsParameterControlledByCurve(uint32_t id, bool& controlled)
{
    const sarvel::ValueConstant* entry = nullptr;
    int code = ParameterIndex(id, entry);
    if (code == kParameterOk)
    {
        const sarvel::ValueConstant* unused = nullptr;
        // The curve test alone: playback does not hide it.
        const int saved = m_RecorderMode;
        // CheckSet tests playback before the curve, so the mode is switched off for this one call.
        // Nothing may return before the restore below, or the animator would lose its recorder
        // state.
        m_RecorderMode = 0;
        code = CheckSet(id, unused);
        m_RecorderMode = saved;
    }
    controlled = code == kParameterControlledByCurve;
    // Only a missing parameter is an error here. An unbound animator yields kParameterOk with
    // controlled false.
    return code == kParameterDoesNotExist ? code : kParameterOk;
}

// Logs the three codes that have a text. Others, such as kParameterInPlayback and
// kParameterNotInitialized, pass without a message.
void Animator::ReportParameterError(int code, const std::string& name)
{
    const char* format = code == kParameterTypeMismatch        ? "Parameter type '%s' does not match."
                         : code == kParameterDoesNotExist      ? "Parameter '%s' does not exist."
                         : code == kParameterControlledByCurve ? "Parameter '%s' is controlled by a curve."
                                                               : nullptr;
    if (format == nullptr || !m_LogWarnings)
        return;
    // Once per name and code: a script that sets a wrong name every frame
    // would flood the log.
    if (!m_ReportedParameterErrors.insert({code, name}).second)
        return;
    const std::string message = FormatString(format, name.c_str());
    ReportLogEntry(message.c_str(), 0, "", 0, kLogModeWarning, GetInstanceID());
}
