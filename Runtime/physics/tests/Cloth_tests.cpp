// The interactive cloth: its random acceleration against the Python
// generator (cloth_random.py) bit for bit, the setters' range checks and
// what they write into the kit cloth, rebuilds on density and tearability,
// the pause count (a cloth loaded disabled and then enabled runs again),
// a flag held by a collider, a torn sheet without pressure, and the
// draw buffers of a mesh whose welded vertices carry their own attributes;
// the cloth renderer's bounds and its pause while unseen; the skinned cloth
// held near its skinned places, its fade, and its scenes' jobs on workers
// equal to a run without them.

#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/cloth/ClothRenderer.h"
#include "Runtime/physics/cloth/ClothScenes.h"
#include "Runtime/physics/cloth/InteractiveCloth.h"
#include "Runtime/physics/cloth/SkinnedCloth.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/module/PhysicsModuleOperations.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"
#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

namespace
{
/// A square of n x n vertices in the xz plane at height y, centred on x = z = 0.
struct Sheet
{
    // Stored row by row, so vertex row * n + column is a fixed place in the grid. The tests below
    // use this to pick whole rows, edges and corners by index.
    std::vector<Vector3f> points;
    std::vector<UInt32> triangles;
};

Sheet MakeSheet(int n, float spacing, float y)
{
    Sheet sheet;
    // Half the sheet's width, which centres it: with n = 6 and spacing 0.2 it is 0.5, so the
    // columns run from x = -0.5 to x = 0.5 and the rows do the same in z.
    const float half = 0.5f * spacing * static_cast<float>(n - 1);
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            sheet.points.emplace_back(column * spacing - half, y, row * spacing - half);
    for (int row = 0; row + 1 < n; ++row)
        for (int column = 0; column + 1 < n; ++column)
        {
            // The four corners of one grid square: a and b on this row, c and d below them on the
            // next. With n = 3 the first square gives 0, 3, 1 and 1, 3, 4. In both triangles the
            // cross product of the first two edges points to +y, so the sheet faces up.
            const UInt32 a = static_cast<UInt32>(row * n + column), b = a + 1, c = a + static_cast<UInt32>(n), d = c + 1;
            sheet.triangles.insert(sheet.triangles.end(), {a, c, b, b, c, d});
        }
    return sheet;
}

NxVec3 Nx(const Vector3f& v)
{
    return NxVec3(v.x, v.y, v.z);
}

UInt32 Bits(float value)
{
    UInt32 bits;
    // Copying the bytes is the defined way to read a float's pattern. Comparing patterns also
    // tells 0 from -0, which compare equal as floats.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

std::string RunOracle(const std::string& arguments)
{
    // The two macros are string literals naming the interpreter and the script. The first is made
    // a std::string so that + joins text instead of adding pointers.
    const std::string command = std::string(VELTO_PYTHON) + " " + VELTO_CLOTH_RANDOM_ORACLE + " " + arguments;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256];
        // A line longer than the buffer arrives in several pieces, and appending them puts it
        // together again.
        while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
            output += buffer;
        // pclose waits for the script and returns its exit status, so a script that fails is
        // reported with its command line and not only as differing text.
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return output;
}

int CountMessages(const testsupport::LogCapture& log, const std::string& text)
{
    int count = 0;
    // Counts log entries, not occurrences: the comparison adds 0 or 1 however often the text
    // stands in one message.
    for (const testsupport::LoggedEntry& entry : log.Entries())
        count += entry.message.find(text) != std::string::npos;
    return count;
}
} // namespace

class ClothTest : public PhysicsScene
{
protected:
    // Builds a cloth in the order a loaded object would see: component and settings first,
    // activation last. The kit cloth exists only while the object is active, so whatever the
    // before callback sets is already stored when the kit cloth is built.
    InteractiveCloth& MakeCloth(const char* name, const Sheet& sheet, bool normals = true,
                                const std::function<void(InteractiveCloth&)>& before = nullptr)
    {
        Mesh& mesh = MakeMesh(sheet.points, sheet.triangles);
        if (normals)
            mesh.RecalculateNormals();
        GameObject& gameObject = MakeObject(name);
        // Kept inactive until the mesh is set, since activation is what builds the kit cloth.
        gameObject.SetActive(false);
        InteractiveCloth& cloth = Add<InteractiveCloth>(gameObject);
        if (before)
            before(cloth);
        cloth.SetMesh(PPtr<Mesh>(&mesh));
        gameObject.SetActive(true);
        return cloth;
    }
    /// As the player loop runs them: the fixed behaviours, then the step.
    void FixedSteps(const std::vector<InteractiveCloth*>& cloths, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // Each cloth gets its FixedUpdate before the one shared step, so what it writes into
            // its kit cloth counts for that same step.
            for (InteractiveCloth* cloth : cloths)
                cloth->FixedUpdate();
            Step();
        }
    }
    static std::vector<Vector3f> Vertices(const Cloth& cloth)
    {
        // A copy, because GetVertices points at the cloth's live positions, which change with the
        // next step.
        return std::vector<Vector3f>(cloth.GetVertices(), cloth.GetVertices() + cloth.GetVertexCount());
    }
};

