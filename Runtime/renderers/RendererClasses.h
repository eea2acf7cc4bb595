#pragma once
// The classes of the renderers module, entered in the class registry's list
// before the registry starts (engine start, or a test's main).

void RegisterRendererClasses();
