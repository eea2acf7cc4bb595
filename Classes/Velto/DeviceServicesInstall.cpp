/*
 * Fills the scripts' device service table with the shell's movie, activity indicator, program
 * cache and keyboard functions. Most entries point straight at existing functions. Creating,
 * destroying and activating a keyboard go through small local wrappers, because scripts hold the
 * keyboard object as a plain void pointer.
 */
#include "Classes/Velto/DeviceServicesInstall.h"

#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/NativeTouchKeyboard.h"
#include "Classes/UI/SoftKeyboard.h"
#include "Classes/Velto/FullScreenMovie.h"
#include "Runtime/bindings/platform/ScriptDeviceServices.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/gfxdevice/gles/ProgramBinaryCache.h"

namespace
{
// The caller owns the returned object and must give it back to DestroyKeyboard. The pointer is the
// object itself, not a handle looked up in a table.
void* CreateKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                     const char* placeholder)
{
    return VELTO_NEW(NativeTouchKeyboard, kMemDefault)(text, keyboardType, autocorrection, multiline, secure, alert,
                                                        placeholder);
}

void DestroyKeyboard(void* keyboard)
{
    // The cast back to the real type is needed for the destructor to run. The memory label must
    // stay the same as in CreateKeyboard.
    auto* record = static_cast<NativeTouchKeyboard*>(keyboard);
    VELTO_DELETE(record, kMemDefault);
}

void SetKeyboardActive(void* keyboard, bool active)
{
    // There is no lookup or null check here: the pointer must come from CreateKeyboard and must
    // not have been destroyed yet.
    static_cast<NativeTouchKeyboard*>(keyboard)->SetActive(active);
}
} // namespace

void InstallDeviceShellServices()
{
    // Taken by reference, so the assignments change the shared table and not a copy.
    ScriptDeviceServices& services = GetScriptDeviceServices();
    services.playMovie = &PlayMovie;
    services.startActivityIndicator = &StartActivityIndicator;
    services.stopActivityIndicator = &StopActivityIndicator;
    services.clearProgramCache = &ClearShaderCache;
    services.createKeyboard = &CreateKeyboard;
    services.destroyKeyboard = &DestroyKeyboard;
    services.setKeyboardActive = &SetKeyboardActive;
    services.getKeyboardText = &GetSoftKeyboardText;
    services.setKeyboardText = &SetSoftKeyboardText;
    services.keyboardActive = &SoftKeyboardActive;
    services.keyboardDone = &SoftKeyboardDone;
    services.keyboardCanceled = &SoftKeyboardCanceled;
    services.keyboardInputHidden = &SoftKeyboardInputHidden;
    services.setKeyboardInputHidden = &SetSoftKeyboardInputHidden;
    services.keyboardArea = &SoftKeyboardArea;
}
