/*
 * Adds the bridge's native classes to the build's class registration, passing a class ID and two
 * function pointers for each; the functions are only handed over here, not called, so this must
 * run before that registration is used.
 */
#include "Runtime/Mono/RegisterMonoClasses.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

void RegisterMonoClasses()
{
    // Each class of the bridge with a C++ type adds its line here.
    AddModuleNativeClass(ClassID(TextAsset), &RegisterClass_TextAsset, &TextAsset::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MonoManager), &RegisterClass_MonoManager, &MonoManager::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MonoScript), &RegisterClass_MonoScript, &MonoScript::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MonoBehaviour), &RegisterClass_MonoBehaviour, &MonoBehaviour::RegisterClassInfo);
}
