// Brings the engine up as the data builder does, with the tests' own class
// and the GUI's internal calls, runs the tests and takes it down again.
// Without those calls a GUIStyle's finalizer throws at shutdown, which ends
// the runtime's finalizer thread and leaves its cleanup waiting 40 s.

#include "DataBuilder/DataBuilderEngine.h"
#include "DataBuilder/DataBuilderScripting.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"
#include "Runtime/bindings/imgui/RegisterIMGUIBindings.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    SetDataBuilderExtraBindings(&InitializeIMGUIBindings);
    StartDataBuilderEngine(&RegisterDataBuilderTestClasses);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    StopDataBuilderEngine();
    return result;
}
