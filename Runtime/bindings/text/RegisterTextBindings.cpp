/*
 * Queues the three groups of text internal calls for the runtime and installs the font rebuild
 * notice; cleanup takes back the notice.
 */
#include "Runtime/bindings/text/RegisterTextBindings.h"

#include "Runtime/bindings/text/TextBindings.h"

namespace
{
void RegisterTextBindingsInternalCalls(InternalCallRegistrar registrar)
{
    RegisterGUIElementInternalCalls(registrar);
    RegisterFontInternalCalls(registrar);
    RegisterTextGeneratorInternalCalls(registrar);
}
} // namespace

void InitializeTextBindings()
{
    AddModuleInternalCallRegistration(&RegisterTextBindingsInternalCalls);
    InstallFontRebuildCallback();
}

void CleanupTextBindings()
{
    RemoveFontRebuildCallback();
}
