/*
 * Checks the class registry from both sides: the callbacks kept per class ID, and the type records
 * that those callbacks create. Registration first stores callbacks, then
 * Object::CallClassInitializers runs them to add the records, after which lookups, derivation
 * queries and object creation can use them. The registry is shared by the whole program, so a test
 * that calls CallClassCleanups has to register the classes again before it ends. The tests of
 * duplicates, ordering and range handling bring their own callbacks and look at what these
 * recorded and at the captured log.
 */
#include "Runtime/objects/model/ClassRegistryData.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Brings the registry back after a test freed it.
void RestoreRegistry()
{
    // The register calls store callbacks, and the type records are added when
    // CallClassInitializers runs them, so that call comes last.
    RegisterAllClasses();
    RegisterClass_ModelTestObject();
    RegisterClass_ModelTestAbstract();
    Object::CallClassInitializers();
}
} // namespace

TEST(ClassRegistry, EveryEngineClassIsRegisteredWithItsNameBaseAndAbstractFlag)
{
    for (const ClassRegistryEntry& entry : kClassRegistryData)
    {
        SCOPED_TRACE(entry.name);
        const ClassTypeInfo* info = Object::FindClassTypeInfo(entry.classID);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->className, entry.name);
        EXPECT_EQ(info->isAbstract, entry.isAbstract);
        // The table marks a class without a base by -1, while GetSuperClassID reports 0 for it;
        // the base pointer of the record is null in that case.
        EXPECT_EQ(Object::GetSuperClassID(entry.classID), entry.baseClassID == -1 ? 0 : entry.baseClassID);
        EXPECT_EQ(info->base == nullptr, entry.baseClassID == -1);
        EXPECT_EQ(Object::GetClassIDByName(entry.name), entry.classID);
        EXPECT_TRUE(IsClassIDRegistered(entry.classID));
    }
    EXPECT_EQ(kClassRegistryData[kClassRegistryDataCount - 1].classID, 235);
}

TEST(ClassRegistry, ClassesWithACppTypeCarryTheirFactoryAndSize)
{
    const ClassTypeInfo* editorExtension = Object::FindClassTypeInfo(ClassID(EditorExtension));
    ASSERT_NE(editorExtension, nullptr);
    EXPECT_NE(editorExtension->factory, nullptr);
    EXPECT_EQ(editorExtension->objectSize, sizeof(EditorExtension));

    const ClassTypeInfo* object = Object::FindClassTypeInfo(ClassID(Object));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->factory, nullptr);
    EXPECT_EQ(object->objectSize, sizeof(Object));

    // A class known only from the table can be asked about but not produced.
    const ClassTypeInfo* rigidbody = Object::FindClassTypeInfo(ClassID(Rigidbody));
    ASSERT_NE(rigidbody, nullptr);
    EXPECT_EQ(rigidbody->factory, nullptr);
}

