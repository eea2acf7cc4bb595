/*
 * Exercises the helpers that handle whole objects: writing one to a buffer and reading it back,
 * copying fields, describing the layout as a TypeTree, and gathering what an object references.
 * Two test classes supply the Transfer functions that these helpers run, one with a fixed field
 * list and one whose fields depend on the instance. Objects made by a test are tracked by instance
 * ID and destroyed when the tracker goes out of scope. Loading on demand is simulated by a manager
 * that is installed globally for as long as it exists.
 */
#include "Runtime/objects/serialize/TransferUtility.h"

#include "Runtime/objects/model/PersistentManagerInterface.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/SerializeTestClasses.h"
#include "Runtime/objects/serialize/tests/SerializeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

IMPLEMENT_CLASS(SerializeTestNode)
IMPLEMENT_OBJECT_SERIALIZE(SerializeTestNode)

template <class TransferFunction>
void SerializeTestNode::Transfer(TransferFunction& transfer)
{
    // The base part adds no bytes to the buffer, so the expected stream in the first test begins
    // with m_Value.
    Super::Transfer(transfer);
    TRANSFER(m_Value);
    TRANSFER(m_Name);
    // Pads the characters of the name to a multiple of four, so that the count of m_Values starts
    // aligned.
    transfer.Align();
    TRANSFER(m_Values);
    TRANSFER(m_Weak);
    // The strong mask is what makes CollectReferencedObjects follow this reference and m_Children;
    // m_Weak and m_Owner go without it and are not followed.
    transfer.Transfer(m_Strong, "m_Strong", kStrongPPtrMask);
    transfer.Transfer(m_Children, "m_Children", kStrongPPtrMask);
    // Leaves the owner out when copying between objects, so the destination keeps its own. The
    // same condition removes the field from a type tree generated for copying.
    if (!transfer.IsCopyingBetweenObjects())
        TRANSFER(m_Owner);
}

IMPLEMENT_CLASS(SerializeTestScript)
IMPLEMENT_OBJECT_SERIALIZE(SerializeTestScript)

template <class TransferFunction>
void SerializeTestScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The number of fields comes from the instance and is not written to the stream, so two
    // scripts match in layout only if their vectors are equally long. Two elements give fields f0
    // and f1.
    for (size_t i = 0; i < m_Fields.size(); ++i)
    {
        const std::string name = "f" + std::to_string(i);
        transfer.Transfer(m_Fields[i], name.c_str());
    }
}

using serializetest::LogCapture;

namespace
{
// The cast is unchecked and relies on the class ID being taken from the same T.
template <class T>
T* Make()
{
    return static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic()));
}

PPtr<Object> Ref(const Object* object)
{
    return PPtr<Object>(object);
}

// Destroys what a test made, in any order.
class Objects
{
public:
    ~Objects()
    {
        for (int id : m_IDs)
            DestroyObjectAndFree(Object::FindObjectByInstanceID(id));
    }
    template <class T>
    T* Make()
    {
        // The leading :: is required, because the member template of the same name hides the free
        // function here.
        T* object = ::Make<T>();
        EXPECT_NE(object, nullptr);
        // EXPECT_NE records a failure but does not stop, so null still has to be kept out of the
        // GetInstanceID call.
        if (object != nullptr)
            m_IDs.push_back(object->GetInstanceID());
        return object;
    }
    void Adopt(int id) { m_IDs.push_back(id); }

private:
    // Holds IDs and not pointers, so Adopt can register an object before it has been loaded.
    std::vector<int> m_IDs;
};

std::vector<UInt8> Bytes(const dynamic_array<UInt8>& buffer)
{
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}
} // namespace

