/*
 * Tests references that name an object by instance ID: PPtr, which looks the object up when asked,
 * and LazyPtr, which swaps its stored ID for a pointer on first use. The fixture offers two
 * run-time objects and a fake persistent manager with two loadable IDs, whose load list shows when
 * a lookup went past the object table. The later tests send a pair of references through the
 * binary, remapping and type tree transfers by way of one Transfer method. One test runs without
 * the fixture to see what happens when no manager is installed.
 */
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/LazyPtr.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace
{
// Holds one reference of each kind. The order in Transfer fixes both the word order in the binary
// tests and the order in which the remap functor sees the IDs.
struct References
{
    PPtr<ModelTestObject> m_Target;
    LazyPtr<ModelTestObject> m_Lazy;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Target);
        TRANSFER(m_Lazy);
    }
};

// Returns the stream as 32-bit words, two for each reference, so four in all. With the serialized
// file flag a pair is file ID and local ID; without it, the instance ID followed by zero.
std::vector<SInt32> Write(References& references, TransferInstructionFlags flags)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    references.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    std::vector<SInt32> words(buffer.size() / 4);
    std::memcpy(words.data(), buffer.data(), words.size() * 4);
    return words;
}

// Takes words laid out as Write returns them. The reader is bounded to exactly this buffer, so the
// number of words must match what Transfer consumes.
void Read(const std::vector<SInt32>& words, References& references, TransferInstructionFlags flags)
{
    dynamic_array<UInt8> buffer;
    buffer.resize_initialized(words.size() * 4, 0);
    std::memcpy(buffer.data(), words.data(), buffer.size());
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    references.Transfer(transfer);
    transfer.GetCachedReader().End();
}

// Notes each ID it is asked about and replaces those in m_Map; an ID without an entry comes back
// unchanged.
class ReplaceIDs : public GenerateIDFunctor
{
public:
    int GenerateID(int instanceID, TransferMetaFlags) override
    {
        m_Seen.push_back(instanceID);
        std::map<int, int>::const_iterator found = m_Map.find(instanceID);
        return found == m_Map.end() ? instanceID : found->second;
    }
    std::map<int, int> m_Map;
    std::vector<int> m_Seen;
};

class PPtrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_A = static_cast<ModelTestObject*>(Object::CreateByClassID(ClassID_ModelTestObject));
        m_B = static_cast<ModelTestObject*>(Object::CreateByClassID(ClassID_ModelTestObject));
        ASSERT_TRUE(m_A && m_B);
        // These are file 3 with local IDs 2 and 3 in the fake's numbering. 3002 is left out on
        // purpose and serves as the missing object.
        m_Manager.m_OnDisk = {3004, 3006};
    }
    void TearDown() override
    {
        DestroyObjectAndFree(m_A);
        DestroyObjectAndFree(m_B);
        // A test may have loaded these or not, so they are looked up by ID. An object left in the
        // table would be found by the next test without a load and upset its load list.
        for (int id : {3004, 3006})
            DestroyObjectAndFree(Object::FindObjectByInstanceID(id));
    }

    FakePersistentManager m_Manager;
    ModelTestObject* m_A = nullptr;
    ModelTestObject* m_B = nullptr;
};

TEST_F(PPtrTest, DerefFindsTheTableFirstAndLoadsOnlyPositiveIDs)
{
    EXPECT_EQ(PPtr<Object>::Deref(0), nullptr);
    EXPECT_EQ(PPtr<ModelTestObject>::Deref(m_A->GetInstanceID()), m_A);
    // A negative ID that is not in the table ends there; the load list below holds 3002 alone, so
    // no load was tried for it or for zero.
    EXPECT_EQ(PPtr<Object>::Deref(-9998), nullptr);
    EXPECT_EQ(PPtr<Object>::Deref(3002), nullptr);
    EXPECT_EQ(m_Manager.m_Loads, std::vector<int>{3002});

    Object* loaded = PPtr<Object>::Deref(3004);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 3004);
    // The second lookup is answered from the table, which is why 3004 appears once in the load
    // list.
    EXPECT_EQ(PPtr<Object>::Deref(3004), loaded);
    EXPECT_EQ(m_Manager.m_Loads, (std::vector<int>{3002, 3004}));
    EXPECT_EQ(LoadObjectByInstanceID(0), nullptr);
    EXPECT_EQ(LoadObjectByInstanceID(-12), nullptr);
    EXPECT_EQ(m_Manager.m_Loads.size(), 2u);
}

