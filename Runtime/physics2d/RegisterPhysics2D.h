#pragma once
// The 2D physics module's registration in the module list: its classes.
// What it gives the layers above (its loop steps, its module interface, its
// internal calls and the scripts' collision argument) the bindings register
// (Runtime/bindings/physics2d/Physics2DPlayerModule.h), since this module
// sits below the player and the bridge.

void InitializePhysics2D();
void CleanupPhysics2D();