TEST_F(ClothTest, TheRandomAccelerationIsThePythonGeneratorsBitForBit)
{
    const Sheet sheet = MakeSheet(3, 0.1f, 1.0f);
    InteractiveCloth& a = MakeCloth("a", sheet);
    InteractiveCloth& b = MakeCloth("b", sheet);
    ASSERT_NE(a.GetKitCloth(), nullptr);
    a.SetExternalAcceleration(Vector3f(0.0f, -1.0f, 0.5f));
    a.SetRandomAcceleration(Vector3f(1.0f, 2.0f, 0.25f));
    // Without a random part the acceleration is exactly the external one,
    // and the cloth still takes its words from the shared generator.
    b.SetExternalAcceleration(Vector3f(3.0f, 0.1f, -7.0f));
    // The generator is shared by all cloths, so it is put back to its start only after both are
    // built and right before the loop. From here on the order of the FixedUpdate calls alone
    // decides which words each cloth gets.
    Cloth::ReseedRandomAcceleration();
    std::ostringstream mine;
    char line[64];
    // a goes before b in each of the 40 steps, giving 80 lines. Swapping them would hand a's words
    // to b and break the match with the script.
    for (int step = 0; step < 40; ++step)
        for (InteractiveCloth* cloth : {&a, &b})
        {
            // No physics step is needed: FixedUpdate itself writes the acceleration into the kit
            // cloth, from where the next line reads it back.
            cloth->FixedUpdate();
            const NxVec3 got = cloth->GetKitCloth()->getExternalAcceleration();
            std::snprintf(line, sizeof(line), "%08x %08x %08x\n", Bits(got.x), Bits(got.y), Bits(got.z));
            mine << line;
        }
    // The arguments are the 40 steps, then for each cloth its external and its random
    // acceleration: 0 -1 0.5 with 1 2 0.25 for a, and 3 0.1 -7 with three zeros for b. They must
    // be kept equal to the values set above.
    EXPECT_EQ(mine.str(), RunOracle("40 0 -1 0.5 1 2 0.25 3 0.1 -7 0 0 0"));
    EXPECT_EQ(Cloth::RandomUnit(0), 0.0f);
    // The largest word rounds to exactly 1: the spread reaches -1.
    EXPECT_EQ(Cloth::RandomUnit(0xFFFFFFFFu), 1.0f);
}

TEST_F(ClothTest, SettersReportAndClampOutOfRangeValuesToUsableOnes)
{
    InteractiveCloth& cloth = MakeCloth("sheet", MakeSheet(3, 0.1f, 1.0f));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    const std::string positive = "value must be greater than 0";
    const std::string notNegative = "value must be greater than or equal to 0";
    const std::string atMostOne = "value must be smaller than or equal to 1";
    // One setter call with a bad value. The lambdas in the table capture nothing, so they convert
    // to these plain function pointers, and message points at one of the strings above, which
    // outlive the table.
    struct Case
    {
        const char* name;
        void (*set)(InteractiveCloth&, float);
        float (*get)(const InteractiveCloth&);
        float value;
        float stored;
        const std::string* message;
    };
    // NaN makes every ordered comparison false, so a range check written as value < 0 would let it
    // pass. The cases want it handled like a value under the lower limit: thickness NaN stores 0.2
    // and friction NaN stores 0.
    const float nan = std::nanf("");
    const Case cases[] = {
        // Values of 0 or less the kit would refuse: the reset values instead.
        {"thickness -1", [](InteractiveCloth& c, float v) { c.SetThickness(v); },
         [](const InteractiveCloth& c) { return c.GetThickness(); }, -1.0f, 0.2f, &positive},
        {"thickness NaN", [](InteractiveCloth& c, float v) { c.SetThickness(v); },
         [](const InteractiveCloth& c) { return c.GetThickness(); }, nan, 0.2f, &positive},
        {"stretching 0", [](InteractiveCloth& c, float v) { c.SetStretchingStiffness(v); },
         [](const InteractiveCloth& c) { return c.GetStretchingStiffness(); }, 0.0f, 1.0f, &positive},
        {"stretching 2", [](InteractiveCloth& c, float v) { c.SetStretchingStiffness(v); },
         [](const InteractiveCloth& c) { return c.GetStretchingStiffness(); }, 2.0f, 1.0f, &atMostOne},
        {"density 0", [](InteractiveCloth& c, float v) { c.SetDensity(v); },
         [](const InteractiveCloth& c) { return c.GetDensity(); }, 0.0f, 1.0f, &positive},
        {"bending -1", [](InteractiveCloth& c, float v) { c.SetBendingStiffness(v); },
         [](const InteractiveCloth& c) { return c.GetBendingStiffness(); }, -1.0f, 0.0f, &notNegative},
        {"damping 3", [](InteractiveCloth& c, float v) { c.SetDamping(v); },
         [](const InteractiveCloth& c) { return c.GetDamping(); }, 3.0f, 1.0f, &atMostOne},
        {"friction NaN", [](InteractiveCloth& c, float v) { c.SetFriction(v); },
         [](const InteractiveCloth& c) { return c.GetFriction(); }, nan, 0.0f, &notNegative},
        {"pressure -2", [](InteractiveCloth& c, float v) { c.SetPressure(v); },
         [](const InteractiveCloth& c) { return c.GetPressure(); }, -2.0f, 0.0f, &notNegative},
        {"attachment response 1.5", [](InteractiveCloth& c, float v) { c.SetAttachmentResponse(v); },
         [](const InteractiveCloth& c) { return c.GetAttachmentResponse(); }, 1.5f, 1.0f, &atMostOne},
        {"tear factor -1", [](InteractiveCloth& c, float v) { c.SetTearFactor(v); },
         [](const InteractiveCloth& c) { return c.GetTearFactor(); }, -1.0f, 0.0f, &notNegative},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so that the expected count of 1 belongs to this call alone.
        // Several cases share the same message text.
        testsupport::LogCapture log;
        c.set(cloth, c.value);
        EXPECT_EQ(c.get(cloth), c.stored) << c.name;
        EXPECT_EQ(CountMessages(log, *c.message), 1) << c.name;
    }
    // The clamped values reached the live kit cloth, which took them.
    EXPECT_EQ(cloth.GetKitCloth()->getThickness(), 0.2f);
    // The kit cloth is fetched again for each check and not held in a reference, since setting a
    // different density replaces it. The cases all ran on this one cloth, so these are the values
    // that the last case of each setting left behind.
    EXPECT_EQ(cloth.GetKitCloth()->getStretchingStiffness(), 1.0f);
    EXPECT_EQ(cloth.GetKitCloth()->getDensity(), 1.0f);

    // Bending and damping switch their kit flags by being above 0.
    cloth.SetBendingStiffness(0.5f);
    // Tests one bit of the flag word. The flag and the stiffness are separate in the kit, so both
    // are checked: the bit here and the value in the next line.
    EXPECT_NE(cloth.GetKitCloth()->getFlags() & NX_CLF_BENDING, 0u);
    EXPECT_EQ(cloth.GetKitCloth()->getBendingStiffness(), 0.5f);
    cloth.SetBendingStiffness(0.0f);
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & NX_CLF_BENDING, 0u);
    cloth.SetDamping(0.0f);
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & NX_CLF_DAMPING, 0u);
    cloth.SetUseGravity(false);
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & NX_CLF_GRAVITY, 0u);
    // No step runs in this test, so the wake request left by the setters above is still pending.
    EXPECT_TRUE(cloth.IsWakePending());
}

