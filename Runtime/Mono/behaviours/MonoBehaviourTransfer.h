#pragma once
// The serialized form of a script behaviour: the Behaviour fields, the script
// reference, the name, then the fields of the script instance. Reading binds
// the class named by the script before the fields are read, so they are read
// into the right class. Included by MonoBehaviour.h.

#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/serialization/ScriptFieldTransfer.h"

/// Meta flags of "m_Name" in a script behaviour's form.
constexpr TransferMetaFlags kMonoBehaviourNameFlags = 1;

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        const PPtr<MonoScript> oldScript = m_Script;
        transfer.Transfer(m_Script, "m_Script");
        if (transfer.IsWriteBack() && oldScript != m_Script)
        {
            // SetScript compares against the stored reference: give it the old one back first.
            const PPtr<MonoScript> newScript = m_Script;
            m_Script = oldScript;
            SetScript(newScript);
        }
        TransferScriptFields(transfer);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        PPtr<MonoScript> script;
        transfer.Transfer(script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", kMonoBehaviourNameFlags);
        transfer.Align();
        SetScript(script);
        TransferScriptFields(transfer);
    }
    else
    {
        transfer.Transfer(m_Script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", kMonoBehaviourNameFlags);
        transfer.Align();
        TransferScriptFields(transfer);
    }
}

template <class TransferFunction>
void MonoBehaviour::TransferScriptFields(TransferFunction& transfer)
{
    MonoObject* instance = m_Methods != nullptr ? GetInstance() : nullptr;
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        if (m_ScriptCache != nullptr && m_Methods != nullptr)
            ::TransferScriptFields(transfer, instance, GetScriptClass(), m_ScriptCache);
    }
    else if (instance != nullptr)
    {
        ::TransferScriptFields(transfer, instance, GetScriptClass(), m_ScriptCache);
    }
}
