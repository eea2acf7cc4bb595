/*
 * Checks the internal calls the bindings hand the runtime against a list of names kept in a text
 * file, one a line. The registrations are replayed into a recording callback, and the result must
 * match in content, order and number.
 */
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/bindings/RegisterBindings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace
{
std::vector<std::string>& Registered()
{
    // The recording lambda captures nothing, so it reaches the list through this static.
    static std::vector<std::string> names;
    return names;
}

std::vector<std::string> ReadKeptNames()
{
    std::vector<std::string> names;
    std::ifstream file(VELTO_INTERNAL_CALL_NAMES);
    for (std::string line; std::getline(file, line);)
    {
        if (!line.empty())
            names.push_back(line);
    }
    return names;
}
} // namespace

TEST(RegisterBindings, HandsTheRuntimeEveryKeptInternalCallInItsOrder)
{
    const std::vector<std::string> kept = ReadKeptNames();
    // A file that cannot be opened also reads as an empty list, so the path is printed.
    ASSERT_FALSE(kept.empty()) << VELTO_INTERNAL_CALL_NAMES;

    InitializeBindings();
    // Twice: a module that initializes again must not register its calls twice.
    InitializeBindings();
    Registered().clear();
    RunInternalCallRegistrations([](const char* name, InternalCallFunction function) {
        EXPECT_NE(function, nullptr) << name;
        Registered().push_back(name);
    });

    std::cout << Registered().size() << " internal calls registered, " << kept.size() << " kept\n";
    for (const std::string& name : Registered())
        std::cout << "  " << name << "\n";
    EXPECT_EQ(Registered().size(), kept.size());
    EXPECT_EQ(Registered(), kept);
    // A set drops duplicates, so a repeated name makes it smaller than the list.
    EXPECT_EQ(std::set<std::string>(Registered().begin(), Registered().end()).size(), Registered().size())
        << "a name registered twice";
}
