// The serialized-file reader on arbitrary bytes: the input is registered as a
// file held in archive memory, and every object its table lists is loaded
// through the persistent manager (references resolved, other files named by
// it looked up), then destroyed and the file forgotten again.
//
// The object classes are the persistent-manager tests' sample asset (one with
// fields of every kind of count and reference, so files those tests write are
// good seeds; bytes past its stored fields go on into a map and nested arrays)
// and their one-field stand-in in the script behaviour's slot. Engine classes
// stay unregistered: their post-load work needs a running engine, and their
// readers are the transfer kinds fuzzed here.

#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/tests/PersistentTestAsset.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
constexpr size_t kMaxObjectsPerInput = 512;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    RegisterClass_EditorExtension();
    RegisterClass_PersistentTestAsset();
    RegisterClass_PersistentTestScript();
    PersistentTestAsset::SetTracked(false);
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
            if (object->GetClassID() == ClassID_PersistentTestAsset)
            {
                // Following references may name other files; none of them exists.
                PersistentTestAsset* asset = static_cast<PersistentTestAsset*>(object);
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
