// Out-of-range script arguments, binding by binding, in the player. The
// fixture's sweep finds every public constructor, method and property setter
// of the engine module with a numeric, enumeration, float-structure or array
// parameter, and calls each once per hostile value in each such place (0,
// -1, NaN, the infinities, 2^31-1, the most negative int, a huge array, an
// empty one, null, arrays of those values); every call must return within a
// second and add less than 256 MB to the peak memory, and the run must go on.
// The named rows below give the answers a clamp or an error fixes.
//
// A module whose bindings join the engine module is swept with nothing to
// add; it adds a row to NamedRows() (and a probe to NamedArguments.cs) for
// each clamp or error it names, and to SkippedMembers() only a member whose
// effect is to end or replace the run itself.

#include "Classes/tests/FixtureRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using ShellTests::BuildFixture;
using ShellTests::FixtureRun;
using ShellTests::OutputTail;
using ShellTests::RunFixture;
using ShellTests::RunResult;

struct SkippedMember
{
    const char* member;
    const char* reason;
};

const std::vector<SkippedMember>& SkippedMembers()
{
    static const std::vector<SkippedMember> members = {
        {"VeltoEngine.Application.LoadLevel", "replaces the scene, the sweep with it"},
        {"VeltoEngine.Application.LoadLevelAsync", "replaces the scene, the sweep with it"},
        {"VeltoEngine.Application.LoadLevelAdditive", "loads the level again beside the sweep"},
        {"VeltoEngine.Application.LoadLevelAdditiveAsync", "loads the level again beside the sweep"},
    };
    return members;
}

struct NamedRow
{
    const char* probe;
    const char* answer;
    /// What the log must say, or nothing.
    std::vector<const char*> reports;
};

const std::vector<NamedRow>& NamedRows()
{
    static const std::vector<NamedRow> rows = {
        {"PackTexturesWithNegativePadding", "as padding 0", {}},
        {"LightIntensityOutOfRange", "2 8 0", {}},
        {"MeshTopologyOutOfRange", "Triangles 0",
         {"Failed setting indices. The topology 77 is none of the mesh topologies (0 to 5); the indices are left as "
          "they were."}},
        {"MeshVertexLimit", "65535 65535", {"Mesh.vertices is too large. A mesh may not have more than 65535 vertices."}},
        {"PolygonPrimitiveSides", "5 1",
         {"Cannot create a 2D polygon primitive collider with less than two sides.",
          "Cannot create a 2D polygon primitive collider with more than 10000 sides.",
          "A 2D polygon collider may have at most 65535 paths; 2147483647 were asked for."}},
        {"PrimitiveTypeOutOfRange", "True True", {}},
        {"LoadingPriorityKeepsAnyValue", "-1 3 2147483647", {}},
    };
    return rows;
}

} // namespace

TEST(BindingArguments, EveryNumericAndArrayArgumentOutOfRangeGivesAnAnswerInTime)
{
    FixtureRun fixture;
    const RunResult built = BuildFixture(VELTO_BINDING_ARGUMENTS_FIXTURE, "binding-arguments", fixture);
    const std::string& data = fixture.data;
    ASSERT_EQ(built.exitCode, 0) << built.output;
    {
        std::ofstream skipped(data + "/binding-arguments-skip.txt");
        for (const SkippedMember& member : SkippedMembers())
            skipped << member.member << " " << member.reason << "\n";
        std::ofstream named(data + "/binding-arguments-named.txt");
        for (const NamedRow& row : NamedRows())
            named << row.probe << "\n";
    }

    const RunResult run = RunFixture(fixture, 20, 1200);
    std::string last;
    std::ifstream now(data + "/binding-arguments-now.txt");
    std::getline(now, last);
    EXPECT_EQ(run.exitCode, 0) << "last call: " << last << "\n" << OutputTail(run.output);
    EXPECT_NE(run.output.find("binding-arguments: done"), std::string::npos) << "last call: " << last;

    // The sweep reaches the bindings: a thousand members at least, none slow, none heavy.
    const std::string summary = "binding-arguments: swept ";
    const size_t at = run.output.find(summary);
    ASSERT_NE(at, std::string::npos) << OutputTail(run.output);
    int members = 0, calls = 0, slow = -1, heavy = -1;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at + summary.size(), "%d members in %d calls, %d slow, %d heavy",
                          &members, &calls, &slow, &heavy),
              4);
    EXPECT_GE(members, 1000);
    EXPECT_EQ(slow, 0);
    EXPECT_EQ(heavy, 0);
    // A request the system refuses never shows in the peak; the memory
    // manager names it.
    const size_t refused = run.output.find("Could not allocate memory");
    EXPECT_EQ(refused, std::string::npos) << run.output.substr(refused == std::string::npos ? 0 : refused, 300);
    for (const char* kind : {"binding-arguments: slow ", "binding-arguments: heavy "})
    {
        for (size_t found = run.output.find(kind); found != std::string::npos; found = run.output.find(kind, found + 1))
            ADD_FAILURE() << run.output.substr(found, run.output.find('\n', found) - found);
    }

    for (const NamedRow& row : NamedRows())
    {
        EXPECT_NE(run.output.find(std::string("binding-arguments: named ") + row.probe + " = " + row.answer + "\n"),
                  std::string::npos)
            << row.probe;
        for (const char* report : row.reports)
            EXPECT_NE(run.output.find(report), std::string::npos) << row.probe << ": " << report;
    }
}
