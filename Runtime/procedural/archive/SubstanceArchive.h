#pragma once
// The asset of one kit package: its bytes, from which the graphs of one or
// more procedural materials are linked. Its class registration also carries
// the processing system's life: the graphics start-up creates it, the
// cleanup destroys it. It keeps linked binaries by prototype name for
// materials that share them (clones), until it is destroyed.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/objects/model/NamedObject.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>

class SubstanceArchive : public NamedObject
{
    REGISTER_DERIVED_CLASS(SubstanceArchive, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    size_t GetAllocatedSize() const override { return sizeof(*this) + m_PackageData.capacity(); }

    const UInt8* GetPackageData() const { return m_PackageData.data(); }
    size_t GetPackageSize() const { return m_PackageData.size(); }
    void SetPackageData(const UInt8* bytes, size_t size);

    // Kept linked binaries (the linking pass, under the system's link mutex).

    /// Copies the binary and keeps it; false, with a warning, when the name
    /// already keeps one or the copy cannot be had.
    bool SaveLinkedData(const std::string& prototypeName, const void* binary, size_t size);
    bool HasLinkedData(const std::string& prototypeName) const;
    /// Null when none is kept.
    const void* GetLinkedData(const std::string& prototypeName, size_t* size) const;

    // One linking pass's bookkeeping.

    bool IsPushed() const { return m_Pushed; }
    void SetPushed(bool pushed) { m_Pushed = pushed; }
    /// True when the name was new in this pass.
    bool AddPrototypeName(const std::string& name) { return m_PrototypeNames.insert(name).second; }
    bool UsesPrototypeName(const std::string& name) const { return m_PrototypeNames.count(name) != 0; }
    void ClearPass()
    {
        m_Pushed = false;
        m_PrototypeNames.clear();
    }

private:
    struct KeptBinary
    {
        void* bytes = nullptr;
        size_t size = 0;
    };

    dynamic_array<UInt8> m_PackageData;
    bool m_Pushed = false;
    std::set<std::string> m_PrototypeNames;
    std::map<std::string, KeptBinary> m_LinkedData;
};

template <class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
    transfer.Align();
    transfer.Align();
}

void RegisterClass_SubstanceArchive();
