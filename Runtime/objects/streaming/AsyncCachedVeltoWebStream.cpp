/*
 * Turns a cached download folder into a loaded asset bundle in two steps joined by member fields.
 * The loading-thread step reads the folder's info file, restamps it, compares the CRC if one was
 * given, opens the files as streams and settles on a bundle object. It leaves either
 * m_LoadedBundle or a text in m_Error, and the main-thread step reads only the former. A failure
 * after the streams are open closes them again, so the order of the checks decides what has to be
 * undone.
 */
#include "Runtime/objects/streaming/AsyncCachedVeltoWebStream.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/File.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/objects/streaming/Crc32.h"
#include "Runtime/objects/streaming/PreloadData.h"
#include "Runtime/objects/streaming/PreloadManager.h"

#include <algorithm>

namespace
{
// Files are read in pieces of this size, so the buffer stays the same however large a cached file
// is.
constexpr size_t kCRCReadSize = 64 * 1024;
} // namespace

AsyncCachedVeltoWebStream* CachingManager::LoadCachedBundleAsync(const std::string& url, int version, uint32_t crc)
{
    // The caller gets the operation back right after queueing and has to poll it. A null one is
    // returned without being queued.
    AsyncCachedVeltoWebStream* operation = new AsyncCachedVeltoWebStream(url, version, crc);
    if (operation != nullptr)
        GetPreloadManager().AddToQueue(operation);
    return operation;
}

AsyncCachedVeltoWebStream::AsyncCachedVeltoWebStream(const std::string& url, int version, UInt32 crc)
    : m_URL(url), m_Version(version), m_CRC(crc)
{
}

AsyncCachedVeltoWebStream::~AsyncCachedVeltoWebStream()
{
    // Instance ID 0 marks a bundle made here that FinishOnMainThread never reached, so nothing
    // else can find it by ID. A bundle with an ID is left alone.
    if (m_LoadedBundle != nullptr && m_LoadedBundle->GetInstanceID() == 0)
        Object::DeleteWithoutEvents(m_LoadedBundle);
}

void AsyncCachedVeltoWebStream::RunOnLoadingThread()
{
    // Failure is not returned but left in m_Error, so progress reaches 1 either way.
    LoadCachedBundle();
    SetProgress(1.0f);
}

void AsyncCachedVeltoWebStream::LoadCachedBundle()
{
    DownloadCache& cache = GetCachingManager().GetCurrentCache();
    const std::string folder = cache.GetPath(GetCachedFolderName(m_URL, m_Version));
    if (folder.empty())
    {
        m_Error = "Cannot find cache folder for " + m_URL;
        return;
    }

    std::vector<std::string> names;
    if (!CachingManager::ReadInfoFile(folder, nullptr, &names))
    {
        m_Error = "Could not read __info file.";
        return;
    }

    // One timestamp goes to both the info file and the cache's record, so the two agree on when
    // the folder was last used. This happens before the CRC check, so a folder that fails it has
    // been stamped too.
    const int32_t now = GetCurrentTimeSeconds();
    CachingManager::WriteInfoFile(folder, names, now);
    cache.MarkFolderUsed(folder, now);

    if (m_CRC != 0)
    {
        UInt32 calculated = 0;
        // False here means no buffer could be had, which says nothing about the data, so the
        // folder stays on disk, unlike after a mismatch.
        if (!ComputeFilesCRC(folder, names, calculated))
        {
            m_Error = "Cannot load cached AssetBundle.";
            return;
        }
        if (calculated != m_CRC)
        {
            // Damaged data must not be found again.
            RemovePath(folder);
            cache.RemoveFolderRecord(folder);
            m_Error = FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load "
                                   "cached AssetBundle",
                                   m_CRC, calculated);
            return;
        }
    }

    // The test for an empty list also protects names.front() below.
    if (names.empty() || !RegisterCachedFiles(folder, names))
    {
        // RegisterCachedFiles writes its own text only for a name clash; its other failures leave
        // the error empty and get the general one.
        if (m_Error.empty())
            m_Error = "Cannot load cached AssetBundle.";
        return;
    }

    AssetBundle* bundle = FindOrMakeBundle(names.front());
    if (bundle == nullptr)
    {
        // Every stream was opened by this operation, so all are closed; otherwise the next load
        // would find the names taken.
        for (const std::string& name : names)
            GetPersistentManager()->UnloadStream(name);
        m_Error = "Cannot load cached AssetBundle.";
        return;
    }
    // The names stay with the bundle because UnloadAssetBundleFiles uses such a list to find the
    // streams to close.
    AssetBundleCachedFiles* files = VELTO_NEW(AssetBundleCachedFiles, kMemFile)();
    if (files != nullptr)
    {
        files->version = m_Version;
        files->names = names;
    }
    bundle->SetCachedFiles(files);
    // Set last, so after any earlier return it is still null and the main-thread step has no
    // bundle to hand over.
    m_LoadedBundle = bundle;
}