TEST_F(ClothTest, DensityAndTearabilityRebuildTheKitClothOtherSettingsDoNot)
{
    InteractiveCloth& cloth = MakeCloth("sheet", MakeSheet(4, 0.1f, 1.0f));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // The height as built from the mesh. A rebuild later shows itself by vertex 0 being back at
    // exactly this value.
    const float startY = cloth.GetVertices()[0].y;
    FixedSteps({&cloth}, 10);
    const float fallenY = cloth.GetVertices()[0].y;
    // The sheet must have fallen visibly first, or staying in place and being rebuilt from the
    // mesh would look the same in the checks below.
    ASSERT_LT(fallenY, startY - 0.01f);

    // The same density, and the tear factor's own setter on a tearable cloth, keep the cloth where it fell.
    cloth.SetDensity(1.0f);
    // Friction is passed on to the existing kit cloth. Exact equality is right in the next check
    // because no step runs between the two readings.
    cloth.SetFriction(0.3f);
    EXPECT_EQ(cloth.GetVertices()[0].y, fallenY);
    EXPECT_EQ(cloth.GetKitCloth()->getFriction(), 0.3f);

    // A new density builds the cloth again from the mesh.
    cloth.SetDensity(2.0f);
    // The rebuild replaced the kit cloth, so its pointer has to be read again; one kept from
    // before would no longer be this cloth's.
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getDensity(), 2.0f);
    EXPECT_EQ(cloth.GetVertices()[0].y, startY);
    EXPECT_EQ(cloth.GetKitCloth()->getFlags() & NX_CLF_TEARABLE, 0u);
    EXPECT_TRUE(cloth.GetParentIndices().empty());

    // 0 to 1 makes it tearable, with room for twice the vertices and their parents.
    cloth.SetTearFactor(1.0f);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_NE(cloth.GetKitCloth()->getFlags() & NX_CLF_TEARABLE, 0u);
    // The 4 x 4 sheet has 16 vertices, so the list has 32 entries: the originals and as many again
    // for vertices that tearing adds. While the cloth could not tear the list was empty.
    EXPECT_EQ(cloth.GetParentIndices().size(), 2u * 16u);
    FixedSteps({&cloth}, 5);
    // Taken after five more steps, so the cloth is off its starting height again and a rebuild by
    // the next call would be noticed.
    const float tearableY = cloth.GetVertices()[0].y;
    // 1 to 2 only sets the kit's factor.
    cloth.SetTearFactor(2.0f);
    EXPECT_EQ(cloth.GetVertices()[0].y, tearableY);
    EXPECT_NE(cloth.GetKitCloth()->getFlags() & NX_CLF_TEARABLE, 0u);
}

