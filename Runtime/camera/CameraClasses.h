#pragma once
// The classes of the cameras module, entered in the class registry's list
// before the registry starts (engine start, or a test's main).

void RegisterCameraClasses();