// An ID read from a damaged file may name an object of any class; a cast to
// the referenced class would be undefined (and a component's game object
// reference naming another object would have that object written into).
TEST_F(PPtrTest, AReferenceToAnObjectOfAnotherClassResolvesToNull)
{
    const int id = m_A->GetInstanceID();
    // ModelTestAbstract and ModelTestObject both derive from EditorExtension but not from each
    // other, so this must fail through each way of resolving: by static call, by Resolve, by
    // conversion and through a LazyPtr.
    EXPECT_EQ(PPtr<ModelTestAbstract>::Deref(id), nullptr);
    EXPECT_EQ(PPtr<ModelTestAbstract>::FromInstanceID(id).Resolve(), nullptr);
    EXPECT_EQ(static_cast<ModelTestAbstract*>(PPtr<ModelTestAbstract>::FromInstanceID(id)), nullptr);
    LazyPtr<ModelTestAbstract> lazy;
    lazy.SetInstanceID(id);
    EXPECT_EQ(lazy.Resolve(), nullptr);

    // The class itself and its bases still resolve.
    EXPECT_EQ(PPtr<EditorExtension>::Deref(id), m_A);
    EXPECT_EQ(PPtr<Object>::Deref(id), m_A);
    EXPECT_EQ(PPtr<ModelTestObject>::FromInstanceID(id).Resolve(), m_A);
    // A loaded object is checked as well.
    EXPECT_EQ(PPtr<ModelTestAbstract>::Deref(3004), nullptr);
    // The refusal above concerns the requested class only; under its own class the same ID
    // resolves.
    EXPECT_NE(PPtr<ModelTestObject>::Deref(3004), nullptr);
}

TEST_F(PPtrTest, AReferenceToAnObjectOfAnotherClassIsReportedOnceForEachObjectAndClass)
{
    LogCapture log;
    const int id = m_A->GetInstanceID();
    // Three wrong lookups of the same object as the same class must leave a single entry.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PPtr<ModelTestAbstract>::Deref(id), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("A reference to object " + std::to_string(id) +
                                            " of class ModelTestObject was taken as a ModelTestAbstract"),
              std::string::npos)
        << log.Entries()[0].message;
    // A missing object, the class itself and its bases say nothing.
    EXPECT_EQ(PPtr<ModelTestAbstract>::Deref(0), nullptr);
    EXPECT_EQ(PPtr<ModelTestObject>::Deref(id), m_A);
    EXPECT_EQ(PPtr<EditorExtension>::Deref(id), m_A);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(PPtrTest, AStoredLowBitIsNotPartOfTheID)
{
    // Sets the bit that LazyPtr uses as its tag. Instance IDs are even, so masking it off restores
    // the original ID.
    PPtr<ModelTestObject> tagged = PPtr<ModelTestObject>::FromInstanceID(m_A->GetInstanceID() | 1);
    EXPECT_EQ(tagged.GetInstanceID(), m_A->GetInstanceID());
    EXPECT_EQ(static_cast<ModelTestObject*>(tagged), m_A);

    // With the low bit removed, 1 becomes 0, so this is a null reference and must not reach the
    // manager.
    PPtr<ModelTestObject> one = PPtr<ModelTestObject>::FromInstanceID(1);
    EXPECT_TRUE(one.IsNull());
    EXPECT_EQ(one.Resolve(), nullptr);
    EXPECT_TRUE(m_Manager.m_Loads.empty());

    EXPECT_EQ(PPtr<ModelTestObject>(m_B), PPtr<ModelTestObject>::FromInstanceID(m_B->GetInstanceID()));
    EXPECT_EQ(PPtr<ModelTestObject>(nullptr).GetInstanceID(), 0);
    EXPECT_STREQ(PPtr<ModelTestObject>::GetTypeString(), "PPtr<ModelTestObject>");
}

