/*
 * Checks how the manager maps places in files to instance IDs and how it loads, writes, closes and
 * forgets serialized files, using real files in a folder made for each test. A typical test writes
 * files, destroys the assets and closes the streams, so that the next load has to come from disk,
 * then compares fields, references and reported messages. Load turns a path and a path ID into an
 * instance ID and resolves that through the manager, while WriteLinkedFiles builds three files
 * joined by references. The last test drives Remapper alone, without files or a manager.
 */
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

// Class IDs share one space in this program, so this must differ from 217, 218 and 114, which
// PersistentTestAsset.h already takes.
constexpr int ClassID_PersistentTestImageUser = 219;

namespace
{
// Reads a "res" array and a "resS" location from the file's companion images.
class PersistentTestImageUser : public EditorExtension
{
    REGISTER_DERIVED_CLASS(PersistentTestImageUser, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    PersistentTestImageUser(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    std::vector<UInt8> m_Bytes;
    StreamedResourceInfo m_Streamed;
};
} // namespace

IMPLEMENT_CLASS(PersistentTestImageUser)
IMPLEMENT_OBJECT_SERIALIZE(PersistentTestImageUser)

template <class TransferFunction>
void PersistentTestImageUser::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The selected image applies to what is transferred after it, so each call has to come before
    // its own field. With .res selected the array is stored as a length and an offset: 4 and 2
    // take bytes 2 to 5 of the image.
    transfer.EnableResourceImage(kResourceImageDefault);
    TRANSFER(m_Bytes);
    transfer.EnableResourceImage(kResourceImageStreamed);
    // Reads a size and then an offset, 100 and 7 in the companion file test, and pairs them with
    // the .resS path without fetching the bytes.
    transfer.ReadStreamedResourceInfo(m_Streamed);
}

namespace
{
class PersistentManagerFileTest : public PersistentManagerTest
{
protected:
    // Asking for the instance ID creates one if the place has none; resolving it then loads the
    // object, or gives null if that fails. The cast is unchecked, so this is for objects of class
    // PersistentTestAsset.
    PersistentTestAsset* Load(const std::string& path, int pathID)
    {
        return static_cast<PersistentTestAsset*>(
            PPtr<Object>::Deref(m_Manager->GetInstanceIDFromPathAndFileID(path, pathID)));
    }

    /// Three assets in "a.assets": 1 refers to 2 (same file) and to b.assets:1 and
    /// c.assets:1, which it meets in that order; b and c hold one asset each.
    void WriteLinkedFiles(const SerializedFileWriter::Options& options = SerializedFileWriter::Options())
    {
        // b and c are written before a so that their assets already have a place in a file when
        // a1's references to them are stored.
        PersistentTestAsset* b = MakeAsset(20, "b1");
        PersistentTestAsset* c = MakeAsset(30, "c1");
        ASSERT_TRUE(m_Manager->WriteFile("b.assets", {{b, 1}}, options));
        ASSERT_TRUE(m_Manager->WriteFile("c.assets", {{c, 1}}, options));
        PersistentTestAsset* a1 = MakeAsset(11, "a1");
        PersistentTestAsset* a2 = MakeAsset(12, "a2");
        PersistentTestAsset* a3 = MakeAsset(13, "a3");
        a1->m_Ref = a2;
        a1->m_Refs = {PPtr<Object>(b), PPtr<Object>(c), PPtr<Object>(a3), PPtr<Object>(b)};
        a1->m_Data = {1, 2, 3};
        a2->m_Ref = a1;
        a3->m_Ref = c;
        // The list is not in path ID order. a3 comes first and refers to c, yet b.assets is
        // expected as the first external, which holds if a1 is written before a3.
        ASSERT_TRUE(m_Manager->WriteFile("a.assets", {{a3, 3}, {a1, 1}, {a2, 2}}, options));
    }
};

TEST_F(PersistentManagerFileTest, InstanceIDsAreHandedOutInOrderOfFirstMention)
{
    // None of these files exists: an ID is handed out for a place without opening anything. IDs
    // for file places start at 2 and go up by 2, and path names match without regard to case, so
    // A.ASSETS gets 2 again.
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("a.assets", 5), 2);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("b.assets", 1), 4);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("A.ASSETS", 5), 2);
    m_Manager->SkipReservedInstanceIDs();
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("a.assets", 6), 10002);
    // Run-time objects move below the reserved range too.
    PersistentTestAsset* runtime = MakeAsset(0);
    // Run-time objects count downwards in even negative numbers, so they can't collide with the
    // positive IDs of file places.
    EXPECT_LE(runtime->GetInstanceID(), -10002);
    EXPECT_EQ(runtime->GetInstanceID() % 2, 0);
    // A second skip changes nothing once the counter is past the range: the next ID is 10004,
    // right after 10002.
    m_Manager->SkipReservedInstanceIDs();
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("a.assets", 7), 10004);
}

