#pragma once
// A test suite whose oracle is Mesa: one context for the suite, and every
// case skipped, saying why, where no OpenGL ES 3 context can be made.

#include "Runtime/image/tests/MesaTextures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ImageTests
{
class MesaTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        s_Mesa = MesaTextures::Create(why);
        if (s_Mesa == nullptr)
            s_Why = why;
    }
    static void TearDownTestSuite() { s_Mesa.reset(); }
    void SetUp() override
    {
        if (s_Mesa == nullptr)
            GTEST_SKIP() << "Mesa cannot be the oracle here: " << s_Why;
    }

    inline static std::unique_ptr<MesaTextures> s_Mesa;
    inline static std::string s_Why;
};
} // namespace ImageTests
