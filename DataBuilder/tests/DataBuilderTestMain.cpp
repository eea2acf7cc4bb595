// Brings the engine up as the data builder does, with the tests' own class,
// runs the tests and takes it down again.

#include "DataBuilder/DataBuilderEngine.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    StartDataBuilderEngine(&RegisterDataBuilderTestClasses);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    StopDataBuilderEngine();
    return result;
}