TEST(WriteObjectToBuffer, WritesTheFieldsAndReadsThemBack)
{
    Objects objects;
    SerializeTestNode* source = objects.Make<SerializeTestNode>();
    SerializeTestNode* other = objects.Make<SerializeTestNode>();
    source->m_Value = 7;
    source->m_Name = "abcde";
    source->m_Values = {1.0f};
    source->m_Strong = Ref(other);
    // Refers to the object itself, which shows that a buffer write includes the owner link and
    // stores it as a plain ID.
    source->m_Owner = Ref(source);

    dynamic_array<UInt8> buffer;
    buffer.resize_initialized(3, 0xEE); // emptied first
    WriteObjectToBuffer(*source, buffer);

    auto word = [](int v) {
        const UInt32 u = static_cast<UInt32>(v);
        return std::vector<UInt8>{UInt8(u), UInt8(u >> 8), UInt8(u >> 16), UInt8(u >> 24)};
    };
    // In order: the value 7; the length 5 with the text padded to eight bytes; one float after its
    // count; two zero words for the null m_Weak; the other object's ID and a zero word; a child
    // count of 0; the owner's ID and a zero word. That makes 52 bytes.
    std::vector<UInt8> expected;
    for (const std::vector<UInt8>& part :
         {word(7), word(5), std::vector<UInt8>{'a', 'b', 'c', 'd', 'e', 0, 0, 0}, word(1),
          std::vector<UInt8>{0, 0, 0x80, 0x3F}, word(0), word(0), word(other->GetInstanceID()), word(0), word(0),
          word(source->GetInstanceID()), word(0)})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(Bytes(buffer), expected);

    SerializeTestNode* copy = objects.Make<SerializeTestNode>();
    LogCapture log;
    ReadObjectFromBuffer(*copy, buffer);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(copy->m_Value, 7);
    EXPECT_EQ(copy->m_Name, "abcde");
    EXPECT_EQ(copy->m_Values, std::vector<float>{1.0f});
    EXPECT_EQ(copy->m_Strong.GetInstanceID(), other->GetInstanceID());
    EXPECT_EQ(copy->m_Owner.GetInstanceID(), source->GetInstanceID());

    dynamic_array<UInt8> again;
    WriteObjectToBuffer(*copy, again);
    // Encoding the copy again also covers the fields not compared above, such as m_Weak and
    // m_Children.
    EXPECT_EQ(Bytes(again), Bytes(buffer));
}

TEST(ReadObjectFromBuffer, ShortBufferIsReported)
{
    Objects objects;
    SerializeTestNode* source = objects.Make<SerializeTestNode>();
    source->m_Value = 3;
    source->m_Name = "name";
    dynamic_array<UInt8> buffer;
    WriteObjectToBuffer(*source, buffer);
    // Ten bytes hold the 4-byte value, the 4-byte length and two of the four characters.
    buffer.resize_uninitialized(10); // the value and part of the name

    SerializeTestNode* target = objects.Make<SerializeTestNode>();
    // Set beforehand, so the 0 checked at the end must have been written by the read and is not
    // just a default.
    target->m_Owner = Ref(target);
    LogCapture log;
    ReadObjectFromBuffer(*target, buffer);
    // Two messages are expected: one about the data itself, then an error for the failed object
    // read, which has to be the last entry.
    EXPECT_EQ(log.Count("The file 'MemoryStream' is corrupted!"), 1);
    EXPECT_EQ(log.Count("Error while reading serialized data."), 1);
    EXPECT_EQ(log.All().back().mode, kLogModeError);
    // Kept as far as it got; the rest read as zeros.
    EXPECT_EQ(target->m_Value, 3);
    // The two characters that were present are dropped; a string that cannot be read in full comes
    // out empty.
    EXPECT_TRUE(target->m_Name.empty());
    EXPECT_EQ(target->m_Owner.GetInstanceID(), 0);
}

