// Brings the object model up with the audio classes, as the player does.

#include "Runtime/audio/RegisterAudio.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterAudioClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv);
}
