#pragma once
// The 2D physics module's one registration: its classes, its internal
// calls, its two player-loop steps, its module interface and the managed
// argument of its collision messages. Call InitializePhysics2D before the
// engine registers its classes (the shell's start does); CleanupPhysics2D
// undoes it in reverse.

void InitializePhysics2D();
void CleanupPhysics2D();