TEST(CopyObjectFields, CopiesEveryFieldButOwnerLinksAndAwakes)
{
    Objects objects;
    SerializeTestNode* source = objects.Make<SerializeTestNode>();
    SerializeTestNode* destination = objects.Make<SerializeTestNode>();
    source->m_Value = 11;
    source->m_Name = "copied";
    source->m_Values = {1, 2, 3};
    source->m_Children = {Ref(source)};
    source->m_Owner = Ref(source);
    destination->m_Owner = Ref(destination);

    LogCapture log;
    CopyObjectFields(*source, *destination);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(destination->m_Value, 11);
    EXPECT_EQ(destination->m_Name, "copied");
    EXPECT_EQ(destination->m_Values, (std::vector<float>{1, 2, 3}));
    ASSERT_EQ(destination->m_Children.size(), 1u);
    // References are copied as they are. The child that pointed at the source still does and is
    // not redirected to the destination.
    EXPECT_EQ(destination->m_Children[0].GetInstanceID(), source->GetInstanceID());
    EXPECT_EQ(destination->m_Owner.GetInstanceID(), destination->GetInstanceID());
    EXPECT_EQ(destination->m_LastAwakeMode, kInstantiateOrCreateFromCodeAwakeFromLoad);
}

TEST(CopyObjectFields, RefusesObjectsOfAnotherLayout)
{
    struct Case
    {
        const char* name;
        std::vector<int> sourceFields;
        std::vector<int> destinationFields;
        bool copies;
    };
    // Both rows use the same class, so the refusal in the second comes from comparing the
    // instances' fields, two against three, and not their classes.
    const Case cases[] = {
        {"same instance layout", {1, 2}, {0, 0}, true},
        {"different instance layout", {1, 2}, {0, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Objects objects;
        SerializeTestScript* source = objects.Make<SerializeTestScript>();
        SerializeTestScript* destination = objects.Make<SerializeTestScript>();
        source->m_Fields = c.sourceFields;
        destination->m_Fields = c.destinationFields;
        // Taken before the call, so the refused case can show that the destination was left as it
        // was.
        const std::vector<int> before = destination->m_Fields;
        LogCapture log;
        CopyObjectFields(*source, *destination);
        EXPECT_EQ(destination->m_Fields, c.copies ? c.sourceFields : before);
        EXPECT_EQ(log.Count("Source and Destination Types do not match"), c.copies ? 0 : 1);
    }

    // Objects of different classes.
    Objects objects;
    SerializeTestNode* node = objects.Make<SerializeTestNode>();
    SerializeTestScript* script = objects.Make<SerializeTestScript>();
    node->m_Value = 5;
    script->m_Fields = {9};
    LogCapture log;
    CopyObjectFields(*script, *node);
    EXPECT_EQ(log.Count("Source and Destination Types do not match"), 1);
    // Must abort on a mismatch, since the next line indexes the first entry.
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.All()[0].mode, kLogModeError);
    EXPECT_EQ(node->m_Value, 5);
    // A refused copy does not awake the destination either, so the recorded mode is still -1.
    EXPECT_EQ(node->m_LastAwakeMode, -1);
}

TEST(GenerateTypeTree, DescribesAnObjectFromItsClass)
{
    Objects objects;
    SerializeTestNode* node = objects.Make<SerializeTestNode>();
    TypeTree tree;
    // A leftover child that generation has to discard; the exact list of names below would expose
    // it.
    tree.AddChild().m_Name = "stale";
    GenerateTypeTree(*node, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "SerializeTestNode");
    EXPECT_EQ(tree.m_ByteSize, -1);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"m_Value", "m_Name", "m_Values", "m_Weak", "m_Strong", "m_Children",
                                               "m_Owner"}));
    const TypeTree* value = tree.FindByPath("m_Value");
    ASSERT_NE(value, nullptr);
    // Offsets are measured from the Object part of the instance, hence the cast to Object* before
    // taking the address as bytes.
    EXPECT_EQ(value->m_ByteOffset, static_cast<int>(reinterpret_cast<char*>(&node->m_Value) -
                                                    reinterpret_cast<char*>(static_cast<Object*>(node))));
    EXPECT_EQ(tree.FindByPath("m_Strong")->m_Type, "PPtr<Object>");
    EXPECT_EQ(tree.FindByPath("m_Strong")->m_MetaFlag, kStrongPPtrMask);

    // Copying between objects leaves the owner link out.
    GenerateTypeTree(*node, tree, kPerformCopyBetweenObjects);
    // The seven children from before without m_Owner. The same tree is reused, so this also shows
    // that the old children were replaced and not added to.
    EXPECT_EQ(tree.m_Children.size(), 6u);
}

