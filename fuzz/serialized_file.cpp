// The serialized-file reader on arbitrary bytes: the input is registered as a
// file held in archive memory, and every object its table lists is loaded
// through the persistent manager (references resolved, other files named by
// it looked up), then destroyed and the file forgotten again.
//
// The object classes are this target's own: one with fields of every kind of
// count and reference, laid out like the persistent-manager tests' asset so
// files those tests write are good seeds, and a one-field one in the script
// behaviour's slot. Engine classes stay unregistered: their post-load work
// needs a running engine, and their readers are the transfer kinds fuzzed here.

#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int ClassID_FuzzAsset = 217;
constexpr int ClassID_FuzzScript = 114;

class FuzzAsset : public EditorExtension
{
    REGISTER_DERIVED_CLASS(FuzzAsset, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    FuzzAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    int m_Value = 0;
    std::string m_Name;
    std::vector<int> m_Data;
    float m_Scale = 1.0f;
    PPtr<Object> m_Ref;
    std::vector<PPtr<Object>> m_Refs;
    // Read only when the object's bytes go on past the fields above.
    std::map<int, std::string> m_Table;
    std::vector<std::vector<UInt8>> m_Nested;
};

class FuzzScript : public EditorExtension
{
    REGISTER_DERIVED_CLASS(FuzzScript, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    FuzzScript(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    int m_Field = 0;
};

IMPLEMENT_CLASS(FuzzAsset)
IMPLEMENT_OBJECT_SERIALIZE(FuzzAsset)
IMPLEMENT_CLASS(FuzzScript)
IMPLEMENT_OBJECT_SERIALIZE(FuzzScript)

template <class TransferFunction>
void FuzzAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Value);
    TRANSFER(m_Name);
    transfer.Align();
    TRANSFER(m_Data);
    TRANSFER(m_Scale);
    TRANSFER(m_Ref);
    TRANSFER(m_Refs);
    if constexpr (TransferFunction::IsReading())
    {
        if (transfer.GetCachedReader().GetBytesLeft() == 0)
            return;
    }
    TRANSFER(m_Table);
    TRANSFER(m_Nested);
}

template <class TransferFunction>
void FuzzScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Field);
}

namespace
{
constexpr size_t kMaxObjectsPerInput = 512;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    RegisterClass_EditorExtension();
    RegisterClass_FuzzAsset();
    RegisterClass_FuzzScript();
    Object::CallClassInitializers();
    InitPathNamePersistentManager();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PersistentManager& manager = *GetPersistentManager();
    const char* const name = "fuzz.assets";

    // Archive memory comes in blocks; a copy per block, as an archive holds them.
    const size_t blockSize = SerializedFile::kMemoryBlockSize;
    std::vector<std::vector<unsigned char>> storage;
    std::vector<unsigned char*> blocks;
    for (size_t offset = 0; offset < size || blocks.empty(); offset += blockSize)
    {
        const size_t count = offset < size ? std::min(blockSize, size - offset) : 0;
        storage.emplace_back(data + offset, data + offset + count);
        storage.back().resize(std::max<size_t>(count, 1));
        blocks.push_back(storage.back().data());
    }

    if (manager.LoadMemoryBlockStream(name, blocks.data(), 0, size))
    {
        std::vector<int> pathIDs;
        manager.Lock();
        if (SerializedFile* file = manager.GetSerializedFile(name))
            file->GetAllFileIDs(pathIDs);
        manager.Unlock();
        if (pathIDs.size() > kMaxObjectsPerInput)
            pathIDs.resize(kMaxObjectsPerInput);

        std::vector<Object*> loaded;
        for (int pathID : pathIDs)
        {
            const int instanceID = manager.GetInstanceIDFromPathAndFileID(name, pathID);
            if (Object* object = PPtr<Object>::Deref(instanceID))
                loaded.push_back(object);
        }
        for (Object* object : loaded)
        {
            if (object->GetClassID() == ClassID_FuzzAsset)
            {
                // Following references may name other files; none of them exists.
                FuzzAsset* asset = static_cast<FuzzAsset*>(object);
                manager.IsObjectAvailable(asset->m_Ref.GetInstanceID());
                for (const PPtr<Object>& reference : asset->m_Refs)
                    manager.InstanceIDToLocalID(reference.GetInstanceID());
            }
            manager.RereadObjectFromFile(*object);
        }
        for (Object* object : loaded)
            DestroyObjectAndFree(object);
        manager.UnloadStream(name);
    }
    // Every name the input mentioned stays in the path table (it only grows);
    // the instance IDs of the file are dropped.
    manager.ForgetFile(name);
    return 0;
}