TEST_F(PersistentManagerFileTest, PathNamesIgnoreCaseAndKeepTheirFirstForm)
{
    const int index = m_Manager->FindOrAddPath("Data/Level1.assets", true);
    // With true an unknown path is added; with false it is just looked up and gives -1.
    EXPECT_EQ(m_Manager->FindOrAddPath("data/LEVEL1.assets", true), index);
    EXPECT_EQ(m_Manager->FindOrAddPath("DATA/level1.ASSETS", false), index);
    EXPECT_EQ(m_Manager->GetPathAt(index), "Data/Level1.assets");
    EXPECT_EQ(m_Manager->FindOrAddPath("other", false), -1);
    EXPECT_EQ(m_Manager->GetPathAt(index + 1), "");

    // Without a remap the path is resolved against the current directory, which SetUp points at
    // the test folder.
    EXPECT_EQ(m_Manager->RemapPath("Data/Level1.assets"), PathOf("Data/Level1.assets"));
    m_Manager->SetPathRemap("DATA/LEVEL1.ASSETS", "/elsewhere/one");
    EXPECT_EQ(m_Manager->RemapPath("data/level1.assets"), "/elsewhere/one");
    m_Manager->SetPathRemap("data/level1.assets", "/elsewhere/two");
    EXPECT_EQ(m_Manager->RemapPath("Data/Level1.assets"), "/elsewhere/two");
    // An empty target removes the remap.
    m_Manager->SetPathRemap("Data/Level1.assets", "");
    EXPECT_EQ(m_Manager->RemapPath("Data/Level1.assets"), PathOf("Data/Level1.assets"));
}

TEST_F(PersistentManagerFileTest, LoadsObjectsAndTheirReferencesOnDemand)
{
    WriteLinkedFiles();
    // Destroying an asset detaches it from its open file, and a detached object no longer loads
    // from that stream. Closing the streams afterwards makes the next Load open the file from
    // disk.
    DestroyAllAssets();
    UnloadFileStreamsQuietly();

    PersistentTestAsset* a1 = Load("a.assets", 1);
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->m_Value, 11);
    EXPECT_EQ(a1->m_Data, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a1->m_LastAwakeMode, kDidLoadFromDisk);
    EXPECT_TRUE(a1->IsPersistent());
    EXPECT_TRUE(m_Manager->IsStreamLoaded("a.assets"));
    // Reading a1 gives its references instance IDs but doesn't open b.assets; that waits until
    // Resolve below.
    EXPECT_FALSE(m_Manager->IsStreamLoaded("b.assets"));

    // References resolve to the places they were written for, loaded when followed.
    EXPECT_EQ(a1->m_Ref.GetInstanceID(), m_Manager->GetInstanceIDFromPathAndFileID("a.assets", 2));
    ASSERT_EQ(a1->m_Refs.size(), 4u);
    EXPECT_EQ(a1->m_Refs[0], a1->m_Refs[3]);
    PersistentTestAsset* b1 = static_cast<PersistentTestAsset*>(a1->m_Refs[0].Resolve());
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->m_Name, "b1");
    PersistentTestAsset* a3 = static_cast<PersistentTestAsset*>(a1->m_Refs[2].Resolve());
    ASSERT_NE(a3, nullptr);
    EXPECT_EQ(a3->m_Ref, a1->m_Refs[1]);
    EXPECT_EQ(static_cast<PersistentTestAsset*>(a3->m_Ref.Resolve())->m_Name, "c1");
    PersistentTestAsset* a2 = static_cast<PersistentTestAsset*>(a1->m_Ref.Resolve());
    // a1 and a2 refer to each other. Following the reference back gives the a1 already in memory,
    // so the cycle ends there instead of loading a second copy.
    EXPECT_EQ(a2->m_Ref.Resolve(), a1);
    // Loaded once: the table's object is handed out from then on.
    EXPECT_EQ(m_Manager->LoadObject(a1->GetInstanceID()), a1);
}