TEST_F(PPtrTest, LazyPtrResolvesOnceAndWritesThePointerBack)
{
    LazyPtr<ModelTestObject> ptr = LazyPtr<ModelTestObject>::FromInstanceID(m_A->GetInstanceID());
    EXPECT_FALSE(ptr.IsResolved());
    // An unresolved word is the ID with its low bit set. A resolved one is the plain object
    // address, whose low bit is clear through alignment, so this one bit tells the two states
    // apart.
    EXPECT_EQ(ptr.GetWord() & 1u, 1u);
    EXPECT_EQ(ptr.GetInstanceID(), m_A->GetInstanceID());
    EXPECT_EQ(ptr.Resolve(), m_A);
    EXPECT_TRUE(ptr.IsResolved());
    EXPECT_EQ(ptr.GetWord(), reinterpret_cast<std::uintptr_t>(m_A));
    EXPECT_EQ(ptr.GetInstanceID(), m_A->GetInstanceID());

    // A reference to a missing object resolves to null and stays null.
    LazyPtr<ModelTestObject> missing = LazyPtr<ModelTestObject>::FromInstanceID(3002);
    EXPECT_EQ(missing.GetInstanceID(), 3002);
    EXPECT_EQ(missing.Resolve(), nullptr);
    // The failed lookup stored a zero word, so asking again does not go back to the manager: the
    // load list keeps one 3002.
    EXPECT_EQ(missing.Resolve(), nullptr);
    EXPECT_EQ(missing.GetWord(), 0u);
    EXPECT_EQ(m_Manager.m_Loads, std::vector<int>{3002});

    LazyPtr<ModelTestObject> loaded = LazyPtr<ModelTestObject>::FromInstanceID(3006);
    ASSERT_NE(loaded.Resolve(), nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 3006);

    LazyPtr<ModelTestObject> none;
    EXPECT_EQ(none.GetInstanceID(), 0);
    EXPECT_EQ(none.Resolve(), nullptr);
    // Zero is stored without the tag bit, giving the same word as a reference that resolved to
    // null.
    EXPECT_EQ(LazyPtr<ModelTestObject>::FromInstanceID(0).GetWord(), 0u);
}

TEST_F(PPtrTest, FileAndLocalIDConversionGoesThroughThePersistentManager)
{
    FileAndLocalID pair = InstanceIDToFileAndLocalID(3004);
    EXPECT_EQ(pair.fileID, 3);
    EXPECT_EQ(pair.localID, 2);
    // Start from -1 so that the zeros expected below must have been written by the call.
    int fileID = -1;
    LocalIdentifierInFileType localID = -1;
    InstanceIDToFileAndLocalID(0, fileID, localID);
    EXPECT_EQ(fileID, 0);
    EXPECT_EQ(localID, 0);
    int instanceID = 0;
    // File 3 with local ID 3 gives 3 * 1000 + 3 * 2 = 3006. A local ID of zero means no object,
    // whatever the file.
    FileAndLocalIDToInstanceID(FileAndLocalID{3, 3}, instanceID);
    EXPECT_EQ(instanceID, 3006);
    EXPECT_EQ(FileAndLocalIDToInstanceID(3, 0), 0);
}

// A plain TEST, because the fixture would install a manager. It relies on the fake's destructor
// having cleared the global pointer after earlier tests.
TEST(PPtrWithoutPersistentManager, ConversionsAndLoadsGiveNothing)
{
    ASSERT_EQ(GetPersistentManagerInterface(), nullptr);
    const FileAndLocalID pair = InstanceIDToFileAndLocalID(3004);
    EXPECT_EQ(pair.fileID, 0);
    EXPECT_EQ(pair.localID, 0);
    EXPECT_EQ(FileAndLocalIDToInstanceID(3, 2), 0);
    EXPECT_EQ(LoadObjectByInstanceID(3004), nullptr);
    EXPECT_EQ(Object::ResolveInstanceID(3004), nullptr);
}

TEST_F(PPtrTest, BinaryRoundTripLeavesLazyReferencesUnresolved)
{
    struct Case
    {
        TransferInstructionFlags flags;
        bool fileLocal;
    };
    // The first case keeps raw instance IDs, so both references survive. The second stores file
    // identities: 3004 is written as 3, 2 and comes back as 3 * 1000 + 2 * 2 = 3004, while the
    // run-time object is written as 0, 0 and reads back as null.
    for (const Case& c : {Case{kNoTransferInstructionFlags, false}, Case{kReadWriteFromSerializedFile, true}})
    {
        SCOPED_TRACE(c.fileLocal);
        Object* fileObject = PPtr<Object>::Deref(3004);
        ASSERT_NE(fileObject, nullptr);
        References written;
        written.m_Target = m_A;
        written.m_Lazy = static_cast<ModelTestObject*>(fileObject);
        const std::vector<SInt32> words = Write(written, c.flags);
        if (c.fileLocal)
            EXPECT_EQ(words, (std::vector<SInt32>{0, 0, 3, 2})); // run-time objects have no file identity
        else
            EXPECT_EQ(words, (std::vector<SInt32>{m_A->GetInstanceID(), 0, 3004, 0}));

        References read;
        Read(words, read, c.flags);
        EXPECT_EQ(read.m_Target.GetInstanceID(), c.fileLocal ? 0 : m_A->GetInstanceID());
        // The lazy reference was written from a pointer but is read back as a tagged ID; reading a
        // stream does not look up the objects it names.
        EXPECT_FALSE(read.m_Lazy.IsResolved());
        EXPECT_EQ(read.m_Lazy.GetInstanceID(), 3004);
        EXPECT_EQ(read.m_Lazy.Resolve(), fileObject);
    }
}

