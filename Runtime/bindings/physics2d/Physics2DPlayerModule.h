#pragma once
// What the 2D physics module gives the player and the scripts, installed by
// the bindings' registration (the module itself sits below both): the
// player's 2D physics module interface and its two loop steps, and the
// managed Collision2D of the collision messages. The internal calls are
// RegisterPhysics2DInternalCalls (Physics2DBindings.h).

void InstallPhysics2DPlayerModule();
void RemovePhysics2DPlayerModule();
