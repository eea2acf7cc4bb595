#pragma once
// The 3D physics classes handed to the object model's class registration,
// in the order the module registers them. Call before RegisterAllClasses:
// the module's registration does, and so do the data builder and the test
// programs that bring the engine up themselves.

void RegisterPhysicsClasses();
/// The module's classes over renderer classes (the skinned cloth, the cloth
/// renderer), apart from the rest:
/// a program that stands in for the renderer classes registers only those above.
void RegisterPhysicsRendererClasses();
