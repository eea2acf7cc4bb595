/*
 * Holds a package's bytes and, by prototype name, heap copies of the binaries linked from it. A
 * name is filled once and its copy then stays put until destruction, which first makes the system
 * and the materials let go of the package and only then frees the copies.
 */
#include "Runtime/procedural/archive/SubstanceArchive.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/system/SubstanceSystem.h"

#include <cstring>
#include <vector>

IMPLEMENT_CLASS_WITH_CALLBACKS(SubstanceArchive, nullptr, &CreateSubstanceSystem, &DestroySubstanceSystem)
IMPLEMENT_OBJECT_SERIALIZE(SubstanceArchive)

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PackageData(kMemDynamicArray)
{
}

SubstanceArchive::~SubstanceArchive()
{
    // The system may wait for the worker, which may need the lock to finish.
    if (SubstanceSystem* system = GetSubstanceSystem())
    {
        // The destructor is entered with the object creation lock held; it is given up for this
        // one call and is held again for the object search below.
        ReleaseObjectCreationLock();
        system->OnPackageDestroyed(this);
        AcquireObjectCreationLock();
    }
    // Materials keep the package's address for linking: none may keep it now.
    std::vector<Object*> materials;
    Object::FindObjectsOfClass(ClassID(ProceduralMaterial), &materials, false);
    for (Object* material : materials)
        static_cast<ProceduralMaterial*>(material)->ForgetPackage(this);
    // The map holds raw pointers, so clearing it would not free the copies.
    for (auto& kept : m_LinkedData)
        VELTO_FREE(kMemSubstance, kept.second.bytes);
    m_LinkedData.clear();
    m_PrototypeNames.clear();
}

// The bytes are copied; binaries already kept under prototype names are left as they are.
void SubstanceArchive::SetPackageData(const UInt8* bytes, size_t size)
{
    m_PackageData.assign(bytes, bytes + size);
}

bool SubstanceArchive::SaveLinkedData(const std::string& prototypeName, const void* binary, size_t size)
{
    // Refusing a second binary keeps pointers handed out by GetLinkedData valid, because no entry
    // is replaced.
    if (m_LinkedData.count(prototypeName) != 0)
    {
        WarningStringObject("Trying to save linked substance data to a package that already has it", GetInstanceID());
        return false;
    }
    void* copy = AllocateLabelled(size, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (copy == nullptr)
    {
        WarningStringObject("Could not allocate memory for a Substance package linked data", GetInstanceID());
        return false;
    }
    std::memcpy(copy, binary, size);
    m_LinkedData[prototypeName] = KeptBinary{copy, size};
    return true;
}

bool SubstanceArchive::HasLinkedData(const std::string& prototypeName) const
{
    return m_LinkedData.count(prototypeName) != 0;
}

// The result is the archive's own copy, not the caller's to free. The size is not written when
// nothing is found.
const void* SubstanceArchive::GetLinkedData(const std::string& prototypeName, size_t* size) const
{
    auto found = m_LinkedData.find(prototypeName);
    if (found == m_LinkedData.end())
        return nullptr;
    if (size != nullptr)
        *size = found->second.size;
    return found->second.bytes;
}
