// The 2D physics script API over real engine scenes: the records' layouts
// against the runtime, queries and their forms, bodies, colliders, joints,
// settings and the collision messages scripts receive.
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/bindings/physics2d/Physics2DScriptRecords.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/EdgeCollider2D.h"
#include "Runtime/physics2d/contacts/CollisionRecord2D.h"
#include "Runtime/physics2d/joints/HingeJoint2D.h"
#include "Runtime/physics2d/joints/WheelJoint2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Most checks call a static method of the managed Probes class, which exercises a group of script
// calls and joins the answers into one text. The whole text is compared, so the order of its words
// is part of the expectation.
class Physics2DScripts : public ScriptObjectsTest
{
protected:
    void SetUp() override
    {
        ScriptObjectsTest::SetUp();
        m_Settings = CreateGameManagerFromCode(ClassID(Physics2DSettings));
        // Each test gets its own settings object, so values a script changes do not carry over
        // into the next test.
        SetManagerInSlot(kPhysics2DSettingsSlot, m_Settings);
    }
    void TearDown() override
    {
        ScriptObjectsTest::TearDown();
        // The slot is cleared before the object is freed; in the other order it would briefly
        // point at freed memory.
        SetManagerInSlot(kPhysics2DSettingsSlot, nullptr);
        DestroyObjectAndFree(m_Settings);
    }

    // Returns the object it moved, so that the call can wrap MakeObject.
    static GameObject* At(GameObject* gameObject, float x, float y, float z = 0.0f)
    {
        gameObject->GetTransformPtr()->SetPosition(Vector3f(x, y, z));
        return gameObject;
    }
    template <class T>
    static T* Get(GameObject* gameObject)
    {
        return gameObject->QueryComponent<T>();
    }
    static void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            GetPhysics2DManager()->FixedUpdate();
    }
    std::vector<std::string> TakeMessages()
    {
        MonoArray* lines = reinterpret_cast<MonoArray*>(Call("MessageLog", "Take"));
        std::vector<std::string> texts;
        for (uintptr_t i = 0; i < GetScriptingArraySize(lines); ++i)
            texts.push_back(ScriptingStringToStdString(reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(lines, i))));
        return texts;
    }

    GameManager* m_Settings = nullptr;
};

TEST_F(Physics2DScripts, RecordLayoutsMatchTheRuntimes)
{
    const Physics2DRecordLayout layout = GetPhysics2DRecordLayout();
    // The numbers hold for 8-byte pointers: the collider reference at offset 32 fills the last 8
    // of the 40 bytes. Native and managed code share these records, so a field added on one side
    // alone has to fail here.
    EXPECT_EQ(layout.raycastHit2DSize, 40);
    EXPECT_EQ(layout.raycastHit2DColliderOffset, 32);
    EXPECT_EQ(layout.contactPoint2DSize, 32);
}

TEST_F(Physics2DScripts, QueriesWithoutHitsAnswerEmptyRecordsAndNewArrays)
{
    EXPECT_EQ(CallText("Probes", "EmptyQueries"), "none True 0 True True 1 0 False 0 0 0");
}

TEST_F(Physics2DScripts, RaycastFormsAgreeAndFillInFormsStopAtTheArrayLength)
{
    // The boxes stand at x 3, 5, 7, 9 and 11. The nearest face is at 3 - 0.5 = 2.5, the first hit
    // in the expected text; a three-element array ends at box2, while room for all five reaches
    // box4.
    for (int i = 0; i < 5; ++i)
    {
        GameObject* box = At(MakeObject(("box" + std::to_string(i)).c_str(), nullptr, {"BoxCollider2D"}), 3.0f + 2.0f * i, 10.0f);
        (void)box;
    }
    EXPECT_EQ(CallText("Probes", "RaycastForms"), "box0 (2.5, 10) 2.5 2.5 True 3 box2 5 box4 True box0");
}

TEST_F(Physics2DScripts, FillInAndSingleHitQueriesAllocateNoManagedMemory)
{
    // The boxes lie in a row, as in the test before, so that the queries have hits to write out
    // and not just empty answers.
    for (int i = 0; i < 3; ++i)
        At(MakeObject("box", nullptr, {"BoxCollider2D"}), 3.0f + 2.0f * i, 10.0f);
    // Value arguments go to a managed method by address, hence the local. A thousand calls make
    // even one small allocation per call visible in the total.
    int calls = 1000;
    MonoObject* bytes = Call("Probes", "NonAllocBytes", {&calls});
    // The byte count comes back boxed as a 64-bit integer and must be unboxed at that width.
    EXPECT_EQ(*static_cast<long long*>(mono_object_unbox(bytes)), 0);
}