TEST_F(PersistentManagerFileTest, LoadingWhatIsNotThereGivesNull)
{
    WriteAssetFile("one.assets", 1);
    ReportCapture capture;
    // These are ordinary misses and stay silent, which the Total check at the end confirms: the
    // null ID, an ID never handed out, a missing file, a path ID the file lacks and an empty path.
    EXPECT_EQ(m_Manager->LoadObject(0), nullptr);
    EXPECT_EQ(m_Manager->LoadObject(12345678), nullptr);
    EXPECT_EQ(Load("missing.assets", 1), nullptr);
    EXPECT_EQ(Load("one.assets", 2), nullptr);
    EXPECT_EQ(Load("", 1), nullptr);
    // Path ID 0 is the null reference whatever the file.
    EXPECT_EQ(m_Manager->LocalIDToInstanceID(3, 0), 0);
    EXPECT_EQ(m_Manager->InstanceIDToLocalID(0).localID, 0);
    EXPECT_EQ(m_Manager->InstanceIDToLocalID(99999).fileID, 0);
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
}

TEST_F(PersistentManagerFileTest, ACorruptFileLeavesItsSlotEmptyAndIsTriedAgain)
{
    WriteBytes("broken.assets", std::vector<UInt8>(64, 0x5A));
    // The ID is taken before the file is read and used again for the second load, so a failed read
    // must not invalidate it.
    const int id = m_Manager->GetInstanceIDFromPathAndFileID("broken.assets", 1);
    {
        ReportCapture capture;
        EXPECT_EQ(m_Manager->LoadObject(id), nullptr);
        EXPECT_EQ(capture.Count("Failed to read file '" + PathOf("broken.assets") + "' because it is corrupted."), 1)
            << capture.Dump();
        EXPECT_FALSE(m_Manager->IsStreamLoaded("broken.assets"));
        EXPECT_FALSE(m_Manager->IsObjectAvailable(id));
        EXPECT_EQ(m_Manager->GetClassIDFromPathAndFileID("broken.assets", 1), -1);
    }
    // The file is replaced on disk without the manager taking part. Since no stream was kept, the
    // next load opens it anew and finds the value 100 * 1.
    WriteAssetFile("broken.assets", 1);
    PersistentTestAsset* asset = static_cast<PersistentTestAsset*>(m_Manager->LoadObject(id));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->m_Value, 100);
}

TEST_F(PersistentManagerFileTest, WritingReadingAndWritingAgainGivesTheSameBytes)
{
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        SerializedFileWriter::Options options;
        options.bigEndian = bigEndian;
        WriteLinkedFiles(options);
        const std::vector<UInt8> first = ReadBytes("a.assets");
        // ReadBytes gives an empty vector for a missing file, and two missing files would compare
        // equal below.
        ASSERT_FALSE(first.empty());
        DestroyAllAssets();
        UnloadFileStreamsQuietly();

        // Read everything back (big-endian data swapped on the way), write it
        // under another name and again over the first file.
        std::vector<PersistentManager::WriteObject> loaded;
        for (int pathID = 1; pathID <= 3; ++pathID)
        {
            PersistentTestAsset* asset = Load("a.assets", pathID);
            ASSERT_NE(asset, nullptr);
            loaded.push_back({asset, pathID});
        }
        EXPECT_EQ(static_cast<PersistentTestAsset*>(loaded[0].object)->m_Data, (std::vector<int>{1, 2, 3}));
        // The bytes match although the objects came from a.assets: references among objects
        // written together are stored as local to the file being written, and the file's own name
        // isn't part of its content.
        ASSERT_TRUE(m_Manager->WriteFile("copy.assets", loaded, options));
        EXPECT_EQ(ReadBytes("copy.assets"), first);
        ASSERT_TRUE(m_Manager->WriteFile("a.assets", loaded, options));
        EXPECT_EQ(ReadBytes("a.assets"), first);
        DestroyAllAssets();
    }
}