TEST(ClassRegistry, DerivationTable)
{
    struct Case
    {
        int classID;
        int baseClassID;
        bool derived;
    };
    // Rows with true go from derived to base; swapping the two, as with Component and Transform,
    // has to give false.
    const Case cases[] = {
        {ClassID(Transform), ClassID(Component), true},
        {ClassID(MonoBehaviour), ClassID(Behaviour), true},
        {ClassID(Component), ClassID(Transform), false},
        {ClassID(GameObject), ClassID(EditorExtension), true},
        {ClassID(PolygonCollider2D), ClassID(Collider2D), true},
        {ClassID(WheelJoint2D), ClassID(Behaviour), true},
        {ClassID(TimeManager), ClassID(GameManager), true},
        {ClassID(SceneSettings), ClassID(GlobalGameManager), false},
        {ClassID(Cubemap), ClassID(NamedObject), true},
        {ClassID(GameManager), ClassID(EditorExtension), false},
        {ClassID_ModelTestObject, ClassID(EditorExtension), true},
        // Unregistered and out-of-range IDs derive from nothing.
        {7, 7, false},
        {7, ClassID(Object), false},
        {ClassID(Object), 7, false},
        {-1, ClassID(Object), false},
        {236, ClassID(Object), false},
        {5000, 5000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDerivedFrom(c.classID, c.baseClassID), c.derived) << c.classID << " from " << c.baseClassID;

    // A registered class counts as derived from itself, unlike the unregistered pairs 7, 7 and
    // 5000, 5000 above, and Object is the root of all of them.
    for (const ClassRegistryEntry& entry : kClassRegistryData)
    {
        EXPECT_TRUE(IsDerivedFrom(entry.classID, entry.classID)) << entry.name;
        EXPECT_TRUE(IsDerivedFrom(entry.classID, ClassID(Object))) << entry.name;
    }
}

TEST(ClassRegistry, CollectDerivedClassIDsAppendsInIDOrderAndCanLeaveOutAbstractClasses)
{
    const std::vector<int> concreteBehaviours = {20,  45,  58,  60,  61,  68,  75,  81,  82,  92,  95,  108, 111, 114,
                                                 119, 122, 123, 124, 125, 131, 132, 148, 160, 163, 164, 165, 166, 167,
                                                 168, 169, 170, 182, 191, 195, 208, 220, 223, 231, 232, 233, 234, 235};
    // The leading -7 shows that the call appends: it has to survive in front of the collected IDs.
    std::vector<int> concrete = {-7};
    Object::CollectDerivedClassIDs(ClassID(Behaviour), concrete, 1);
    std::vector<int> expected = {-7};
    expected.insert(expected.end(), concreteBehaviours.begin(), concreteBehaviours.end());
    EXPECT_EQ(concrete, expected);

    std::vector<int> all;
    Object::CollectDerivedClassIDs(ClassID(Behaviour), all, 0);
    // With the last argument 0 the abstract classes are collected too, mixed in by ID; merging and
    // sorting the two lists gives that order, so 53 lands between 45 and 58.
    const std::vector<int> abstractBehaviours = {8, 53, 69, 133, 180, 181, 183, 229, 230};
    std::vector<int> expectedAll = concreteBehaviours;
    expectedAll.insert(expectedAll.end(), abstractBehaviours.begin(), abstractBehaviours.end());
    std::sort(expectedAll.begin(), expectedAll.end());
    EXPECT_EQ(all, expectedAll);

    std::vector<int> none;
    Object::CollectDerivedClassIDs(7, none, 0);
    EXPECT_TRUE(none.empty());
}

TEST(ClassRegistry, LookupsOfUnknownClasses)
{
    EXPECT_EQ(Object::GetClassNameByID(7), "");
    EXPECT_EQ(Object::GetClassNameByID(-3), "");
    EXPECT_EQ(Object::GetClassIDByName("NoSuchClass"), -1);
    // The cast picks the const char* overload, since a bare nullptr would also fit a std::string
    // parameter.
    EXPECT_EQ(Object::GetClassIDByName(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(Object::GetClassIDByName(std::string("Transform")), ClassID(Transform));
    EXPECT_EQ(Object::GetSuperClassID(7), 0);
    EXPECT_EQ(Object::GetSuperClassID(ClassID(Object)), 0);
    EXPECT_EQ(Object::FindClassTypeInfo(7), nullptr);
    EXPECT_FALSE(IsClassIDRegistered(7));
}

namespace
{
int g_DuplicatePostCalls[2];
void RegisterDuplicateFirst()
{
    Object::AddClassTypeInfo(202, ClassID(EditorExtension), "DuplicateFirst", 1, nullptr, true);
}
// Differs from the first in base, name, size and the last flag, so a replaced record would show in
// the lookups.
void RegisterDuplicateSecond()
{
    Object::AddClassTypeInfo(202, ClassID(Object), "DuplicateSecond", 2, nullptr, false);
}
void DuplicatePostFirst()
{
    ++g_DuplicatePostCalls[0];
}
void DuplicatePostSecond()
{
    ++g_DuplicatePostCalls[1];
}
} // namespace

TEST(ClassRegistry, RegisteringAnIDTwiceReportsAndKeepsTheLastCallbacksButTheFirstRecord)
{
    LogCapture log;
    ClassRegistry::AddClassCallbacks(202, RegisterDuplicateFirst, DuplicatePostFirst, nullptr, nullptr);
    Object::CallClassInitializers();
    EXPECT_EQ(log.Entries().size(), 0u);

    // Registering the ID twice more gives two reports, one per repeat, and leaves the second pair
    // of callbacks in the slot.
    ClassRegistry::AddClassCallbacks(202, RegisterDuplicateSecond, DuplicatePostSecond, nullptr, nullptr);
    ClassRegistry::AddClassCallbacks(202, RegisterDuplicateSecond, DuplicatePostSecond, nullptr, nullptr);
    ASSERT_EQ(log.Count("ClassID: 202 is already registered. ClassID's have to be unique"), 2);
    EXPECT_EQ(log.Entries()[0].mode, kLogModeInternalError);

    // Runs RegisterDuplicateSecond, whose AddClassTypeInfo call finds ID 202 taken and leaves the
    // first record as it is.
    Object::CallClassInitializers();
    // Zeroed just before the post-initializers, so the counts cover this single pass: the replaced
    // callback runs 0 times, the last one once.
    g_DuplicatePostCalls[0] = g_DuplicatePostCalls[1] = 0;
    Object::CallClassPostInitializers();
    EXPECT_EQ(g_DuplicatePostCalls[0], 0);
    EXPECT_EQ(g_DuplicatePostCalls[1], 1);
    EXPECT_EQ(Object::GetClassNameByID(202), "DuplicateFirst");
    EXPECT_EQ(Object::GetSuperClassID(202), ClassID(EditorExtension));
    EXPECT_TRUE(IsDerivedFrom(202, ClassID(EditorExtension)));
}

TEST(ClassRegistry, ClassIDsOutsideTheTableAreRefused)
{
    LogCapture log;
    const int size = ClassRegistry::GetSize();
    // kClassIDLimit is the first ID past the valid range and -1 lies just below it. With 4095
    // passed to AddClassTypeInfo that makes three refusals, with one message for each.
    ClassRegistry::AddClassCallbacks(kClassIDLimit, RegisterDuplicateFirst, nullptr, nullptr, nullptr);
    ClassRegistry::AddClassCallbacks(-1, RegisterDuplicateFirst, nullptr, nullptr, nullptr);
    Object::AddClassTypeInfo(4095, -1, "TooLarge", 1, nullptr, false);
    EXPECT_EQ(ClassRegistry::GetSize(), size);
    EXPECT_EQ(Object::FindClassTypeInfo(4095), nullptr);
    EXPECT_EQ(Object::GetClassIDByName("TooLarge"), -1);
    EXPECT_EQ(log.Count("is out of range"), 3);
}

namespace
{
std::vector<int> g_CallbackOrder;
void LatePost()
{
    g_CallbackOrder.push_back(204);
}
// Adds class 204 while the pass over the post-initializers stands at 203, so that pass has to
// reach an entry which was not there when it began.
void EarlyPostRegistersAnother()
{
    g_CallbackOrder.push_back(203);
    ClassRegistry::AddClassCallbacks(204, nullptr, LatePost, nullptr, nullptr);
}
void GraphicsInit()
{
    g_CallbackOrder.push_back(-203);
}
void Cleanup206()
{
    g_CallbackOrder.push_back(206);
}
void Cleanup209()
{
    g_CallbackOrder.push_back(209);
}
} // namespace

TEST(ClassRegistry, ClassCallbacksRunInIDOrderIncludingEntriesAddedOnTheWay)
{
    g_CallbackOrder.clear();
    ClassRegistry::AddClassCallbacks(203, nullptr, EarlyPostRegistersAnother, GraphicsInit, nullptr);
    Object::CallClassPostInitializers();
    Object::CallClassGraphicsInitializers();
    EXPECT_EQ(g_CallbackOrder, (std::vector<int>{203, 204, -203}));
}

TEST(ClassRegistry, CleanupsRunInIDOrderAndFreeTheRegistry)
{
    g_CallbackOrder.clear();
    // The higher ID is registered first, so the result 206, 209 shows order by ID and not by
    // registration.
    ClassRegistry::AddClassCallbacks(209, nullptr, nullptr, nullptr, Cleanup209);
    ClassRegistry::AddClassCallbacks(206, nullptr, nullptr, nullptr, Cleanup206);
    Object::CallClassCleanups();
    EXPECT_EQ(g_CallbackOrder, (std::vector<int>{206, 209}));
    EXPECT_EQ(ClassRegistry::GetSize(), 0);
    // The records stay: objects may still be about until the static clean-up.
    EXPECT_NE(Object::FindClassTypeInfo(ClassID(Transform)), nullptr);

    LogCapture log;
    // The IDs can be registered anew without a duplicate report, as the clean-up emptied the
    // callback table, even though the type records were kept.
    RestoreRegistry();
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_TRUE(IsDerivedFrom(ClassID(Transform), ClassID(Component)));
}

TEST(ClassRegistry, RegisterAllClassesHandsTheModuleClassesToTheModuleList)
{
    static int moduleCalls;
    moduleCalls = 0;
    // Empties the registry first; otherwise the classes registered at start would be reported as
    // duplicates, and Rigidbody would already have callbacks.
    Object::CallClassCleanups();
    SetRegisterModuleClassesFunction([] { ++moduleCalls; });
    RegisterAllClasses();
    // Put back to null so that later RegisterAllClasses calls, such as the one in RestoreRegistry,
    // do not go to this lambda.
    SetRegisterModuleClassesFunction(nullptr);
    EXPECT_EQ(moduleCalls, 1);
    // Core stubs ran; the module classes were left to the module list.
    EXPECT_NE(ClassRegistry::GetCallbacks(ClassID(Transform)).registerTypeInfo, nullptr);
    EXPECT_NE(ClassRegistry::GetCallbacks(ClassID(EditorExtension)).registerTypeInfo, nullptr);
    EXPECT_EQ(ClassRegistry::GetCallbacks(ClassID(Rigidbody)).registerTypeInfo, nullptr);
    EXPECT_EQ(ClassRegistry::GetCallbacks(ClassID(Animator)).registerTypeInfo, nullptr);

    LogCapture log;
    RegisterRemainingTableClasses();
    RegisterClass_ModelTestObject();
    RegisterClass_ModelTestAbstract();
    Object::CallClassInitializers();
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_NE(ClassRegistry::GetCallbacks(ClassID(Rigidbody)).registerTypeInfo, nullptr);
}

TEST(ClassRegistry, CreateByClassIDMakesOnlyConcreteClassesWithAFactory)
{
    Object* before = Object::CreateByClassID(ClassID_ModelTestObject);
    ASSERT_NE(before, nullptr);
    const size_t tableSize = Object::GetInstanceIDTableSize();

    // Among these, 7 is unregistered, -1 is no valid ID, and Object and Rigidbody carry no
    // factory. The unchanged table size below shows that a refusal leaves no half-made object
    // behind.
    const int refused[] = {7, -1, 4000, ClassID(Object), ClassID(Rigidbody), ClassID(Behaviour),
                           ClassID_ModelTestAbstract};
    for (int classID : refused)
        EXPECT_EQ(Object::CreateByClassID(classID), nullptr) << classID;
    EXPECT_EQ(Object::GetInstanceIDTableSize(), tableSize);

    // Failed creations use up no instance ID.
    Object* after = Object::CreateByClassID(ClassID_ModelTestObject);
    ASSERT_NE(after, nullptr);
    // IDs of created objects go down in steps of 2, so if before has -10, after has to have -12
    // despite the seven refusals in between.
    EXPECT_EQ(after->GetInstanceID(), before->GetInstanceID() - 2);

    Object* plain = Object::CreateByClassID(ClassID(EditorExtension));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetClassID(), ClassID(EditorExtension));
    EXPECT_EQ(plain->GetOwnClassName(), "EditorExtension");

    DestroyObjectAndFree(before);
    DestroyObjectAndFree(after);
    DestroyObjectAndFree(plain);
}