namespace
{
// Positive IDs in m_OnDisk load as fresh nodes.
class LoadingManager : public PersistentManagerInterface
{
public:
    // Installs itself globally, and the destructor clears the interface again, so no pointer to a
    // destroyed manager is left behind.
    LoadingManager() { SetPersistentManagerInterface(this); }
    ~LoadingManager() override { SetPersistentManagerInterface(nullptr); }

    Object* LoadObject(int instanceID) override
    {
        // Recorded before the lookup, so failed attempts appear in the list as well.
        loads.push_back(instanceID);
        if (onDisk.count(instanceID) == 0)
            return nullptr;
        // The object is created under the requested ID, and the manager does not keep it. The test
        // has to destroy it, which it arranges by adopting that ID.
        return Object::CreateByClassID(ClassID_SerializeTestNode, instanceID);
    }
    Object* LoadObjectThreaded(int instanceID) override { return LoadObject(instanceID); }
    bool IsObjectAvailable(int instanceID) override { return onDisk.count(instanceID) != 0; }
    int LocalIDToInstanceID(int, LocalIdentifierInFileType) override { return 0; }
    FileAndLocalID InstanceIDToLocalID(int) override { return FileAndLocalID(); }
    void DetachObjectFromFile(int, bool) override {}

    std::set<int> onDisk;
    std::vector<int> loads;
};
} // namespace

TEST(CollectReferencedObjects, FollowsStrongReferencesOnly)
{
    Objects objects;
    LoadingManager manager;
    manager.onDisk = {4002};
    objects.Adopt(4002);
    SerializeTestNode* a = objects.Make<SerializeTestNode>();
    SerializeTestNode* b = objects.Make<SerializeTestNode>();
    SerializeTestNode* weak = objects.Make<SerializeTestNode>();
    SerializeTestNode* child = objects.Make<SerializeTestNode>();
    // The graph holds a cycle between a and b, a node that refers to itself, one ID that can be
    // loaded and one that cannot. The weak node is reached only through fields without the strong
    // mask.
    a->m_Strong = Ref(b);
    a->m_Weak = Ref(weak);
    a->m_Owner = Ref(weak);
    b->m_Strong = Ref(a); // a cycle
    b->m_Children = {Ref(child), Ref(a), PPtr<Object>::FromInstanceID(4002), PPtr<Object>::FromInstanceID(4004)};
    child->m_Strong = Ref(child); // itself

    std::set<int> ids;
    CollectReferencedObjects(*a, ids);
    // The starting object is part of the result, and the cycle back to it adds nothing because
    // visited IDs are kept in a set.
    EXPECT_EQ(ids, (std::set<int>{a->GetInstanceID(), b->GetInstanceID(), child->GetInstanceID(), 4002}));
    // Loaded to be walked; an ID that loads nothing stays out of the set.
    EXPECT_EQ(manager.loads, (std::vector<int>{4002, 4004}));

    std::set<int> alone;
    CollectReferencedObjects(*child, alone);
    EXPECT_EQ(alone, std::set<int>{child->GetInstanceID()});
}

// A walk that recursed once per reference would need 100000 nested calls for this chain, so the
// traversal must not use the call stack for its depth.
TEST(CollectReferencedObjects, LongChainsDoNotExhaustTheStack)
{
    constexpr int kLength = 100000;
    Objects objects;
    std::vector<SerializeTestNode*> chain;
    chain.reserve(kLength);
    for (int i = 0; i < kLength; ++i)
    {
        chain.push_back(objects.Make<SerializeTestNode>());
        if (i > 0)
            chain[i - 1]->m_Strong = Ref(chain[i]);
    }
    std::set<int> ids;
    CollectReferencedObjects(*chain.front(), ids);
    // Counts the first node too: it starts the chain, and each of the other 99999 is held by the
    // one before it.
    EXPECT_EQ(ids.size(), static_cast<size_t>(kLength));
}
