#pragma once
// The manager's three log levels: errors unless the debug level is negative,
// informational lines from level 1, full lines from level 2.

#include <cstdarg>

class Object;

void NetworkLogError(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetworkLogInfo(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetworkLogFull(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// Whether full lines are written now: a caller checks first where an
/// argument of the line costs a text of its own.
bool NetworkLogsFull();
/// A plain log line written whatever the level.
void NetworkLog(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// An error written whatever the level.
void NetworkError(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
