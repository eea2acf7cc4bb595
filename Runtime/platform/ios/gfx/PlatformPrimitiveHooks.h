#pragma once
// Joins the renderers to the player's primitives (GameObject.CreatePrimitive):
// the renderer of a new primitive takes the shared default material, and its
// mesh filter the built-in mesh of the primitive's shape. Main thread.

class GameObject;

/// What the dressing hook does, callable on its own.
void DressPrimitive(GameObject& primitive, const char* meshFileName);

/// Installs DressPrimitive as the primitives' dressing hook; the shell calls it
/// with the shader hooks.
void InstallPrimitiveHooks();
