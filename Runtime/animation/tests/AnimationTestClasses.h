#pragma once
// The classes animation reaches, for the test programs that bring the
// object model up themselves: textures, shaders and renderers (material,
// blend-shape and sprite curves), the script classes (script curves and
// events) and the animation classes. Call before RegisterAllClasses.

void RegisterAnimationTestClasses();
/// After the tests: the modules' cleanups, in reverse order.
void CleanupAnimationTestClasses();
