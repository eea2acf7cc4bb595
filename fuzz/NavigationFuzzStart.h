#pragma once
// What the navigation fuzz targets share: the engine brought up with the
// navigation classes and their message handlers (the settings' class start
// makes the navigation manager), and the read, use, write and re-read
// round trip of one serialized object.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/navigation/RegisterNavigation.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

inline void StartNavigationFuzzEngine()
{
    StartFuzzEngine();
    RegisterNavigationClasses();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
}

template <class T>
void ReadNavigationObject(T& object, const std::uint8_t* data, std::size_t size)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    object.Transfer(transfer);
    transfer.GetCachedReader().End();
}

template <class T>
void WriteNavigationObject(T& object, dynamic_array<UInt8>& written)
{
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    object.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

/// Reads a T from the bytes, checks it, uses it, writes it, and aborts
/// unless reading what it wrote writes the same bytes again.
template <class T>
void ExerciseNavigationObject(const std::uint8_t* data, std::size_t size, void (*use)(T&))
{
    T* object = ProduceObject<T>();
    ReadNavigationObject(*object, data, size);
    object->CheckConsistency();
    use(*object);
    dynamic_array<UInt8> written;
    WriteNavigationObject(*object, written);

    T* again = ProduceObject<T>();
    ReadNavigationObject(*again, written.data(), written.size());
    dynamic_array<UInt8> rewritten;
    WriteNavigationObject(*again, rewritten);
    if (rewritten.size() != written.size() || std::memcmp(rewritten.data(), written.data(), written.size()) != 0)
        std::abort();
    DestroyObjectAndFree(again);
    DestroyObjectAndFree(object);
}