TEST_F(PPtrTest, AReadNullReferenceResolvesToNull)
{
    References read;
    // Preset to a resolved pointer, so the null found after reading shows that the zeros replaced
    // it.
    read.m_Lazy = m_A;
    Read({0, 0, 0, 0}, read, kNoTransferInstructionFlags);
    EXPECT_TRUE(read.m_Target.IsNull());
    EXPECT_EQ(read.m_Target.Resolve(), nullptr);
    EXPECT_EQ(read.m_Lazy.GetInstanceID(), 0);
    EXPECT_EQ(read.m_Lazy.Resolve(), nullptr);
    EXPECT_TRUE(m_Manager.m_Loads.empty());
}

TEST_F(PPtrTest, RemapSeesEveryReferenceAndWritesBackOnlyWhenAsked)
{
    ReplaceIDs functor;
    // The two entries form a chain, A to B and B to 3006. Each reference must be mapped once, so
    // the target that held A ends at B and does not go on to 3006.
    functor.m_Map[m_A->GetInstanceID()] = m_B->GetInstanceID();
    functor.m_Map[m_B->GetInstanceID()] = 3006;

    for (bool writeBack : {false, true})
    {
        SCOPED_TRACE(writeBack);
        References references;
        references.m_Target = m_A;
        references.m_Lazy = m_B;
        // The functor serves both rounds, so its record has to be emptied for the comparison to
        // cover one pass.
        functor.m_Seen.clear();
        IDRemapTransfer transfer(kNoTransferInstructionFlags, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        references.Transfer(transfer);
        EXPECT_EQ(functor.m_Seen, (std::vector<int>{m_A->GetInstanceID(), m_B->GetInstanceID()}));
        EXPECT_EQ(references.m_Target.GetInstanceID(), writeBack ? m_B->GetInstanceID() : m_A->GetInstanceID());
        // A dry run leaves the resolved pointer alone. Writing back stores an ID, which puts the
        // lazy reference into its unresolved state again.
        EXPECT_EQ(references.m_Lazy.IsResolved(), !writeBack);
        EXPECT_EQ(references.m_Lazy.GetInstanceID(), writeBack ? 3006 : m_B->GetInstanceID());
    }
}

TEST_F(PPtrTest, TypeTreesNameTheReferencedClass)
{
    References references;
    TypeTree tree;
    GenerateTypeTree(references, "References", tree);
    // Both kinds are described alike, as a PPtr with a file ID and a path ID, so the tree does not
    // reveal which field is lazy.
    for (const char* field : {"m_Target", "m_Lazy"})
    {
        SCOPED_TRACE(field);
        const TypeTree* node = tree.FindByPath(field);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(std::string(node->m_Type.c_str()), "PPtr<ModelTestObject>");
        ASSERT_EQ(node->m_Children.size(), 2u);
        EXPECT_EQ(std::string(node->m_Children.front().m_Name.c_str()), "m_FileID");
        EXPECT_EQ(std::string(node->m_Children.front().m_Type.c_str()), "int");
        EXPECT_EQ(std::string(node->m_Children.back().m_Name.c_str()), "m_PathID");
        EXPECT_EQ(std::string(node->m_Children.back().m_Type.c_str()), "int");
    }

    // An object's tree is a "Base" node typed with its registered class name.
    TypeTree objectTree;
    GenerateTypeTree(*m_A, objectTree);
    EXPECT_EQ(std::string(objectTree.m_Name.c_str()), "Base");
    EXPECT_EQ(std::string(objectTree.m_Type.c_str()), "ModelTestObject");
    // ModelTestObject transfers no fields of its own, so nothing hangs below the root.
    EXPECT_TRUE(objectTree.m_Children.empty());
}

} // namespace