bool AsyncCachedVeltoWebStream::ComputeFilesCRC(const std::string& folder, const std::vector<std::string>& names,
                                                UInt32& result)
{
    UInt8* buffer = static_cast<UInt8*>(VELTO_MALLOC(kMemTempAlloc, kCRCReadSize));
    if (buffer == nullptr)
        return false;
    // One running CRC covers all files as if they were joined, so the order of names matters but
    // the file boundaries do not. With full reads, files of 100000 and 10 bytes are fed in as
    // 65536, 34464 and 10 bytes.
    UInt32 crc = Crc32Begin();
    for (const std::string& name : names)
    {
        const std::string path = JoinPath(folder, name);
        const int64_t size = FileSizeOf(path);
        File file;
        if (!file.Open(path, kFileModeRead, kFileOpenSilent))
            continue;
        for (int64_t position = 0; position < size;)
        {
            const size_t wanted = static_cast<size_t>(std::min<int64_t>(size - position, kCRCReadSize));
            const size_t got = file.ReadAt(position, buffer, wanted);
            // A read that yields nothing would leave position where it is and repeat forever, so
            // it ends this file.
            if (got == 0)
                break;
            crc = Crc32Update(crc, buffer, got);
            position += static_cast<int64_t>(got);
        }
        file.Close();
    }
    VELTO_FREE(kMemTempAlloc, buffer);
    result = Crc32End(crc);
    return true;
}

bool AsyncCachedVeltoWebStream::RegisterCachedFiles(const std::string& folder, const std::vector<std::string>& names)
{
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return false;
    // The lock is held from the first name check to the last registration, and both ways out below
    // must release it.
    manager->Lock();
    for (size_t i = 0; i < names.size(); ++i)
    {
        const bool loaded = manager->IsStreamLoaded(names[i]);
        if (loaded)
        {
            // Downloading again would bring the same file name and clash again, hence the final
            // error.
            m_FinalError = true;
            m_Error = "Cannot load cached AssetBundle. A file of the same name is already loaded from another "
                      "AssetBundle.";
        }
        // A name already loaded is never opened a second time. If the third of three files fails,
        // i is 2 and only files 0 and 1 are closed, so the stream that another bundle holds under
        // the clashing name is untouched.
        if (loaded || !manager->LoadExternalStream(names[i], JoinPath(folder, names[i])))
        {
            // None of a half-registered bundle stays open to block the next attempt.
            for (size_t registered = 0; registered < i; ++registered)
                manager->UnloadStream(names[registered]);
            manager->Unlock();
            return false;
        }
    }
    manager->Unlock();
    return true;
}

AssetBundle* AsyncCachedVeltoWebStream::FindOrMakeBundle(const std::string& firstFile)
{
    // Dereferenced unchecked: RegisterCachedFiles has already failed if there is no manager.
    PersistentManager& manager = *GetPersistentManager();
    const int pathID = manager.GetClassIDFromPathAndFileID(firstFile, 1) == ClassID(PreloadData) ? 2 : 1;
    if (manager.GetClassIDFromPathAndFileID(firstFile, pathID) == ClassID(AssetBundle))
    {
        const int instanceID = manager.GetInstanceIDFromPathAndFileID(firstFile, pathID);
        Object* object = Object::ResolveInstanceID(instanceID);
        // An object that does not resolve, or is of another class, falls through to a newly made
        // bundle.
        if (object != nullptr && IsDerivedFrom(object->GetClassID(), ClassID(AssetBundle)))
        {
            m_LoadedBundleInstanceID = instanceID;
            return static_cast<AssetBundle*>(object);
        }
    }

    // A new bundle leaves m_LoadedBundleInstanceID at 0, which tells FinishOnMainThread to
    // allocate an ID and finish the awake there.
    AssetBundle* bundle = static_cast<AssetBundle*>(AssetBundle::Produce(kMemBaseObject, kCreateObjectFromNonMainThread));
    if (bundle == nullptr)
        return nullptr;
    bundle->Reset();
    bundle->AwakeAfterLoadThreaded();
    return bundle;
}

void AsyncCachedVeltoWebStream::FinishOnMainThread()
{
    // Integration has to come before the lookup below, which must find the object that remains
    // afterwards.
    if (PersistentManager* manager = GetPersistentManager())
        manager->IntegrateAllThreadedObjects();
    if (m_LoadedBundle != nullptr)
    {
        Object* bundle = m_LoadedBundle;
        if (m_LoadedBundleInstanceID != 0)
            bundle = Object::FindObjectByInstanceID(m_LoadedBundleInstanceID);
        else
        {
            Object::AllocateInstanceID(bundle);
            bundle->AwakeAfterLoad(kDidLoadThreaded);
        }
        // The lookup may have found nothing, in which case the ID stays 0.
        m_AssetBundleInstanceID = bundle != nullptr ? bundle->GetInstanceID() : 0;
        // Cleared so that the destructor no longer considers the bundle its own.
        m_LoadedBundle = nullptr;
    }
    // Comes last, so the bundle's ID is already in place when the operation counts as done.
    MarkDone();
}