TEST_F(ClothTest, ThePauseCountHoldsEveryReasonAndALoadedDisabledClothRunsWhenEnabled)
{
    InteractiveCloth& cloth = MakeCloth("sheet", MakeSheet(3, 0.1f, 1.0f));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // Holding a reference is fine in this part: pausing and resuming act on the same kit cloth
    // through its flags and its sleep state and do not rebuild it.
    NxCloth& kit = *cloth.GetKitCloth();
    cloth.SetEnabled(false);
    EXPECT_EQ(cloth.GetPauseCount(), 1);
    EXPECT_TRUE(cloth.IsPaused());
    EXPECT_TRUE(kit.isSleeping());
    // Both bits must be set together: a paused cloth neither moves nor collides. Masking first
    // leaves the other flags out of the comparison.
    EXPECT_EQ(kit.getFlags() & (NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION), NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION);
    // Made invisible too (as its renderer does): both causes must go.
    cloth.ChangePauseCount(1);
    // The count goes 0, 1 when disabled, 2 with the second cause, 1 here and 0 after the last
    // change. Only at 0 may the cloth run, so enabling it alone must not wake it.
    cloth.SetEnabled(true);
    EXPECT_EQ(cloth.GetPauseCount(), 1);
    EXPECT_TRUE(cloth.IsPaused());
    cloth.ChangePauseCount(-1);
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    EXPECT_FALSE(cloth.IsPaused());
    EXPECT_FALSE(kit.isSleeping());
    EXPECT_EQ(kit.getFlags() & (NX_CLF_STATIC | NX_CLF_DISABLE_COLLISION), 0u);

    // Loaded disabled: the stored flag is read without the switch.
    cloth.SetEnabled(false);
    dynamic_array<UInt8> bytes;
    {
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        cloth.Transfer(transfer);
        // Finishes the cached writer so that all written data is in bytes before the reader below
        // takes its size.
        transfer.GetCachedWriter().CompleteWriting();
    }
    // This one starts out enabled, with a pause count of 0. The read below then changes its
    // enabled flag behind the back of SetEnabled, so flag and count disagree until the awake call.
    InteractiveCloth& loaded = MakeCloth("loaded", MakeSheet(3, 0.1f, 2.0f));
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        loaded.Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    ASSERT_FALSE(loaded.GetEnabled());
    // Must bring the pause count in line with the flag just read. Without that, the later
    // SetEnabled(true) would take the count from 0 to -1 and not to 0.
    loaded.AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_NE(loaded.GetKitCloth(), nullptr);
    EXPECT_EQ(loaded.GetPauseCount(), 1);
    EXPECT_TRUE(loaded.IsPaused());
    loaded.SetEnabled(true);
    EXPECT_EQ(loaded.GetPauseCount(), 0);
    EXPECT_FALSE(loaded.IsPaused());
    // Vertex 4 is the middle of the 3 x 3 sheet. Its height is read after the load, so it does not
    // matter where the cloth stood before.
    const float before = loaded.GetVertices()[4].y;
    FixedSteps({&loaded}, 5);
    EXPECT_LT(loaded.GetVertices()[4].y, before) << "the enabled cloth falls";
}

TEST_F(ClothTest, AFlagHeldByAColliderKeepsItsHeldRowAndTheRestHangs)
{
    // Hung over a thin static box along its first row (z = -0.45).
    const Sheet sheet = MakeSheet(10, 0.1f, 2.0f);
    // The box spans the first row, whose x runs from -0.45 to 0.45. In z it is far thinner than
    // the 0.1 between rows, so the second row at z = -0.35 stays clear of it and only ten vertices
    // are held.
    BoxCollider& pole = MakeBox("pole", Vector3f(0.0f, 2.0f, -0.45f), Vector3f(1.2f, 0.05f, 0.05f), false);
    // The attachment is stored before activation, so it is in place when the kit cloth is built
    // and the first row never gets a free step.
    InteractiveCloth& flag = MakeCloth("flag", sheet, true, [&](InteractiveCloth& cloth) {
        std::vector<ClothAttachment> attachments(1);
        attachments[0].m_Collider = PPtr<Collider>(&pole);
        cloth.SetAttachedColliders(attachments);
        cloth.SetDamping(0.2f);
    });
    ASSERT_NE(flag.GetKitCloth(), nullptr);
    FixedSteps({&flag}, 150);
    const std::vector<Vector3f> p = Vertices(flag);
    // Indices 0 to 9 are the first row. After 150 steps each may be off its mesh place by a
    // millimetre at most.
    for (int column = 0; column < 10; ++column)
        EXPECT_LT(Magnitude(p[static_cast<size_t>(column)] - sheet.points[static_cast<size_t>(column)]), 1e-3f)
            << column;
    // The last vertex lies 0.9 from the held row. Hanging straight down it would be near y = 1.1,
    // so being below 1.4 shows a hanging sheet without asking for complete rest.
    EXPECT_LT(p.back().y, 2.0f - 0.6f) << "the free edge hangs";
    // Detached, the held row falls too.
    flag.DetachFromCollider(&pole);
    FixedSteps({&flag}, 20);
    // The row was within 0.001 of its place while held, so a drop of more than 0.05 can only come
    // from letting go.
    EXPECT_LT(flag.GetVertices()[0].y, 2.0f - 0.05f);
}

