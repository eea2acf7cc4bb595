/*
 * Turns printf-style messages into managed exception objects and stores them in the caller's
 * ScriptingRaise; nothing unwinds until Raise hands the stored object to the runtime. The variadic
 * functions pass their arguments through one macro to RecordFormatted, which formats into a stack
 * buffer, trims it and has CreateManagedException build the object. A ScriptingRaise that is
 * already set is left alone, so a later failure in the same call neither formats text nor creates
 * an object.
 */
#include "Runtime/Mono/runtime/ScriptingExceptions.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/core/utilities/AddressChecked.h"

#if defined(VELTO_ADDRESS_CHECKED)
#include <sanitizer/asan_interface.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <exception>

namespace
{
/// Cuts a formatted message at the buffer's end without splitting a UTF-8
/// sequence, so the runtime accepts the text.
void TrimPartialUTF8(char* text, int length)
{
    // vsnprintf returns the length the whole text would have had, so a result below 5119 means
    // nothing was cut. A negative error result leaves here too.
    if (length < kScriptingExceptionMessageSize - 1)
        return;
    int end = kScriptingExceptionMessageSize - 1;
    int start = end;
    // Steps back over continuation bytes (10xxxxxx), so that start - 1 is the last lead or ASCII
    // byte.
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0)
    {
        const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
        const int needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A three-byte character whose lead byte sits at index 5117 has 5119 - 5117 = 2 bytes in
        // the buffer, fewer than 3, so the text ends at 5117. A last character that just fits is
        // kept.
        if (end - (start - 1) < needed)
            text[start - 1] = 0;
    }
}

void RecordFormatted(ScriptingRaise& raise, MonoImage* image, const char* nameSpace, const char* className,
                     const char* format, va_list args)
{
    if (raise.IsSet())
        return;
    char message[kScriptingExceptionMessageSize];
    const int length = std::vsnprintf(message, sizeof(message), format, args);
    TrimPartialUTF8(message, length);
    raise.Set(CreateManagedException(image, nameSpace, className, message));
}

// Expands inside a variadic function whose parameters are named raise and format; format must be
// the last named one, as va_start requires.
#define VELTO_RECORD_EXCEPTION(image, nameSpace, className) \
    va_list args; \
    va_start(args, format); \
    RecordFormatted(raise, (image), (nameSpace), (className), format, args); \
    va_end(args)
} // namespace

void ScriptingRaise::Set(MonoException* exception)
{
    if (m_Exception == nullptr)
        m_Exception = exception;
}

void ScriptingRaise::Raise()
{
#if defined(VELTO_ADDRESS_CHECKED)
    // The runtime unwinds these frames with its own mechanism, which the
    // address checker does not see: it forgets their stack state first.
    __asan_handle_no_return();
#endif
    mono_raise_exception(m_Exception);
}

MonoException* CreateManagedException(MonoImage* image, const char* nameSpace, const char* className,
                                      const char* message)
{
    // The runtime aborts the process for a class it cannot find; such a
    // request gets the base exception class instead.
    if (image == nullptr || mono_class_from_name(image, nameSpace, className) == nullptr)
    {
        image = mono_get_corlib();
        nameSpace = "System";
        className = "Exception";
    }
    MonoException* exception = mono_exception_from_name_msg(image, nameSpace, className, message);
    return exception;
}

void RaiseManagedException(ScriptingRaise& raise, const char* nameSpace, const char* className, const char* format,
                           ...)
{
    VELTO_RECORD_EXCEPTION(mono_get_corlib(), nameSpace, className);
}

void RaiseSystemException(ScriptingRaise& raise, const char* className, const char* format, ...)
{
    VELTO_RECORD_EXCEPTION(mono_get_corlib(), "System", className);
}

void RaiseVeltoException(ScriptingRaise& raise, const char* format, ...)
{
    // Without a manager the image is null, which CreateManagedException answers with
    // System.Exception.
    MonoManager* manager = GetMonoManagerPtr();
    VELTO_RECORD_EXCEPTION(manager != nullptr ? manager->GetEngineImage() : nullptr, "VeltoEngine", "VeltoException");
}

void RaiseOutOfRangeException(ScriptingRaise& raise, const char* format, ...)
{
    VELTO_RECORD_EXCEPTION(mono_get_corlib(), "System", "IndexOutOfRangeException");
}

void RaiseNullException(ScriptingRaise& raise, const char* format, ...)
{
    VELTO_RECORD_EXCEPTION(mono_get_corlib(), "System", "NullReferenceException");
}

void RaiseArgumentException(ScriptingRaise& raise, const char* format, ...)
{
    VELTO_RECORD_EXCEPTION(mono_get_corlib(), "System", "ArgumentException");
}

void RaiseSecurityException(ScriptingRaise& raise, const char* format, ...)
{
    VELTO_RECORD_EXCEPTION(mono_get_corlib(), "System.Security", "SecurityException");
}

void RaiseNullReferenceExceptionNoMessage(ScriptingRaise& raise)
{
    if (!raise.IsSet())
        raise.Set(CreateManagedException(mono_get_corlib(), "System", "NullReferenceException", ""));
}

bool CheckNonNullScriptingArgument(const void* p, ScriptingRaise& raise)
{
    if (p != nullptr)
        return true;
    // An exception recorded earlier is kept, but the result is still false, so the body stops
    // either way.
    if (!raise.IsSet())
        raise.Set(CreateManagedException(mono_get_corlib(), "System", "NullReferenceException", "(null)"));
    return false;
}

// Must be called while a catch block is handling an exception: the bare throw rethrows that one to
// sort it by type, and with none being handled it would terminate the process.
void RecordCppExceptionForScripting(ScriptingRaise& raise)
{
    try
    {
        throw;
    }
    catch (const std::exception& exception)
    {
        // The text goes in as an argument, not as the format, so a percent sign in it stays plain
        // text.
        RaiseSystemException(raise, "Exception", "%s", exception.what());
    }
    catch (...)
    {
        RaiseSystemException(raise, "Exception", "An engine function failed");
    }
}
