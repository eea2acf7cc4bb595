#pragma once
// What the shell prepares before the application object exists: the
// uncaught-exception handler, the system-version flags, the copy of console
// lines to the system log, the configuration folder and the game-controller
// support. Main thread, once per process.

#include <cstdarg>
#include <exception>

void VeltoInitShell();

/// Keeps the current terminate handler and installs the shell's, which logs
/// an uncaught exception and then hands over to the kept one.
void InstallUncaughtExceptionHandler();
/// Logs "Uncaught exception: <name>: <reason>" and the call stack on
/// standard error, then runs the kept handler's logging. Ends nothing itself.
void ShellUncaughtExceptionHandler(std::exception_ptr exception);

/// The console print hook while standard output cannot seek (a terminal, a
/// pipe or none): the line goes to the system log; returns 1, so it goes on
/// to standard output as well. Any thread.
int ConsoleToSystemLog(int level, const char* format, va_list args);