TEST_F(ClothTest, ATornSheetNamesItsParentsAndNeverHoldsPressureAgain)
{
    const int n = 6;
    const Sheet sheet = MakeSheet(n, 0.2f, 2.0f);
    InteractiveCloth& cloth = MakeCloth("torn", sheet, true, [](InteractiveCloth& c) {
        // Set before the build so that the cloth is tearable from the start. Going from 0 to a
        // positive factor on a live cloth would rebuild it.
        c.SetTearFactor(0.3f);
        c.SetPressure(1.0f);
    });
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    NxCloth& kit = *cloth.GetKitCloth();
    EXPECT_NE(kit.getFlags() & NX_CLF_PRESSURE, 0u);
    // Pins the left edge, x = -0.5, by its vertices 0, 6, 12 and so on up to 30, each at its own
    // mesh place.
    for (int row = 0; row < n; ++row)
        kit.attachVertexToGlobalPosition(static_cast<NxU32>(row * n), Nx(sheet.points[static_cast<size_t>(row * n)]));
    // Pulls until the cloth tears, for 60 steps at most so that a cloth that never tears ends in
    // the assertion below and not in an endless loop.
    for (int step = 1; step <= 60 && !cloth.IsTorn(); ++step)
    {
        for (int row = 0; row < n; ++row)
        {
            const size_t right = static_cast<size_t>(row * n + n - 1);
            // Attaching the vertex again gives it a new target, 0.05 further out each step. The
            // sheet is 1 wide, so at step 20 its right edge is asked to be at x = 1.5, which is
            // twice the width.
            kit.attachVertexToGlobalPosition(static_cast<NxU32>(right),
                                             Nx(sheet.points[right] + Vector3f(0.05f * step, 0.0f, 0.0f)));
        }
        FixedSteps({&cloth}, 1);
    }
    ASSERT_TRUE(cloth.IsTorn());
    EXPECT_EQ(kit.getFlags() & NX_CLF_PRESSURE, 0u);
    // A torn cloth must not get its pressure back through the setter either, so the bit is checked
    // again after a positive value.
    cloth.SetPressure(2.0f);
    EXPECT_EQ(kit.getFlags() & NX_CLF_PRESSURE, 0u);
    const UInt32 original = static_cast<UInt32>(n * n);
    // Brings the draw buffers up to date with the tear; the draw counts and indices below are read
    // from them.
    cloth.ProcessMeshForRenderer();
    ASSERT_GT(cloth.GetVertexCount(), original);
    EXPECT_EQ(cloth.GetDrawVertexCount(), cloth.GetVertexCount());
    // Vertices made by tearing follow the 36 originals. Each parent must be below 36, even for a
    // vertex split off another torn one, since only the originals have attributes in the mesh.
    for (UInt32 i = original; i < cloth.GetVertexCount(); ++i)
        EXPECT_LT(cloth.GetParentIndices()[i], original) << i;
    for (UInt32 i = 0; i < cloth.GetDrawIndexCount(); ++i)
        EXPECT_LT(cloth.GetDrawIndices()[i], cloth.GetVertexCount());
}

TEST_F(ClothTest, WeldedVerticesWithTheirOwnAttributesDrawThroughTheMap)
{
    // Two quads side by side whose shared edge is doubled, with other
    // texture coordinates on each side: six simulated vertices, eight drawn.
    const std::vector<Vector3f> points = {{0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {1, 1, 1},
                                          {1, 1, 0}, {2, 1, 0}, {1, 1, 1}, {2, 1, 1}};
    // The second quad uses vertices 4 to 7, of which 4 and 6 repeat the positions of 1 and 3. The
    // two quads therefore share no index, and only welding by position makes them one cloth.
    const std::vector<UInt32> triangles = {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7};
    Mesh& mesh = MakeMesh(points, triangles);
    mesh.RecalculateNormals();
    std::vector<Vector2f> uv(8);
    // Every vertex gets its own u, so the copies at one place differ: vertex 1 has 1 and vertex 4
    // has 4. That is why the drawn vertices can't simply be the six simulated ones.
    for (size_t i = 0; i < 8; ++i)
        uv[i] = Vector2f(static_cast<float>(i), 0.5f);
    mesh.SetUV(0, uv.data(), 8);
    GameObject& gameObject = MakeObject("mapped", Vector3f(0.0f, 1.0f, 0.0f));
    gameObject.SetActive(false);
    InteractiveCloth& cloth = Add<InteractiveCloth>(gameObject);
    cloth.SetMesh(PPtr<Mesh>(&mesh));
    gameObject.SetActive(true);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetVertexCount(), 6u);
    ASSERT_TRUE(cloth.HasVertexMap());
    EXPECT_EQ(cloth.GetDrawVertexCount(), 8u);
    EXPECT_EQ(cloth.GetDrawIndexCount(), 12u);
    // In world space: the transform lifted it by 1.
    EXPECT_EQ(cloth.GetVertices()[0], Vector3f(0, 2, 0));
    FixedSteps({&cloth}, 5);
    cloth.ProcessMeshForRenderer();
    for (UInt32 i = 0; i < 8; ++i)
    {
        // The map leads from a drawn vertex to its simulated one. Positions are copied through it,
        // so they are equal exactly and not just nearly.
        EXPECT_EQ(cloth.GetDrawVertices()[i], cloth.GetVertices()[cloth.GetVertexMap()[i]]) << i;
        EXPECT_EQ(cloth.GetUV0()[i].x, static_cast<float>(i));
    }
    // Both copies of a doubled vertex move as one.
    EXPECT_EQ(cloth.GetDrawVertices()[1], cloth.GetDrawVertices()[4]);
    EXPECT_LT(cloth.GetDrawVertices()[1].y, 2.0f);
}

TEST_F(ClothTest, AMeshWithoutNormalsWarnsAndStillSimulates)
{
    // Begun before the cloth is made, as the warning comes while the cloth is being built.
    testsupport::LogCapture log;
    InteractiveCloth& cloth = MakeCloth("plain", MakeSheet(3, 0.1f, 1.0f), false);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(CountMessages(log, "Cloth simulation requires normals!"), 1);
    // No attribute here tells vertices at one place apart, so the simulated vertices can be drawn
    // directly.
    EXPECT_FALSE(cloth.HasVertexMap());
    FixedSteps({&cloth}, 5);
    EXPECT_LT(cloth.GetVertices()[0].y, 1.0f);
    // Without a kit cloth every call only stores.
    cloth.GetGameObject().SetActive(false);
    // Deactivating the object drops the kit cloth, and with it the vertex count becomes 0. The
    // calls below must cope with that: the thickness is kept, the force does nothing harmful and
    // attaching returns false.
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetVertexCount(), 0u);
    cloth.SetThickness(0.5f);
    cloth.AddForceAtPosition(Vector3f(1, 0, 0), Vector3f(0, 0, 0), 1.0f, 0);
    EXPECT_FALSE(cloth.AttachToCollider(nullptr, false, false));
    EXPECT_EQ(cloth.GetThickness(), 0.5f);
}

