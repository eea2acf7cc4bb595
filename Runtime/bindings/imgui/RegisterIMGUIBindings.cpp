/*
 * Hands the GUI classes' registration function to the module list and installs the style asset
 * references; cleanup removes those references and leaves the registration entry alone.
 */
#include "Runtime/bindings/imgui/RegisterIMGUIBindings.h"

#include "Runtime/bindings/imgui/IMGUIBindings.h"

namespace
{
void RegisterIMGUIBindingsInternalCalls(InternalCallRegistrar registrar)
{
    RegisterEventInternalCalls(registrar);
    RegisterGUIStyleInternalCalls(registrar);
    RegisterRectOffsetInternalCalls(registrar);
    RegisterGUIInternalCalls(registrar);
}
} // namespace

void InitializeIMGUIBindings()
{
    AddModuleInternalCallRegistration(&RegisterIMGUIBindingsInternalCalls);
    InstallGUIStyleAssetReferences();
}

void CleanupIMGUIBindings()
{
    RemoveGUIStyleAssetReferences();
}
