// Brings the object model up with the texture, renderer and text classes and
// the FreeType library, as the player does, without a graphics device: the
// fonts write their glyphs into their textures' own pixels.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/text/RegisterText.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    RegisterRendererClasses();
    InitializeText();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv, &CleanupText);
}