TEST_F(ClothTest, TheRendererBoundsTheSimulatedVerticesAndPausesTheClothWhileUnseen)
{
    const Sheet sheet = MakeSheet(5, 0.1f, 1.0f);
    InteractiveCloth& cloth = MakeCloth("drawn", sheet);
    ClothRenderer& renderer = Add<ClothRenderer>(cloth.GetGameObject());
    EXPECT_TRUE(renderer.GetPauseWhenNotVisible());
    // A push up around the vertex at x = z = 0.1, reaching its neighbours at 0.1 and the diagonal
    // ones at about 0.141. Being off the centre, it bends the sheet; one that only fell would stay
    // flat and have a box without height.
    cloth.AddForceAtPosition(Vector3f(0.0f, 300.0f, 0.0f), Vector3f(0.1f, 1.0f, 0.1f), 0.15f, 0);
    FixedSteps({&cloth}, 8);
    renderer.UpdateTransformInfo();
    // The bounds, worked out here from the simulated vertices.
    Vector3f low = cloth.GetVertices()[0], high = low;
    for (const Vector3f& p : Vertices(cloth))
    {
        low = Min(low, p);
        high = Max(high, p);
    }
    // Guards the bounds checks: without some height, a box that ignored y movement within the
    // sheet could pass them.
    ASSERT_GT(high.y - low.y, 1e-3f) << "the push bent the sheet";
    const AABB& bounds = renderer.GetTransformInfo().worldAABB;
    EXPECT_LT(Magnitude(bounds.GetMin() - low), 1e-6f);
    EXPECT_LT(Magnitude(bounds.GetMax() - high), 1e-6f);
    // The simulated vertices are in world space already, so the matrix must be the identity or
    // they would be moved twice.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(renderer.GetTransformInfo().worldMatrix.m_Data[i], Matrix4x4f::identity.m_Data[i]) << i;
    EXPECT_EQ(cloth.GetWrittenVertexCount(), 0u) << "the renderer took the kit's write-back";

    // Called directly, as no camera runs here. The renderer has to remember that it already
    // counted itself: a second BecameInvisible must leave the count at 1, or one BecameVisible
    // could not bring it back to 0.
    renderer.BecameInvisible();
    EXPECT_EQ(cloth.GetPauseCount(), 1);
    EXPECT_TRUE(cloth.IsPaused());
    renderer.BecameInvisible();
    EXPECT_EQ(cloth.GetPauseCount(), 1) << "one cause counts once";
    renderer.BecameVisible();
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    EXPECT_FALSE(cloth.IsPaused());
    // With the option off, going out of sight must not touch the count at all.
    renderer.SetPauseWhenNotVisible(false);
    renderer.BecameInvisible();
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    EXPECT_FALSE(cloth.IsPaused());
}

namespace
{
/// A skinned sheet's frames: the skinning's output (the mesh's vertices
/// swaying along x), handed to the cloth, then the cloth scenes' step.
struct SkinnedSheet
{
    SkinnedCloth* cloth = nullptr;
    std::vector<Vector3f> mesh;
    // Goes both ways: Skin fills it with the skinned places, and the cloth step writes the
    // simulated vertices back over them. The cloth is handed its address, so the vector must keep
    // its storage until that step is done.
    std::vector<Vector3f> skinned;
    std::vector<Vector3f> normals;

    // Starts again from mesh each frame, since skinned holds the cloth's last result by then. The
    // sway is 0 at frame 0 and close to its full 0.3 at frame 8, where the sine of 1.6 is nearly
    // 1.
    void Skin(int frame)
    {
        for (size_t i = 0; i < mesh.size(); ++i)
            skinned[i] = mesh[i] + Vector3f(0.3f * std::sin(0.2f * frame), 0.0f, 0.0f);
        normals.assign(mesh.size(), Vector3f(0, 1, 0));
        UpdateSkinnedClothOf(*cloth, skinned.data(), normals.data(), nullptr, sizeof(Vector3f));
    }
};
} // namespace

class SkinnedClothTest : public ClothTest
{
protected:
    SkinnedSheet MakeSkinned(const char* name, float height, bool withRenderer = true)
    {
        const Sheet sheet = MakeSheet(6, 0.1f, height);
        Mesh& mesh = MakeMesh(sheet.points, sheet.triangles);
        mesh.RecalculateNormals();
        GameObject& gameObject = MakeObject(name);
        gameObject.SetActive(false);
        // The renderer goes on before the cloth, which gets its mesh from it. Without one the
        // cloth stays without a kit cloth.
        if (withRenderer)
            Add<SkinnedMeshRenderer>(gameObject).SetMesh(&mesh);
        SkinnedSheet made;
        made.cloth = &Add<SkinnedCloth>(gameObject);
        gameObject.SetActive(true);
        made.mesh = sheet.points;
        // Gives skinned its full size; Skin writes by index and does not grow it.
        made.skinned = sheet.points;
        return made;
    }
    // Runs frames first to first + count - 1. Passing the next frame number on each call keeps the
    // sway continuous when a caller goes one frame at a time. All sheets are skinned and updated
    // before the cloth scenes are stepped once for all of them.
    static void Frames(std::vector<SkinnedSheet*> sheets, int first, int count, bool workers)
    {
        for (int frame = first; frame < first + count; ++frame)
        {
            for (SkinnedSheet* sheet : sheets)
            {
                sheet->Skin(frame);
                sheet->cloth->LateUpdate();
            }
            SimulateClothScenes(0.02f, 0.02f, Vector3f(0.0f, -9.81f, 0.0f), workers);
        }
    }
};

