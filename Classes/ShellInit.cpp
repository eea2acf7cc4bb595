/*
 * Prepares the process before the application object exists. VeltoInitShell installs the terminate
 * handler first, so exceptions in the later steps are already logged, then sets the version flags,
 * the print hook, the configuration folder and the controller support. When an exception goes
 * uncaught, ShellTerminateHandler logs it with its type, reason and call stack, calls the handler
 * that was installed before, and aborts if that one returns.
 */
#include "Classes/ShellInit.h"

#include "Classes/ShellVersionFlags.h"
#include "Classes/Velto/GameControllers.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/Device.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/text/systemfonts/SystemFontCatalogue.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <syslog.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

namespace
{
std::terminate_handler g_PreviousTerminateHandler = nullptr;

void ShellTerminateHandler()
{
    // Null when terminate was called with no exception in flight; nothing is logged then.
    if (std::exception_ptr exception = std::current_exception())
        ShellUncaughtExceptionHandler(exception);
    if (g_PreviousTerminateHandler != nullptr)
        g_PreviousTerminateHandler();
    // A terminate handler may not return.
    std::abort();
}

std::string DemangledName(const std::type_info* type)
{
    if (type == nullptr)
        return "unknown";
    int status = 0;
    // The result is allocated with malloc and must go back through free, which accepts null.
    // "St13runtime_error" becomes "std::runtime_error"; on failure the raw name is used.
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type->name();
    std::free(demangled);
    return name;
}

std::string CallStackSymbols()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Null when memory runs out; the loop condition then leaves the list empty.
    char** symbols = backtrace_symbols(frames, count);
    std::string text = "(\n";
    for (int i = 0; i < count && symbols != nullptr; ++i)
        text += std::string("    ") + symbols[i] + "\n";
    text += ")";
    std::free(symbols);
    return text;
}
} // namespace

void InstallUncaughtExceptionHandler()
{
    g_PreviousTerminateHandler = std::set_terminate(ShellTerminateHandler);
    // A second install gets the shell's own handler back. Keeping it would make
    // ShellTerminateHandler call itself without end.
    if (g_PreviousTerminateHandler == ShellTerminateHandler)
        g_PreviousTerminateHandler = nullptr;
}

void ShellUncaughtExceptionHandler(std::exception_ptr exception)
{
    if (!exception)
        return;
    std::string name;
    std::string reason;
    try
    {
        std::rethrow_exception(exception);
    }
    catch (...)
    {
        name = DemangledName(abi::__cxa_current_exception_type());
        try
        {
            // Thrown again to sort by type: only a std::exception has a text. Anything else, such
            // as a thrown int, leaves the reason empty.
            throw;
        }
        catch (const std::exception& error)
        {
            reason = error.what();
        }
        catch (...)
        {
        }
    }
    std::fprintf(stderr, "Uncaught exception: %s: %s\n%s\n", name.c_str(), reason.c_str(), CallStackSymbols().c_str());
}

int ConsoleToSystemLog(int level, const char* format, va_list args)
{
    (void)level;
    vsyslog(LOG_NOTICE, format, args);
    return 1;
}

void VeltoInitShell()
{
    InstallUncaughtExceptionHandler();
    // Must come before the font band, which is computed from these flags.
    SetShellVersionFlags(HostUIKit::Device::Current().GetSystemVersion().c_str());
    // The text module cannot reach the shell's flags: it is handed the band.
    SetSystemFontBand(SystemFontBandForVersionFlags(iOS42OrNewer, iOS50OrNewer, iOS60OrNewer, iOS70OrNewer,
                                                    iOS80OrNewer));

    std::fputc('\n', stdout);
    if (std::ftell(stdout) < 0)
        SetPrintHook(ConsoleToSystemLog);

    const std::string documents = JoinPath(HostFoundation::GetSandboxRoot(), "Documents");
    // The 1 replaces an inherited value; setenv copies the text, so the local string may go.
    setenv("XDG_CONFIG_HOME", documents.c_str(), 1);

    LoadControllerFramework();
}