// The record a collision message hands a script is two new managed objects,
// the contact array made first. Built over and over, so that a good share of
// the nursery collections fall between the two allocations, each record
// still holds its own two contact points, each naming the receiver's collider
// and the other one.
TEST_F(Physics2DScripts, CollisionRecordsBuiltWhileTheCollectorRunsKeepTheirContacts)
{
    GameObject* body = MakeObject("body", nullptr, {"Rigidbody2D", "BoxCollider2D"});
    GameObject* wall = MakeObject("wall", nullptr, {"BoxCollider2D"});
    CollisionRecord2D record{};
    record.rigidbodyA = Get<Rigidbody2D>(body);
    record.colliderA = Get<Collider2D>(body);
    record.colliderB = Get<Collider2D>(wall);
    record.pointCount = 2;
    record.state = kContactStaying;
    // The contacts are checked against these two by address, so they must be the very wrappers of
    // the record's colliders.
    MonoObject* own = Wrapper(record.colliderA);
    MonoObject* other = Wrapper(record.colliderB);
    // Generation 0 is the nursery, where new objects start out.
    const int collectionsBefore = mono_gc_collection_count(0);
    int wrong = 0;
    std::string first;
    for (int i = 0; i < 300000; ++i)
    {
        // Both points change with the index, so an array left from another round would be noticed.
        // Whole numbers up to 300000 are exact in a float, which makes the plain comparison below
        // valid.
        record.points[0] = Vector2f(static_cast<float>(i), 1.0f);
        record.points[1] = Vector2f(2.0f, static_cast<float>(i));
        // Only the record's address is handed over, so the record has to stay alive and unchanged
        // during the call.
        MonoObject* collision = CreateCollision2D(MessageData::FromPointer(kMessageParameterCollision2D, &record));
        ASSERT_NE(collision, nullptr);
        MonoClass* collisionClass = mono_object_get_class(collision);
        MonoArray* contacts = nullptr;
        mono_field_get_value(collision, mono_class_get_field_from_name(collisionClass, "m_Contacts"), &contacts);
        ASSERT_NE(contacts, nullptr);
        MonoClass* contactClass = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(contacts)));
        // Element size and field offsets are asked of the runtime, so the check does not rely on
        // the native record it is meant to confirm. The offsets are added to the element's start
        // and so count from the value itself, without an object header.
        const int size = mono_class_value_size(contactClass, nullptr);
        const int pointAt = GetValueFieldOffset(contactClass, "m_Point");
        const int colliderAt = GetValueFieldOffset(contactClass, "m_Collider");
        const int otherAt = GetValueFieldOffset(contactClass, "m_OtherCollider");
        Vector2f points[2];
        bool named = true;
        // An array of any other length is not read at all, which avoids running past its end; the
        // length test below then counts the record as wrong.
        for (int k = 0; k < 2 && mono_array_length(contacts) == 2; ++k)
        {
            const char* element = mono_array_addr_with_size(contacts, size, k);
            std::memcpy(&points[k], element + pointAt, sizeof(Vector2f));
            MonoObject* colliders[2];
            std::memcpy(&colliders[0], element + colliderAt, sizeof(MonoObject*));
            std::memcpy(&colliders[1], element + otherAt, sizeof(MonoObject*));
            named = named && colliders[0] == own && colliders[1] == other;
        }
        // The counter rises only for a bad record, and the text is kept only for the first one, so
        // a broad failure still gives one readable message.
        if ((mono_array_length(contacts) != 2 || points[0] != record.points[0] || points[1] != record.points[1] ||
             !named) &&
            wrong++ == 0)
            first = "record " + std::to_string(i) + ": " + std::to_string(mono_array_length(contacts)) +
                    " contacts, first at " + std::to_string(points[0].x) + (named ? "" : ", colliders wrong");
    }
    EXPECT_EQ(wrong, 0) << first;
    // Without enough collections during the loop the test would pass without having tried what it
    // is for.
    EXPECT_GE(mono_gc_collection_count(0) - collectionsBefore, 10) << "the nursery was collected among the records";
}