TEST_F(PersistentManagerFileTest, ReferencesToNewFilesBecomeExternalsInOrderMet)
{
    WriteLinkedFiles();
    SerializedFile* a = m_Manager->GetSerializedFile("a.assets");
    ASSERT_NE(a, nullptr);
    // b.assets is referred to twice and c.assets by both a1 and a3, yet each has one entry.
    ASSERT_EQ(a->GetExternalRefs().size(), 2u);
    EXPECT_EQ(a->GetExternalRefs()[0].pathName, "b.assets");
    EXPECT_EQ(a->GetExternalRefs()[1].pathName, "c.assets");
    EXPECT_EQ(m_Manager->GetSerializedFile("b.assets")->GetExternalRefs().size(), 0u);

    // A reference to an object of a file not referenced yet, written to a: the
    // next file ID, and the reference is there from then on.
    PersistentTestAsset* d = MakeAsset(40, "d1");
    ASSERT_TRUE(m_Manager->WriteFile("d.assets", {{d, 9}}));
    PersistentTestAsset* a1 = Load("a.assets", 1);
    ASSERT_NE(a1, nullptr);
    a1->m_Ref = d;
    PersistentTestAsset* a2 = Load("a.assets", 2);
    PersistentTestAsset* a3 = Load("a.assets", 3);
    ASSERT_TRUE(m_Manager->WriteFile("a.assets", {{a1, 1}, {a2, 2}, {a3, 3}}));
    SerializedFile* rewritten = m_Manager->GetSerializedFile("a.assets");
    ASSERT_NE(rewritten, nullptr);
    ASSERT_EQ(rewritten->GetExternalRefs().size(), 3u);
    // m_Ref is transferred before m_Refs, so d.assets is now met first and takes the front place
    // among the three. An external's index can therefore change when the file is written again.
    EXPECT_EQ(rewritten->GetExternalRefs()[0].pathName, "d.assets");
    // Dropping the assets and the streams makes sure that d1 is found through the reference stored
    // in the file, not through the object in memory.
    DestroyAllAssets();
    UnloadFileStreamsQuietly();
    a1 = Load("a.assets", 1);
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(static_cast<PersistentTestAsset*>(a1->m_Ref.Resolve())->m_Name, "d1");
}