TEST_F(SkinnedClothTest, ItNeedsARendererWithAMeshAndHoldsOneCoefficientAVertex)
{
    SkinnedSheet bare = MakeSkinned("bare", 1.0f, false);
    EXPECT_EQ(bare.cloth->GetKitCloth(), nullptr);
    SkinnedSheet cape = MakeSkinned("cape", 1.0f);
    ASSERT_NE(cape.cloth->GetKitCloth(), nullptr);
    // The 6 x 6 sheet has 36 vertices, and each starts with the default coefficients checked
    // below.
    ASSERT_EQ(cape.cloth->GetCoefficients().size(), 36u);
    for (const ClothConstrainCoefficients& c : cape.cloth->GetCoefficients())
    {
        EXPECT_EQ(c.maxDistance, 0.05f);
        EXPECT_EQ(c.maxDistanceBias, 0.0f);
        EXPECT_EQ(c.collisionSphereRadius, 0.5f);
        EXPECT_EQ(c.collisionSphereDistance, 0.0f);
    }
    // It lives in a cloth scene, not in the main one.
    EXPECT_NE(&cape.cloth->GetKitCloth()->getScene(), GetPhysicsScene());
    EXPECT_GE(GetLiveClothSceneCount(), 1);
}

TEST_F(SkinnedClothTest, SkinnedVerticesStayWithinTheirFadedDistanceAndAFadeOutDisables)
{
    SkinnedSheet cape = MakeSkinned("cape", 1.0f);
    ASSERT_NE(cape.cloth->GetKitCloth(), nullptr);
    // The first value is the distance a vertex may move from its skinned place, 0.1 at full fade;
    // the rest are 0.
    std::vector<ClothConstrainCoefficients> coefficients(36, ClothConstrainCoefficients{0.1f, 0.0f, 0.0f, 0.0f});
    cape.cloth->SetCoefficients(coefficients.data());
    float farthest = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        Frames({&cape}, frame, 1, false);
        // The fade scales the allowed distance: at a fade of 0.5 a vertex may be 0.05 away. It is
        // read after the frame, so it is the value that frame ended with.
        const float reach = 0.1f * cape.cloth->GetFade();
        for (size_t i = 0; i < cape.mesh.size(); ++i)
        {
            // The written-back vertex against the place the skinning gave.
            const float away = Magnitude(cape.skinned[i] - (cape.mesh[i] + Vector3f(0.3f * std::sin(0.2f * frame), 0, 0)));
            EXPECT_LE(away, reach + 1e-5f) << "vertex " << i << " at frame " << frame;
            farthest = std::max(farthest, away);
        }
    }
    // The 60 frames of 0.02 s make 1.2 s, by which time the fade in must be complete.
    EXPECT_EQ(cape.cloth->GetFade(), 1.0f);
    EXPECT_GT(farthest, 0.05f) << "the cloth hung away from its places";

    // Fading out over 2 s at 0.02 s a frame: enabled until the value reaches 0.
    cape.cloth->SetEnabledFading(false, 2.0f);
    int frames = 0;
    // The cap of 200 frames, twice the expected time, ends the loop if the fade never finishes.
    while (cape.cloth->GetEnabled() && frames < 200)
    {
        Frames({&cape}, 60 + frames, 1, false);
        ++frames;
    }
    EXPECT_FALSE(cape.cloth->GetEnabled());
    // 2 s at 0.02 s a frame is 100 frames. One more or less is allowed because the sum of the
    // float steps may fall just short of the end or reach it early.
    EXPECT_NEAR(frames, 100, 1);
    EXPECT_EQ(cape.cloth->GetFade(), 0.0f);
}

TEST_F(SkinnedClothTest, EightClothsOnWorkersEqualARunWithout)
{
    // A scheduler that is already there is used as it is; only one created here is destroyed at
    // the end.
    const bool made = !HasJobScheduler();
    if (made)
    {
        SetJobSchedulerWorkerCount(3);
        CreateJobScheduler();
    }
    std::vector<std::vector<Vector3f>> runs[2];
    for (int run = 0; run < 2; ++run)
    {
        // Both runs need the same random words, so the shared generator is reset before each.
        // Otherwise the second run would carry on where the first one stopped and differ for that
        // reason alone.
        Cloth::ReseedRandomAcceleration();
        std::vector<SkinnedSheet> sheets;
        for (int i = 0; i < 8; ++i)
            sheets.push_back(MakeSkinned(("cape" + std::to_string(run) + "_" + std::to_string(i)).c_str(), 1.0f + i));
        // Filled only after sheets is complete: a push_back may move the elements, which would
        // leave earlier pointers dangling.
        std::vector<SkinnedSheet*> all;
        for (SkinnedSheet& sheet : sheets)
        {
            sheet.cloth->SetRandomAcceleration(Vector3f(2.0f, 0.0f, 1.0f));
            all.push_back(&sheet);
        }
        // Run 0 steps the scenes without workers and run 1 with them. Everything else is the same.
        Frames(all, 0, 40, run == 1);
        for (SkinnedSheet& sheet : sheets)
        {
            // The result is copied out before the object goes. Destroying the cloths also keeps
            // the first run's from being simulated along with the second's.
            runs[run].push_back(sheet.skinned);
            Destroy(sheet.cloth->GetGameObject());
        }
    }
    // The cloths must be spread over more than one scene slot, or the workers would have had
    // nothing to do side by side.
    EXPECT_GT(GetClothSceneSlotCount(), 1);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t c = 0; c < runs[0].size(); ++c)
        for (size_t i = 0; i < runs[0][c].size(); ++i)
            ASSERT_EQ(std::memcmp(&runs[0][c][i], &runs[1][c][i], sizeof(Vector3f)), 0) << "cloth " << c << " vertex " << i;
    if (made)
        DestroyJobScheduler();
}