TEST_F(Physics2DScripts, BodiesFromScripts)
{
    GameObject* gameObject = MakeObject("body", nullptr, {"Rigidbody2D"});
    EXPECT_EQ(CallText("Probes", "Body", {Wrapper(Get<Rigidbody2D>(gameObject))}),
              "(0, 0) (7, 0) 0.0001 90 (3, 4) True");

    GameObject* inactive = MakeObject("inactive", nullptr, {"Rigidbody2D"});
    // The mass is set while the object is still active; the expected 4 shows that it outlives
    // deactivation, while the other answers are zero.
    Get<Rigidbody2D>(inactive)->SetMass(4.0f);
    inactive->SetActive(false);
    EXPECT_EQ(CallText("Probes", "InactiveBody", {Wrapper(Get<Rigidbody2D>(inactive))}), "4 0 (0, 0)");

    GameObject* doomed = MakeObject("doomed", nullptr, {"Rigidbody2D"});
    // The wrapper must be fetched before the destruction, since the component pointer is invalid
    // afterwards. The managed object remains and has to answer with an exception, not reach the
    // freed body.
    MonoObject* wrapper = Wrapper(Get<Rigidbody2D>(doomed));
    ::DestroyObjectImmediately(doomed, true);
    EXPECT_EQ(CallText("Probes", "DestroyedBody", {wrapper}), "NullReferenceException ''");
}

TEST_F(Physics2DScripts, CollidersAndMaterialsFromScripts)
{
    GameObject* edge = MakeObject("edge", nullptr, {"EdgeCollider2D"});
    GameObject* polygon = MakeObject("polygon", nullptr, {"PolygonCollider2D"});
    // Wrong path indices come back as messages inside the returned text. The other bad arguments
    // show up in the log, where each must be reported exactly once.
    EXPECT_EQ(CallText("Probes", "Colliders",
                       {Wrapper(Get<EdgeCollider2D>(edge)), Wrapper(Get<Collider2D>(polygon))}),
              "2 1 (-0.5, 0) Path 2 does not exist. Path -1 does not exist; negative path index is invalid. "
              "6 1 1 1 True True 0.4 0 100000");
    EXPECT_EQ(m_Log.Count("Invalid points assigned to 2D edge collider."), 1);
    EXPECT_EQ(m_Log.Count("Cannot create a 2D polygon primitive collider with less than two sides."), 1);
    EXPECT_EQ(m_Log.Count("Cannot create a 2D polygon primitive collider with an axis scale less than or equal to zero."), 1);
    EXPECT_EQ(m_Log.Count("Cannot create a 2D polygon primitive collider with more than 10000 sides."), 1);
    // The probe asks for the largest 32-bit int, far above the limit of 65535.
    EXPECT_EQ(m_Log.Count("A 2D polygon collider may have at most 65535 paths; 2147483647 were asked for."), 1);
}

TEST_F(Physics2DScripts, JointsFromScripts)
{
    GameObject* arm = MakeObject("arm", nullptr, {"Rigidbody2D", "HingeJoint2D"});
    GameObject* cart = MakeObject("cart", nullptr, {"Rigidbody2D", "WheelJoint2D"});
    // The test itself runs no physics step, so the text shows what the joint properties hold and
    // not the outcome of a simulation.
    EXPECT_EQ(CallText("Probes", "Joints", {Wrapper(Get<HingeJoint2D>(arm)), Wrapper(Get<WheelJoint2D>(cart))}),
              "Inactive False True 45 10000 (0, 0) 0 0 30 0.7 2 90 True -360");
}

TEST_F(Physics2DScripts, SettingsFromScripts)
{
    EXPECT_EQ(CallText("Probes", "Settings"), "1 0.0001 True (0, -20) False False");
    // The bad layer number is reported in the log and does not end the probe, which still returns
    // its full text.
    EXPECT_EQ(m_Log.Count("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"), 1);
}

TEST_F(Physics2DScripts, HoldBodiesKinematicGivesBackWhatItTook)
{
    GameObject* parent = MakeObject("parent", nullptr, {"Rigidbody2D"});
    GameObject* child = MakeObject("child", parent, {"Rigidbody2D"});
    // The parent is kinematic beforehand and the child is not, so a release that simply cleared
    // the flag on both would be caught.
    Get<Rigidbody2D>(parent)->SetIsKinematic(true);
    MonoClass* gameObjectClass = GetScriptingManagerPtr()->ClassIDToScriptingClass(ClassID(GameObject));
    // Only the parent is put in the array; the child can be affected only through the hierarchy.
    // The expected text ends in True False, the state each body had at the start.
    MonoArray* objects = CreateScriptingArray(gameObjectClass, 1);
    SetScriptingArrayElementObject(objects, 0, Wrapper(parent));
    EXPECT_EQ(CallText("Probes", "Hold", {objects, Wrapper(Get<Rigidbody2D>(parent)), Wrapper(Get<Rigidbody2D>(child))}),
              "True True True True True False");
}

} // namespace