TEST_F(PersistentManagerFileTest, ReferencesLeavingTheDataFolderAreDropped)
{
    SerializedFileWriter writer;
    writer.AddExternalRef(FileIdentifier{"../outside.assets"});
    writer.AddExternalRef(FileIdentifier{"/etc/absolute.assets"});
    writer.AddExternalRef(FileIdentifier{"inside.assets"});
    // m_Ref = (file 1, path 1); m_Refs = [(2, 1), (3, 1)].
    std::vector<UInt8> bytes = AssetBytes(1, "x");
    // Cuts off the last two fields as AssetBytes wrote them: a null m_Ref of 8 bytes (file ID and
    // path ID) and an empty m_Refs of 4 bytes, its length. They have to stay the last stored
    // fields of PersistentTestAsset for this to hold.
    const size_t refAt = bytes.size() - 4 - 8;
    // The third number is the length of m_Refs. File IDs count the externals from 1, so 3 means
    // inside.assets.
    const SInt32 fields[] = {1, 1, 2, 2, 1, 3, 1};
    bytes.resize(refAt);
    bytes.insert(bytes.end(), reinterpret_cast<const UInt8*>(fields), reinterpret_cast<const UInt8*>(fields + 7));
    writer.AddObject(1, ClassID_PersistentTestAsset, bytes.data(), bytes.size());
    ASSERT_TRUE(writer.WriteToFile(PathOf("refs.assets")));

    ReportCapture capture;
    PersistentTestAsset* loaded = Load("refs.assets", 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(capture.Count("lies outside the data folder"), 2) << capture.Dump();
    EXPECT_TRUE(loaded->m_Ref.IsNull());
    ASSERT_EQ(loaded->m_Refs.size(), 2u);
    // A dropped reference keeps its slot as null, and the externals after it keep their file IDs,
    // so (3, 1) still leads to inside.assets.
    EXPECT_TRUE(loaded->m_Refs[0].IsNull());
    EXPECT_EQ(loaded->m_Refs[1].GetInstanceID(), m_Manager->GetInstanceIDFromPathAndFileID("inside.assets", 1));
    EXPECT_EQ(m_Manager->FindOrAddPath("../outside.assets", false), -1);
}

TEST_F(PersistentManagerFileTest, RereadRestoresTheFileState)
{
    WriteAssetFile("reread.assets", 2);
    PersistentTestAsset* asset = Load("reread.assets", 2);
    ASSERT_NE(asset, nullptr);
    asset->m_Value = -1;
    asset->m_Name = "changed";
    EXPECT_TRUE(m_Manager->RereadObjectFromFile(*asset));
    EXPECT_EQ(asset->m_Value, 200);
    EXPECT_EQ(asset->m_Name, "asset 2");

    ReportCapture capture;
    PersistentTestAsset* runtime = MakeAsset(5);
    EXPECT_FALSE(m_Manager->RereadObjectFromFile(*runtime));
    EXPECT_EQ(capture.Count("Trying to reload asset from disk that is not stored on disk"), 1);
    // The stream is closed before the file is deleted, so that the reread has to open a file that
    // is no longer there.
    m_Manager->UnloadStream("reread.assets");
    std::filesystem::remove(PathOf("reread.assets"));
    EXPECT_FALSE(m_Manager->RereadObjectFromFile(*asset));
    EXPECT_EQ(capture.Count("Trying to reload asset but can't find object on disk"), 1);
    // A failed reread leaves the object's fields as they were.
    EXPECT_EQ(asset->m_Value, 200);
}

TEST_F(PersistentManagerFileTest, DestroyingAnObjectDetachesItFromItsFile)
{
    WriteAssetFile("detach.assets", 3);
    PersistentTestAsset* asset = Load("detach.assets", 2);
    ASSERT_NE(asset, nullptr);
    const int id = asset->GetInstanceID();
    EXPECT_TRUE(m_Manager->IsObjectAvailable(id));
    DestroyObjectAndFree(asset);
    // The ID is forgotten and the object counts as gone from the open file.
    EXPECT_EQ(m_Manager->InstanceIDToLocalID(id).localID, 0);
    EXPECT_FALSE(m_Manager->IsObjectAvailable(id));
    // The place gets a fresh ID, yet loading it gives null and its class reads as -1, because the
    // open file remembers that object 2 was destroyed.
    const int again = m_Manager->GetInstanceIDFromPathAndFileID("detach.assets", 2);
    EXPECT_NE(again, id);
    EXPECT_EQ(m_Manager->LoadObject(again), nullptr);
    EXPECT_EQ(m_Manager->GetClassIDFromPathAndFileID("detach.assets", 2), -1);

    // A run-time object detaches nothing.
    PersistentTestAsset* runtime = MakeAsset(1);
    m_Manager->DetachObjectFromFile(runtime->GetInstanceID(), true);
    EXPECT_NE(Load("detach.assets", 3), nullptr);
}

TEST_F(PersistentManagerFileTest, QueriesAboutFilesAndObjects)
{
    SerializedFileWriter writer;
    const std::vector<UInt8> bytes = AssetBytes(1, "q");
    writer.AddObject(1, ClassID_PersistentTestAsset, bytes.data(), bytes.size());
    // Object 2 has an abstract class, which can't be instantiated. Its class ID can still be
    // queried and CollectFileObjects lists it, but IsObjectAvailable is false for it, just as for
    // the absent path ID 4.
    writer.AddObject(2, ClassID_PersistentTestAbstract, bytes.data(), bytes.size());
    writer.AddObject(3, ClassID_PersistentTestAsset, bytes.data(), bytes.size());
    ASSERT_TRUE(writer.WriteToFile(PathOf("q.assets")));

    EXPECT_EQ(m_Manager->GetClassIDFromPathAndFileID("q.assets", 2), ClassID_PersistentTestAbstract);
    EXPECT_EQ(m_Manager->GetClassIDFromPathAndFileID("q.assets", 4), -1);
    EXPECT_TRUE(m_Manager->IsObjectAvailable(m_Manager->GetInstanceIDFromPathAndFileID("q.assets", 1)));
    EXPECT_FALSE(m_Manager->IsObjectAvailable(m_Manager->GetInstanceIDFromPathAndFileID("q.assets", 2)));
    EXPECT_FALSE(m_Manager->IsObjectAvailable(m_Manager->GetInstanceIDFromPathAndFileID("q.assets", 4)));

    std::vector<ManagerFileLoaderInterface::FileObject> objects;
    ASSERT_TRUE(GetManagerFileLoader()->CollectFileObjects("q.assets", objects));
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[1].classID, ClassID_PersistentTestAbstract);
    EXPECT_EQ(objects[2].instanceID, m_Manager->GetInstanceIDFromPathAndFileID("q.assets", 3));
    EXPECT_FALSE(GetManagerFileLoader()->CollectFileObjects("none.assets", objects));

    Object* loaded = Load("q.assets", 3);
    std::set<int> inMemory;
    // Object 3 is the one loaded so far; the queries above asked for IDs and classes without
    // bringing objects into memory.
    m_Manager->CollectLoadedObjectsOfFile("q.assets", inMemory);
    EXPECT_EQ(inMemory, std::set<int>{loaded->GetInstanceID()});

    const int id = loaded->GetInstanceID();
    // Forgetting drops the mapping both ways: the old ID leads to no place, and the place gets a
    // new ID. A path the manager never met gives false.
    EXPECT_TRUE(m_Manager->ForgetFile("q.assets"));
    EXPECT_FALSE(m_Manager->ForgetFile("never.assets"));
    EXPECT_EQ(m_Manager->InstanceIDToLocalID(id).localID, 0);
    EXPECT_NE(m_Manager->GetInstanceIDFromPathAndFileID("q.assets", 3), id);
}

