// The script API's value types and Mathf against an independent reference:
// math_reference_table.py computes the expected results of a table of
// random and chosen inputs in float32 arithmetic of its own; the managed
// MathCases (MathScripts.dll) runs the same inputs through VeltoEngine.dll
// and its internal calls; every row must match, bit for bit where the order
// of the operations is fixed, within 1e-6 where elementary functions of two
// libraries meet.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Compares results computed by managed code with a table that a Python script writes afresh.
// ExpectRowsMatch joins the steps: ReferenceTable runs the script and reads its file, RunManaged
// passes the chosen rows to MathCases.Run as one text, and RowMatches judges each result by the
// comparison its row asks for. Rows and results are paired by position, so the managed side must
// answer one line per row, in order. The fixture loads a scripting manager for each test, and the
// last two tests call a script method directly without the table.
constexpr const char* kMathScriptsAssembly = "MathScripts.dll";

// One table line, split at '|'. The expected column holds 32-bit words in hexadecimal, or a text
// starting with "throws:". The compare column reads "c:" and a scale for a close comparison;
// anything else means bit for bit.
struct TableRow
{
    std::string op;
    std::string compare;
    std::string inputs;
    std::string expected;
};

// An empty part in the middle is kept, but a separator at the very end adds none: "a|b|" gives two
// parts and an empty text gives none. RunManaged relies on this when the results end in a line
// break.
std::vector<std::string> SplitText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// Reads blank-separated hexadecimal words, the raw bits of floats or integers: "3F800000 40000000"
// stands for 1.0 and 2.0 where the row holds floats.
std::vector<std::uint32_t> ParseWords(const std::string& text)
{
    std::vector<std::uint32_t> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word)
        words.push_back(static_cast<std::uint32_t>(std::strtoul(word.c_str(), nullptr, 16)));
    return words;
}

