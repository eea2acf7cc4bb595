#include "Runtime/objects/model/RegisterAllClasses.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/assets/TextAsset.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/ClassRegistryData.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/model/TagManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/PreloadData.h"

#include <array>
#include <utility>

namespace
{
// Classes with a C++ type. Every new engine class adds its line here, so that
// its object file is linked and its stub replaces the table's.
struct NativeClass
{
    int classID;
    ClassRegistrationStub stub;
    ClassCallback registerClassInfo;
};

const NativeClass kNativeClasses[] = {
    {ClassID(EditorExtension), &RegisterClass_EditorExtension, &EditorExtension::RegisterClassInfo},
    {ClassID(GameObject), &RegisterClass_GameObject, &GameObject::RegisterClassInfo},
    {ClassID(Component), &RegisterClass_Component, &Component::RegisterClassInfo},
    {ClassID(GameManager), &RegisterClass_GameManager, &GameManager::RegisterClassInfo},
    {ClassID(LevelGameManager), &RegisterClass_LevelGameManager, &LevelGameManager::RegisterClassInfo},
    {ClassID(GlobalGameManager), &RegisterClass_GlobalGameManager, &GlobalGameManager::RegisterClassInfo},
    {ClassID(NamedObject), &RegisterClass_NamedObject, &NamedObject::RegisterClassInfo},
    {ClassID(TagManager), &RegisterClass_TagManager, &TagManager::RegisterClassInfo},
    {ClassID(Transform), &RegisterClass_Transform, &Transform::RegisterClassInfo},
    {ClassID(Behaviour), &RegisterClass_Behaviour, &Behaviour::RegisterClassInfo},
    {ClassID(DelayedCallManager), &RegisterClass_DelayedCallManager, &DelayedCallManager::RegisterClassInfo},
    {ClassID(PreloadData), &RegisterClass_PreloadData, &PreloadData::RegisterClassInfo},
    {ClassID(AssetBundle), &RegisterClass_AssetBundle, &AssetBundle::RegisterClassInfo},
    {ClassID(TextAsset), &RegisterClass_TextAsset, &TextAsset::RegisterClassInfo},
};

// Filled by the modules above the object model, which this file cannot name.
NativeClass g_ModuleNativeClasses[kClassIDLimit];

const NativeClass* FindNativeClass(int classID)
{
    for (const NativeClass& native : kNativeClasses)
    {
        if (native.classID == classID)
            return &native;
    }
    if (classID >= 0 && classID < kClassIDLimit && g_ModuleNativeClasses[classID].stub != nullptr)
        return &g_ModuleNativeClasses[classID];
    return nullptr;
}

int FindTableIndex(int classID)
{
    const ClassRegistryEntry* entry = FindClassRegistryEntry(classID);
    return entry ? static_cast<int>(entry - kClassRegistryData) : -1;
}

// A class known only from the table: registered like any other (base first),
// with its size unknown and no factory.
template <int Index>
void RegisterTableClassInfo()
{
    const ClassRegistryEntry& entry = kClassRegistryData[Index];
    if (entry.baseClassID != -1 && Object::FindClassTypeInfo(entry.baseClassID) == nullptr)
    {
        if (ClassCallback registerBase = GetRegisterClassInfoFunction(entry.baseClassID))
            registerBase();
    }
    Object::AddClassTypeInfo(entry.classID, entry.baseClassID, entry.name, 0, nullptr, entry.isAbstract);
}

template <int Index>
void RegisterTableClass()
{
    ClassRegistry::AddClassCallbacks(kClassRegistryData[Index].classID, &RegisterTableClassInfo<Index>, nullptr,
                                     nullptr, nullptr);
}

template <size_t... Indices>
constexpr std::array<ClassCallback, sizeof...(Indices)> MakeTableInfoFunctions(std::index_sequence<Indices...>)
{
    return {{&RegisterTableClassInfo<static_cast<int>(Indices)>...}};
}

template <size_t... Indices>
constexpr std::array<ClassRegistrationStub, sizeof...(Indices)> MakeTableStubs(std::index_sequence<Indices...>)
{
    return {{&RegisterTableClass<static_cast<int>(Indices)>...}};
}

constexpr std::array<ClassCallback, kClassRegistryDataCount> kTableInfoFunctions =
    MakeTableInfoFunctions(std::make_index_sequence<kClassRegistryDataCount>());
constexpr std::array<ClassRegistrationStub, kClassRegistryDataCount> kTableStubs =
    MakeTableStubs(std::make_index_sequence<kClassRegistryDataCount>());

RegisterModuleClassesFunction g_RegisterModuleClasses;
} // namespace

ClassRegistrationStub GetClassRegistrationStub(int classID)
{
    if (const NativeClass* native = FindNativeClass(classID))
        return native->stub;
    const int index = FindTableIndex(classID);
    return index >= 0 ? kTableStubs[static_cast<size_t>(index)] : nullptr;
}

ClassCallback GetRegisterClassInfoFunction(int classID)
{
    if (classID == ClassID(Object))
        return &Object::RegisterClassInfo;
    if (const NativeClass* native = FindNativeClass(classID))
        return native->registerClassInfo;
    const int index = FindTableIndex(classID);
    return index >= 0 ? kTableInfoFunctions[static_cast<size_t>(index)] : nullptr;
}

void RegisterRemainingTableClasses()
{
    for (const ClassRegistryEntry& entry : kClassRegistryData)
    {
        // Object is registered as every chain's root, never by a stub of its own.
        if (entry.classID == ClassID(Object))
            continue;
        if (ClassRegistry::GetCallbacks(entry.classID).registerTypeInfo != nullptr)
            continue;
        GetClassRegistrationStub(entry.classID)();
    }
}

void AddModuleNativeClass(int classID, ClassRegistrationStub stub, ClassCallback registerClassInfo)
{
    VELTO_FAIL_IF(classID < 0 || classID >= kClassIDLimit,
                  FormatString("ClassID: %d is out of range. ClassID's have to be below %d", classID, kClassIDLimit));
    g_ModuleNativeClasses[classID] = NativeClass{classID, stub, registerClassInfo};
}

void SetRegisterModuleClassesFunction(RegisterModuleClassesFunction function)
{
    g_RegisterModuleClasses = function;
}

void RegisterAllClasses()
{
    for (int classID : kCoreClassRegistrationOrder)
        GetClassRegistrationStub(classID)();
    if (g_RegisterModuleClasses)
        g_RegisterModuleClasses();
    else
        RegisterRemainingTableClasses();
}