TEST_F(PersistentManagerFileTest, UnloadingClosesDiskFilesAndKeepsStreams)
{
    WriteAssetFile("disk.assets", 2);
    ASSERT_TRUE(std::filesystem::create_directory(PathOf("cache")));
    WriteAssetFile("cache/stored-under-another-name", 2);
    WriteAssetFile("archive.bin.part", 2);
    const std::vector<UInt8> archived = ReadBytes("archive.bin.part");
    std::vector<UInt8> memory = archived;
    unsigned char* blocks[1] = {memory.data()};

    PersistentTestAsset* disk = Load("disk.assets", 1);
    ASSERT_NE(disk, nullptr);
    ASSERT_TRUE(m_Manager->LoadExternalStream("CAB-external", PathOf("cache/stored-under-another-name")));
    ASSERT_TRUE(m_Manager->LoadMemoryBlockStream("CAB-memory", blocks, 0, memory.size()));
    EXPECT_TRUE(m_Manager->IsMemoryStream("cab-memory"));
    // True for both registered streams, although CAB-external is backed by a file on disk. What
    // counts is that it was registered by a call, not opened by its path on demand.
    EXPECT_TRUE(m_Manager->IsMemoryStream("CAB-external"));
    EXPECT_FALSE(m_Manager->IsMemoryStream("disk.assets"));
    PersistentTestAsset* fromMemory = Load("CAB-memory", 2);
    PersistentTestAsset* fromCache = Load("CAB-external", 1);
    ASSERT_TRUE(fromMemory != nullptr && fromCache != nullptr);
    EXPECT_EQ(fromMemory->m_Value, 200);
    EXPECT_EQ(fromCache->m_Value, 100);

    {
        ReportCapture capture;
        m_Manager->UnloadFileStreams();
        // disk.assets is the one unloaded; the two registered streams are the 2 still loaded.
        EXPECT_EQ(capture.PrintedCount("Unloading 1 Unused Serialized files (Serialized files now loaded: 2 / Dirty "
                                       "serialized files: 0)\n"),
                  1);
    }
    EXPECT_FALSE(m_Manager->IsStreamLoaded("disk.assets"));
    EXPECT_TRUE(m_Manager->IsStreamLoaded("CAB-memory"));
    EXPECT_TRUE(m_Manager->IsStreamLoaded("CAB-external"));
    // Objects stay in memory; the file opens again when needed.
    EXPECT_EQ(disk->m_Value, 100);
    // Object 2 is used because object 1 is still in memory and would be handed out without opening
    // the file.
    PersistentTestAsset* reopened = Load("disk.assets", 2);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->m_Value, 200);
    EXPECT_TRUE(m_Manager->IsStreamLoaded("disk.assets"));

    EXPECT_TRUE(m_Manager->UnloadStream("CAB-memory"));
    EXPECT_FALSE(m_Manager->IsMemoryStream("CAB-memory"));
    EXPECT_FALSE(m_Manager->UnloadStream("never.assets"));

    // A second registration replaces the stream, reported.
    ReportCapture capture;
    // Unlike LoadCachedFileStream, which refuses a name already in use, this call succeeds.
    EXPECT_TRUE(m_Manager->LoadExternalStream("CAB-external", PathOf("cache/stored-under-another-name")));
    EXPECT_EQ(capture.Count("Tryng to load a stream which is already loaded."), 1);
    EXPECT_FALSE(m_Manager->LoadExternalStream("CAB-missing", PathOf("nowhere")));
    std::vector<UInt8> garbage(100, 0xFF);
    unsigned char* garbageBlocks[1] = {garbage.data()};
    // Content that can't be parsed makes the registration fail and leaves no stream under the
    // name.
    EXPECT_FALSE(m_Manager->LoadMemoryBlockStream("CAB-garbage", garbageBlocks, 0, garbage.size()));
    EXPECT_FALSE(m_Manager->IsStreamLoaded("CAB-garbage"));
}