// Copies the bits instead of casting a pointer, which the aliasing rules of C++ do not allow.
// 0x3F800000 gives 1.0.
float WordToFloat(std::uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// An exponent of all ones with a nonzero fraction: 0x7FC00000 is a NaN, while 0x7F800000 is
// infinity and is not.
bool IsNaNWord(std::uint32_t word)
{
    return (word & 0x7F800000u) == 0x7F800000u && (word & 0x007FFFFFu) != 0;
}

/// Words agree bit for bit, or both are NaN (whose bits the processor picks).
/// A close row holds floats only; they may differ by 1e-6 of the larger of
/// the expected value and the row's scale.
bool WordsMatch(std::uint32_t expected, std::uint32_t actual, bool close, double scale)
{
    // Equal infinities are settled here. An exact row also tells 0 from -0, whose bits differ; a
    // close row accepts the pair further down, because their difference is zero.
    if (expected == actual || (IsNaNWord(expected) && IsNaNWord(actual)))
        return true;
    if (!close)
        return false;
    // Widened to double so that the difference and the tolerance are not rounded to float
    // themselves.
    const double e = WordToFloat(expected);
    const double a = WordToFloat(actual);
    // Needed before the tolerance: an expected infinity would make both the difference and the
    // tolerance infinite, and any finite result would pass.
    if (!std::isfinite(e) || !std::isfinite(a))
        return false;
    // The scale helps where large terms cancel. With an expected value of 0.00000001 and a scale
    // of 2 the tolerance is 0.000002, so a result of 0 passes; with a scale of 0 it would fail.
    return std::fabs(a - e) <= 1e-6 * std::max(std::fabs(e), scale);
}

bool RowMatches(const TableRow& row, const std::string& actual)
{
    // As soon as either side threw, the texts must be equal. This comes before the parsing, which
    // would turn the words of an exception text into numbers.
    if (row.expected.rfind("throws:", 0) == 0 || actual.rfind("throws:", 0) == 0)
        return row.expected == actual;
    const std::vector<std::uint32_t> expected = ParseWords(row.expected);
    const std::vector<std::uint32_t> got = ParseWords(actual);
    if (expected.size() != got.size())
        return false;
    // "c:2.5" gives a close comparison with a scale of 2.5; the two characters of the prefix are
    // skipped.
    const bool close = row.compare.rfind("c:", 0) == 0;
    const double scale = close ? std::atof(row.compare.c_str() + 2) : 0.0;
    for (size_t i = 0; i < expected.size(); ++i)
        if (!WordsMatch(expected[i], got[i], close, scale))
            return false;
    return true;
}

class MathValueTypesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        std::error_code error;
        // The assembly and its Mono debug symbols are copied together so that they stay a matching
        // pair. Files from the test before are overwritten.
        for (const char* suffix : {"", ".mdb"})
        {
            const std::string file = std::string(kMathScriptsAssembly) + suffix;
            fs::copy_file(fs::path(VELTO_MATH_SCRIPTS_DIR) / file, fs::path(GetScriptingTestManagedFolder()) / file,
                          fs::copy_options::overwrite_existing, error);
            // A failure here ends SetUp; googletest then skips the test body but still runs
            // TearDown, which is why m_Manager starts as null and is checked there.
            ASSERT_FALSE(error) << "copying " << file << ": " << error.message();
        }
        m_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({kMathScriptsAssembly}));
        m_Cases = FindTestClass("MathTests", "MathCases");
        ASSERT_NE(m_Cases, nullptr) << "the math test scripts did not load";
    }

    void TearDown() override
    {
        if (m_Manager != nullptr)
            DestroyObjectAndFree(m_Manager);
    }

    /// The reference table, made by the script now, in the scratch folder.
    static std::vector<TableRow> ReferenceTable()
    {
        const std::string path = GetScriptingTestDataFolder() + "/math_reference_table.txt";
        // The single quotes keep paths with blanks in one piece for the shell.
        const std::string command = std::string("python3 '") + VELTO_MATH_TABLE_SCRIPT + "' '" + path + "'";
        const int status = std::system(command.c_str());
        // Not a fatal assertion, because those need a function that returns void. The row count
        // below is checked in the same way.
        EXPECT_EQ(status, 0) << command;
        std::vector<TableRow> rows;
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line))
        {
            const std::vector<std::string> columns = SplitText(line, '|');
            if (columns.size() == 4)
                rows.push_back({columns[0], columns[1], columns[2], columns[3]});
        }
        // Guards against a table that was cut short, which would otherwise only lower the number
        // of cases tested.
        EXPECT_GT(rows.size(), 1000u) << "the reference table is short";
        return rows;
    }

    /// The managed results of the rows, one line each.
    std::vector<std::string> RunManaged(const std::vector<TableRow>& rows)
    {
        std::string table;
        // The expected column is sent empty, so the managed code cannot see the answer it is
        // checked against.
        for (const TableRow& row : rows)
            table += row.op + "|" + row.compare + "|" + row.inputs + "|\n";
        // A string is a reference type, so the object itself is the argument, not a pointer to a
        // variable holding it.
        void* arguments[] = {CreateScriptingStringFromStdString(table)};
        MonoObject* exception = nullptr;
        MonoObject* result = InvokeStaticTestMethod(m_Cases, "Run", arguments, &exception);
        EXPECT_EQ(exception, nullptr) << "MathCases.Run threw";
        // The empty list makes the size check in ExpectRowsMatch fail, so an exception cannot pass
        // for a result.
        if (result == nullptr || exception != nullptr)
            return {};
        return SplitText(ScriptingStringToStdString(reinterpret_cast<MonoString*>(result)), '\n');
    }

    /// Every row of the named operations matches the reference.
    void ExpectRowsMatch(const std::vector<std::string>& ops)
    {
        std::vector<TableRow> rows;
        for (const TableRow& row : ReferenceTable())
            if (std::find(ops.begin(), ops.end(), row.op) != ops.end())
                rows.push_back(row);
        // Without this check an operation misspelled here or dropped from the table would pass
        // with no rows compared.
        for (const std::string& op : ops)
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const TableRow& row) { return row.op == op; }))
                << "no reference rows for " << op;
        const std::vector<std::string> results = RunManaged(rows);
        // Fatal, because the loop below indexes both lists with the same counter.
        ASSERT_EQ(results.size(), rows.size());
        int mismatches = 0;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            if (RowMatches(rows[i], results[i]))
                continue;
            // Prints the first 15 mismatches in full and merely counts the rest, so that one
            // broken operation does not flood the log. The total is reported after the loop.
            if (++mismatches <= 15)
                ADD_FAILURE() << rows[i].op << " (" << rows[i].compare << ") of " << rows[i].inputs
                              << "\n  expected " << rows[i].expected << "\n  got      " << results[i];
        }
        EXPECT_EQ(mismatches, 0) << "of " << rows.size() << " rows";
    }

    MonoManager* m_Manager = nullptr;
    MonoClass* m_Cases = nullptr;
};

TEST_F(MathValueTypesTest, Vector3InScriptCode)
{
    ExpectRowsMatch({"Vector3.Lerp", "Vector3.MoveTowards", "Vector3.Cross", "Vector3.Reflect", "Vector3.Normalize",
                     "Vector3.Project", "Vector3.Exclude", "Vector3.Angle", "Vector3.Distance",
                     "Vector3.ClampMagnitude", "Vector3.SmoothDamp", "Vector3.Compare", "Vector3.Index"});
}

TEST_F(MathValueTypesTest, Vector3ThroughTheEngine)
{
    ExpectRowsMatch({"Vector3.Slerp", "Vector3.RotateTowards", "Vector3.OrthoNormalize2", "Vector3.OrthoNormalize3"});
}

TEST_F(MathValueTypesTest, Vector2AndVector4)
{
    ExpectRowsMatch({"Vector2.Normalize", "Vector2.MoveTowards", "Vector2.Angle", "Vector2.ClampMagnitude",
                     "Vector2.Compare", "Vector2.Index", "Vector4.Normalize", "Vector4.MoveTowards", "Vector4.Project",
                     "Vector4.Compare", "Vector4.Index"});
}

