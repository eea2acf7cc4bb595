#pragma once
// The animation module's classes, for the module's registration and for
// test programs that bring the object model up themselves.

void RegisterAnimationClasses();
