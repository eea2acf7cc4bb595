#include "Runtime/Mono/runtime/RegisterMonoClasses.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/runtime/TextAssetUTF8Check.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

void RegisterMonoClasses()
{
    InstallTextAssetUTF8Check();
    // Each class of the bridge with a C++ type adds its line here.
    AddModuleNativeClass(ClassID(MonoManager), &RegisterClass_MonoManager, &MonoManager::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MonoScript), &RegisterClass_MonoScript, &MonoScript::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MonoBehaviour), &RegisterClass_MonoBehaviour, &MonoBehaviour::RegisterClassInfo);
}