TEST_F(MathValueTypesTest, QuaternionInScriptCode)
{
    ExpectRowsMatch({"Quaternion.Multiply", "Quaternion.Rotate", "Quaternion.Compare", "Quaternion.Angle",
                     "Quaternion.RotateTowards", "Quaternion.Index"});
}

TEST_F(MathValueTypesTest, QuaternionThroughTheEngine)
{
    ExpectRowsMatch({"Quaternion.AngleAxis", "Quaternion.AxisAngle", "Quaternion.FromToRotation",
                     "Quaternion.LookRotation", "Quaternion.Slerp", "Quaternion.UnclampedSlerp", "Quaternion.Lerp",
                     "Quaternion.Inverse", "Quaternion.Euler", "Quaternion.EulerAngles", "Quaternion.ToAngleAxis"});
}

TEST_F(MathValueTypesTest, Matrix4x4)
{
    ExpectRowsMatch({"Matrix4x4.Multiply", "Matrix4x4.MultiplyPoint", "Matrix4x4.MultiplyVector",
                     "Matrix4x4.MultiplyVector4", "Matrix4x4.Invert", "Matrix4x4.TRS", "Matrix4x4.Ortho",
                     "Matrix4x4.Perspective", "Matrix4x4.IsIdentity", "Matrix4x4.Compare", "Matrix4x4.Index"});
}

TEST_F(MathValueTypesTest, BoundsRaysAndPlanes)
{
    ExpectRowsMatch({"Bounds.Contains", "Bounds.SqrDistance", "Bounds.IntersectRay", "Bounds.Encapsulate",
                     "Bounds.EncapsulateBounds", "Bounds.Intersects", "Bounds.Expand", "Bounds.SetMin", "Ray.GetPoint",
                     "Plane.Raycast", "Plane.Sides", "Plane.ThreePoints"});
}

TEST_F(MathValueTypesTest, Rect)
{
    ExpectRowsMatch({"Rect.Contains", "Rect.Overlaps", "Rect.OrderMinMax", "Rect.Setters", "Rect.Normalized",
                     "Rect.Compare"});
}

TEST_F(MathValueTypesTest, ColorAndColor32)
{
    ExpectRowsMatch({"Color.ToColor32", "Color32.ToColor", "Color32.Lerp", "Color.Lerp", "Color.Grayscale",
                     "Color.Linear", "Color.Gamma", "Color.Compare", "Color.Index"});
}

TEST_F(MathValueTypesTest, MathfInScriptCode)
{
    ExpectRowsMatch({"Mathf.Approximately", "Mathf.InverseLerp", "Mathf.LerpAngle", "Mathf.DeltaAngle",
                     "Mathf.MoveTowards", "Mathf.MoveTowardsAngle", "Mathf.SmoothStep", "Mathf.Gamma", "Mathf.Repeat",
                     "Mathf.PingPong", "Mathf.SmoothDamp", "Mathf.SmoothDampAngle", "Mathf.LineIntersection",
                     "Mathf.LineSegmentIntersection", "Mathf.Rounding", "Mathf.AbsInt", "Mathf.MinMaxLists"});
}

TEST_F(MathValueTypesTest, MathfThroughTheEngine)
{
    ExpectRowsMatch({"Mathf.PowerOfTwo", "Mathf.ColorSpace", "Mathf.PerlinNoise"});
}

TEST_F(MathValueTypesTest, LookRotationOfAZeroViewLogsAndGivesIdentity)
{
    // Has to exist before the call so that the message is captured.
    ScriptingConsoleCapture console;
    MonoObject* identity = InvokeStaticTestMethod(m_Cases, "LookRotationOfZero", nullptr);
    EXPECT_EQ(UnboxInt(identity), 1);
    EXPECT_EQ(console.CountEntries("Look rotation viewing vector is zero"), 1);
    // The message counts as an entry but not as an error: the call logs it and still returns the
    // identity.
    EXPECT_EQ(console.CountErrors(), 0);
}

TEST_F(MathValueTypesTest, TextFormsGoThroughTheFormatter)
{
    MonoObject* text = InvokeStaticTestMethod(m_Cases, "Texts", nullptr);
    ASSERT_NE(text, nullptr);
    // Six text forms joined by '|'. They fix the number of decimals as well as the wording: one in
    // the first form, two in the second, none in the RGBA form.
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(text)),
              "(1.0, 2.2, -3.0)|(0.50, 1.00)|RGBA(1, 2, 3, 4)|Center: (0.0, 0.0, 0.0), Extents: (0.5, 0.5, 0.5)|"
              "(x:1.00, y:2.00, width:3.00, height:4.00)|Origin: (0.0, 0.0, 0.0), Dir: (0.0, 1.0, 0.0)");
}
} // namespace

int main(int argc, char** argv)
{
    return RunScriptingTests(argc, argv);
}
