#pragma once
// The manager's three log levels: errors unless the debug level is negative,
// informational lines from level 1, full lines from level 2.

#include <cstdarg>

class Object;

void NetworkLogError(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetworkLogInfo(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetworkLogFull(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// A plain log line written whatever the level.
void NetworkLog(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// An error written whatever the level.
void NetworkError(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
