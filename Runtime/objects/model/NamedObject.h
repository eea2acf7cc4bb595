#pragma once
// The base of every named asset (meshes, textures, materials, clips, fonts,
// sprites ...): it adds the serialized name.

#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/PooledString.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

#include <string>

class NamedObject : public EditorExtension
{
    REGISTER_DERIVED_ABSTRACT_CLASS(NamedObject, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    /// Releases the name before the base goes.
    ~NamedObject() override;

    /// Never null.
    const char* GetName() const override { return m_Name.c_str(); }
    /// An equal name leaves the string alone; otherwise it is copied under the
    /// object's label (or shared when it is a common string). Null means "".
    void SetName(const char* name) override;

protected:
    PooledString m_Name;
};

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        std::string name;
        if constexpr (!TransferFunction::IsReading())
            name = m_Name.c_str();
        transfer.Transfer(name, "m_Name", kHideInEditorMask);
        transfer.Align();
        // Reading takes the text as it is, even when it equals the old name.
        if constexpr (TransferFunction::IsReading())
            m_Name.Set(name.c_str(), GetMemoryLabel());
    }
}

void RegisterClass_NamedObject();