TEST_F(PersistentManagerFileTest, UnloadingUnusedFilesKeepsThoseWithObjectsInMemory)
{
    WriteAssetFile("used.assets", 1);
    WriteAssetFile("unused.assets", 1);
    ASSERT_NE(Load("used.assets", 1), nullptr);
    // Opens the file without loading an object from it, which is what makes it count as unused.
    ASSERT_NE(m_Manager->GetSerializedFile("unused.assets"), nullptr);
    ReportCapture capture;
    m_Manager->UnloadUnusedSerializedFiles();
    EXPECT_EQ(capture.PrintedCount("Unloading 1 Unused Serialized files (Serialized files now loaded: 1 /"), 1);
    EXPECT_TRUE(m_Manager->IsStreamLoaded("used.assets"));
    EXPECT_FALSE(m_Manager->IsStreamLoaded("unused.assets"));
}

TEST_F(PersistentManagerFileTest, CachedArchiveEntriesLoadFromTheirOffset)
{
    WriteAssetFile("entry.assets", 2);
    const std::vector<UInt8> entry = ReadBytes("entry.assets");
    // The entry sits between 96 filler bytes and 17 more, so a load that ignored the offset would
    // start on filler instead of the entry's header.
    std::vector<UInt8> archive(96 + entry.size() + 17, 0xAB);
    std::copy(entry.begin(), entry.end(), archive.begin() + 96);
    WriteBytes("bundle.cache", archive);

    EXPECT_TRUE(m_Manager->LoadCachedFileStream("CAB-cached", PathOf("bundle.cache"), kLoadFromSerializedFile, 96));
    EXPECT_FALSE(m_Manager->LoadCachedFileStream("CAB-cached", PathOf("bundle.cache"), kLoadFromSerializedFile, 96));
    PersistentTestAsset* asset = Load("CAB-cached", 2);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->m_Name, "asset 2");
}

TEST_F(PersistentManagerFileTest, CompanionResourceFilesBackTheirObjectsArrays)
{
    const SInt32 fields[] = {4, 2, 100, 7};
    SerializedFileWriter writer;
    writer.AddObject(1, ClassID_PersistentTestImageUser, reinterpret_cast<const UInt8*>(fields), sizeof(fields));
    ASSERT_TRUE(writer.WriteToFile(PathOf("images.assets")));
    WriteBytes("images.assets.res", std::vector<UInt8>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'});
    // With 4 bytes this file is shorter than the stored location, 100 bytes from offset 7,
    // reaches; the location is passed on as it stands.
    WriteBytes("images.assets.resS", std::vector<UInt8>(4, 0));

    // main doesn't register this class, so it has to happen here before the load needs it.
    PersistentTestImageUser::RegisterClassInfo();
    Object* object = PPtr<Object>::Deref(m_Manager->GetInstanceIDFromPathAndFileID("images.assets", 1));
    ASSERT_NE(object, nullptr);
    PersistentTestImageUser* user = static_cast<PersistentTestImageUser*>(object);
    EXPECT_EQ(user->m_Bytes, (std::vector<UInt8>{'C', 'D', 'E', 'F'}));
    EXPECT_EQ(user->m_Streamed.path, PathOf("images.assets.resS"));
    EXPECT_EQ(user->m_Streamed.offset, 7u);
    EXPECT_EQ(user->m_Streamed.size, 100u);
    // TearDown destroys the tracked PersistentTestAsset instances. This object isn't one, so the
    // test frees it while the manager still exists.
    DestroyObjectAndFree(object);
}

TEST_F(PersistentManagerFileTest, BuiltinResourceFilesSkipTheVersionCheck)
{
    ASSERT_TRUE(std::filesystem::create_directory(PathOf("Library")));
    SerializedFileWriter::Options options;
    options.engineVersion = "0.1.0a1";
    // The two files hold the same content and the same version, so the name alone decides which
    // one loads.
    WriteAssetFile("Library/velto default resources", 1, options);
    WriteAssetFile("Library/not builtin", 1, options);
    EXPECT_TRUE(PersistentManager::IsBuiltinResourceName("library/VELTO DEFAULT RESOURCES"));
    EXPECT_TRUE(PersistentManager::IsBuiltinResourceName("Library/velto_web_old"));
    EXPECT_TRUE(PersistentManager::IsBuiltinResourceName("library/velto editor resources"));

    PersistentTestAsset* builtin = Load("Library/velto default resources", 1);
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->GetHideFlags(), 0xF);
    ReportCapture capture;
    EXPECT_EQ(Load("Library/not builtin", 1), nullptr);
    EXPECT_EQ(capture.Count("Invalid serialized file version."), 1);
}