TEST_F(SkinnedClothTest, TheRenderersSkinningFeedsTheClothAndDrawsWhatItWroteBack)
{
    // A sheet skinned wholly to one bone a unit above the renderer, which sways along x.
    const Sheet sheet = MakeSheet(6, 0.1f, 0.0f);
    Mesh& mesh = MakeMesh(sheet.points, sheet.triangles);
    mesh.RecalculateNormals();
    std::vector<BoneInfluence> weights(sheet.points.size());
    // The whole weight lies in the first slot, so each vertex follows its bone rigidly.
    for (BoneInfluence& influence : weights)
        influence.weight[0] = 1.0f;
    mesh.SetBoneWeights(weights.data(), static_cast<UInt32>(weights.size()));
    // With an identity bind pose and the holder at the origin, a skinned vertex is its mesh point
    // plus the bone's position. The expected places below rest on this.
    const Matrix4x4f bind = Matrix4x4f::identity;
    mesh.SetBindposes(&bind, 1);
    GameObject& holder = MakeObject("holder");
    GameObject& bone = MakeObject("bone", Vector3f(0.0f, 1.0f, 0.0f), Quaternionf::identity, &holder);
    holder.SetActive(false);
    SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(holder);
    renderer.SetMesh(&mesh);
    renderer.SetBones({PPtr<Transform>(bone.GetTransformPtr())});
    SkinnedCloth& cloth = Add<SkinnedCloth>(holder);
    holder.SetActive(true);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(renderer.GetCloth(), &cloth);
    std::vector<ClothConstrainCoefficients> coefficients(36, ClothConstrainCoefficients{0.08f, 0.0f, 0.0f, 0.0f});
    cloth.SetCoefficients(coefficients.data());
    float farthest = 0.0f;
    for (int frame = 0; frame < 40; ++frame)
    {
        const Vector3f sway(0.2f * std::sin(0.3f * frame), 1.0f, 0.0f);
        // The bone moves before LateUpdate, so that this frame's skinning sees the new place. Its
        // y stays 1 and only x sways, by up to 0.2.
        TransformOf(bone).SetLocalPosition(sway);
        cloth.LateUpdate();
        SimulateClothScenes(0.02f, 0.02f, Vector3f(0.0f, -9.81f, 0.0f), false);
        const dynamic_array<UInt8>& skinned = renderer.GetClothSkinBuffer();
        ASSERT_FALSE(skinned.empty());
        // The bytes per vertex, found from the buffer's size since it may hold more than
        // positions. The position is read from the start of each vertex.
        const size_t stride = skinned.size() / sheet.points.size();
        const float reach = 0.08f * cloth.GetFade();
        for (size_t i = 0; i < sheet.points.size(); ++i)
        {
            Vector3f drawn;
            // The buffer is raw bytes, so the position is copied out instead of being read through
            // a cast pointer.
            std::memcpy(&drawn, skinned.data() + i * stride, sizeof drawn);
            const float away = Magnitude(drawn - (sheet.points[i] + sway));
            EXPECT_LE(away, reach + 1e-4f) << "vertex " << i << " at frame " << frame;
            farthest = std::max(farthest, away);
        }
    }
    EXPECT_GT(farthest, 0.04f) << "the cloth moved off the skinned places";
    // The renderer's link follows the cloth's state: cleared when it is disabled, set again when
    // it is enabled, and cleared for good when the component is removed, so it never points at a
    // cloth that is gone.
    cloth.SetEnabled(false);
    EXPECT_EQ(renderer.GetCloth(), nullptr);
    cloth.SetEnabled(true);
    EXPECT_EQ(renderer.GetCloth(), &cloth);
    RemoveComponent(cloth);
    EXPECT_EQ(renderer.GetCloth(), nullptr);
}

TEST_F(SkinnedClothTest, AHierarchyDestroyedWholeTakesTheClothAfterItsRenderer)
{
    // The engine frees a destroyed hierarchy's components in their order:
    // the renderer before the cloth added after it, while the game object
    // still lists it. The cloth's end must not look its renderer up.
    const Sheet sheet = MakeSheet(6, 0.1f, 1.0f);
    Mesh& mesh = MakeMesh(sheet.points, sheet.triangles);
    mesh.RecalculateNormals();
    GameObject& cape = *CreateGameObjectWithTransform("cape");
    cape.SetActive(false);
    SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(cape);
    renderer.SetMesh(&mesh);
    SkinnedCloth& cloth = Add<SkinnedCloth>(cape);
    cape.SetActive(true);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    ASSERT_EQ(renderer.GetCloth(), &cloth);
    // The ids are taken while both objects live. After the destruction the references are
    // dangling, and looking up the ids is the way left to ask whether the objects still exist.
    const int clothID = cloth.GetInstanceID();
    const int rendererID = renderer.GetInstanceID();
    DestroyGameObjectHierarchy(cape);
    EXPECT_EQ(Object::FindObjectByInstanceID(clothID), nullptr);
    EXPECT_EQ(Object::FindObjectByInstanceID(rendererID), nullptr);
}
