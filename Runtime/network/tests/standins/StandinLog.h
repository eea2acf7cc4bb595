#pragma once
// What the stand-in services share: the "PORT n" line the Python driver
// waits for, one JSON line per message on the log file, and the loop that
// runs until the driver closes standard input or ends the process.

#include "Host/TransportKit/include/TransportKit/KitTypes.h"

#include <cstdio>
#include <string>

namespace standin
{
/// Announces the bound port on standard output.
void AnnouncePort(uint16_t port);
/// One line: {"event": ..., "from": "a.b.c.d:p", "guid": decimal, "bytes": hex},
/// with "ms" (the kit's clock) when milliseconds is not negative.
void LogMessage(std::FILE* log, const char* event, const TransportKit::Packet& packet, int64_t milliseconds = -1);
/// One line for a message the stand-in sent: {"event": ..., "to": ..., "bytes": hex},
/// with "guid" (the receiver's) when given.
void LogSent(std::FILE* log, const char* event, const TransportKit::SystemAddress& to, const unsigned char* data,
             uint32_t length, const TransportKit::KitGUID* guid = nullptr);
/// True until standard input reaches its end (checked without blocking).
bool KeepRunning();
/// The value after `name` among the arguments, or fallback.
std::string Option(int argc, char** argv, const char* name, const char* fallback);
bool Flag(int argc, char** argv, const char* name);
/// The port --port asks for (0, the default: a free one); -1 for a value
/// that is not a port.
int PortOption(int argc, char** argv);
/// With --help among the arguments: prints the usage (its own lines) and
/// what every stand-in shares (--port, the "PORT n" line, the standard
/// input rule) and answers true, for main to return 0.
bool PrintedHelp(int argc, char** argv, const char* usage);
} // namespace standin