TEST(Remapper, NumbersPlacesOnceAndKeepsBlocksApart)
{
    Remapper remapper;
    EXPECT_EQ(remapper.GetOrCreateInstanceID({0, 5}), 2);
    EXPECT_EQ(remapper.GetOrCreateInstanceID({1, 5}), 4);
    EXPECT_EQ(remapper.GetOrCreateInstanceID({0, 5}), 2);
    EXPECT_EQ(remapper.GetOrCreateInstanceID({-1, 3}), 0);
    SerializedObjectIdentifier place;
    ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(2, place));
    EXPECT_EQ(place, (SerializedObjectIdentifier{0, 5}));
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(6, place));
    EXPECT_EQ(place.serializedFileIndex, -1);

    // Inside the block places are arithmetic; past its end they are numbered
    // after it, never into IDs the counter hands out next.
    remapper.SetPreallocatedBlock(2, 10, 20);
    // Inside the block the ID is 10 + 2 * path ID: 3 gives 16. Path ID 7 would give 24, past the
    // end at 20, so it gets 22 from the counter, and the next new place gets 24.
    EXPECT_EQ(remapper.GetOrCreateInstanceID({2, 3}), 16);
    EXPECT_EQ(remapper.GetOrCreateInstanceID({2, 7}), 22);
    EXPECT_EQ(remapper.GetOrCreateInstanceID({3, 1}), 24);
    ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(16, place));
    EXPECT_EQ(place, (SerializedObjectIdentifier{2, 3}));
    ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(22, place));
    EXPECT_EQ(place, (SerializedObjectIdentifier{2, 7}));
    remapper.ClearPreallocatedBlock();
    EXPECT_FALSE(remapper.IsMapped(16));
    EXPECT_EQ(remapper.GetOrCreateInstanceID({2, 3}), 26);

    // Binding an object to a place replaces what either was bound to.
    remapper.SetInstanceID({0, 5}, -40);
    EXPECT_FALSE(remapper.IsMapped(2));
    EXPECT_EQ(remapper.FindInstanceID({0, 5}), -40);
    // An ID has one place and a place one ID: moving -40 to path ID 9 leaves path ID 5 unbound,
    // and ID 2 was dropped when -40 took over its place.
    remapper.SetInstanceID({0, 9}, -40);
    EXPECT_EQ(remapper.FindInstanceID({0, 5}), 0);
    remapper.GetOrCreateInstanceID({0, 1});

    std::vector<int> removed;
    remapper.RemoveCompleteSerializedFileIndex(0, &removed);
    // The order follows the path IDs, not the instance IDs: path ID 1 has 28, the counter's next
    // value after 26, and path ID 9 has -40.
    EXPECT_EQ(removed, (std::vector<int>{28, -40}));
    EXPECT_FALSE(remapper.IsMapped(-40));
    EXPECT_EQ(remapper.FindInstanceID({1, 5}), 4);

    ReportCapture capture;
    // The next even ID would be past the largest int. Instead of wrapping to a negative number,
    // the range of run-time objects, the call reports and gives 0.
    remapper.RaiseHighestInstanceID(std::numeric_limits<int>::max() - 1);
    EXPECT_EQ(remapper.GetOrCreateInstanceID({4, 1}), 0);
    EXPECT_EQ(capture.Count("No instance IDs are left"), 1);
}

} // namespace
