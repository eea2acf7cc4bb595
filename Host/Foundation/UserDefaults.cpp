/*
 * Keeps preferences in memory and saves them to one file. The first access to the values loads the
 * file, edits only mark the store dirty, and Synchronize writes the whole set. A damaged file is
 * renamed aside and a partly readable one copied aside; when that fails, or the file cannot be
 * read, saving is blocked from then on. Operations on the values take m_Lock, and the loading and
 * writing helpers rely on it being held.
 */
#include "Host/Foundation/UserDefaults.h"

#include "Host/Foundation/AtomicFile.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/Foundation/UserDefaultsFormat.h"
#include "Host/Foundation/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace HostFoundation
{
namespace
{
std::mutex g_StandardLock;
std::unique_ptr<UserDefaults> g_Standard;

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

bool PathExists(const std::string& path)
{
    struct stat info;
    // lstat does not follow links, so a dangling link also counts as a taken name.
    return lstat(path.c_str(), &info) == 0;
}

} // namespace

UserDefaults& UserDefaults::Standard()
{
    std::lock_guard<std::mutex> lock(g_StandardLock);
    if (!g_Standard)
    {
        const std::string library = SearchPathForDirectory(SearchPathDirectory::Library);
        // Stays empty without a Library folder: the store then lives in memory only, and
        // Synchronize fails once there is a change to save.
        std::string path;
        if (!library.empty())
            path = library + "/Preferences/" + kPreferencesFileName;
        g_Standard = std::make_unique<UserDefaults>(std::move(path));
    }
    return *g_Standard;
}

void UserDefaults::ResetStandardForTests()
{
    std::lock_guard<std::mutex> lock(g_StandardLock);
    // Destroys the instance, so references obtained from Standard() earlier must no longer be
    // used. The next call builds a new one that loads the file again.
    g_Standard.reset();
}

// The writer is given m_FilePath because filePath has been moved from. Members initialise in
// declaration order, so m_FilePath must be declared before m_FileWriter.
UserDefaults::UserDefaults(std::string filePath) : m_FilePath(std::move(filePath)), m_FileWriter(m_FilePath)
{
}

bool UserDefaults::SetValue(const std::string& key, DefaultsValue value)
{
    // Refused before the store is touched. Data values are not checked, as raw bytes need not be
    // text.
    if (!IsValidUTF8(key) || (value.IsString() && !IsValidUTF8(value.Bytes())))
        return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    EnsureLoaded();
    m_Values.insert_or_assign(key, std::move(value));
    m_Dirty = true;
    return true;
}

std::optional<DefaultsValue> UserDefaults::ValueForKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    EnsureLoaded();
    auto found = m_Values.find(key);
    if (found == m_Values.end())
        return std::nullopt;
    return found->second;
}

void UserDefaults::RemoveObjectForKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    EnsureLoaded();
    // Removing an absent key leaves the store as it was and causes no write.
    if (m_Values.erase(key) != 0)
        m_Dirty = true;
}

std::vector<std::string> UserDefaults::AllKeys()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    EnsureLoaded();
    std::vector<std::string> keys;
    keys.reserve(m_Values.size());
    for (const auto& entry : m_Values)
        keys.push_back(entry.first);
    return keys;
}

bool UserDefaults::Synchronize(std::string& error)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    EnsureLoaded();
    // Loading can set m_Dirty through KeepCopyAside, so a first Synchronize may write without any
    // edit.
    if (!m_Dirty)
        return true;
    // m_Dirty stays set after a failure, so the next call tries again.
    if (!WriteFile(error))
        return false;
    m_Dirty = false;
    return true;
}

std::vector<std::string> UserDefaults::TakeLoadProblems()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    EnsureLoaded();
    // Empties the list, so each problem is reported once.
    return std::exchange(m_LoadProblems, {});
}

void UserDefaults::SetBeforeReplaceHookForTests(std::function<void(const std::string&)> hook)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_BeforeReplaceHook = std::move(hook);
}

void UserDefaults::EnsureLoaded()
{
    if (m_Loaded)
        return;
    // Set before loading, so a file that fails to read is not tried again on every access.
    m_Loaded = true;
    Load();
}

void UserDefaults::Load()
{
    if (m_FilePath.empty())
        return;
    // Left by writes killed midway; the store itself was never touched by them.
    RemoveStaleAtomicTemporaries(m_FilePath);
    std::string text;
    const int readError = ReadWholeFile(m_FilePath, text);
    // No file yet is an ordinary first start: the store is empty and saving stays allowed.
    if (readError == ENOENT)
        return;
    if (readError != 0)
    {
        // Makes WriteFile refuse; otherwise the next save would replace unread contents with only
        // the values set since.
        m_FileUnsafeToReplace = true;
        m_LoadProblems.push_back("Could not read the preferences file '" + m_FilePath + "': " +
                                 DescribeReadFailure(readError) + "; it is kept and preferences are not saved over it");
        return;
    }
    std::string reason;
    std::vector<std::string> leftOut;
    // On false the whole file is moved away. On true with names in leftOut, the file stays in
    // place and a copy of it is kept.
    if (!DecodeDefaults(text, m_Values, reason, &leftOut))
        SetAside(reason);
    else if (!leftOut.empty())
        KeepCopyAside(text, leftOut);
}

void UserDefaults::KeepCopyAside(const std::string& text, const std::vector<std::string>& leftOut)
{
    std::string keys;
    for (const std::string& key : leftOut)
        keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    const std::string aside = FreeAsideName();
    std::string cause;
    // Written from the text already read, so the copy matches what was decoded.
    if (!WriteFileAtomically(aside, text, cause))
    {
        m_FileUnsafeToReplace = true;
        m_LoadProblems.push_back("The preferences file '" + m_FilePath + "' holds values that do not read (" + keys +
                                 "), and no copy of it could be kept: " + cause +
                                 "; it is kept and preferences are not saved over it");
        return;
    }
    // The next save writes a sound file; the copy holds the values it leaves out.
    m_Dirty = true;
    m_LoadProblems.push_back("The preferences file '" + m_FilePath + "' holds values that do not read (" + keys +
                             "); they are left out, the others kept, and the file as it was is kept as '" + aside +
                             "'");
}

std::string UserDefaults::FreeAsideName() const
{
    std::string aside = m_FilePath + ".corrupt";
    // Tries ".corrupt", then ".corrupt-1", ".corrupt-2" and so on, so files kept earlier survive;
    // rename would replace an existing one.
    for (int attempt = 1; PathExists(aside); ++attempt)
        aside = m_FilePath + ".corrupt-" + std::to_string(attempt);
    return aside;
}

void UserDefaults::SetAside(const std::string& reason)
{
    const std::string aside = FreeAsideName();
    if (rename(m_FilePath.c_str(), aside.c_str()) != 0)
    {
        // Taken at once, because building the message could change errno.
        const int error = errno;
        m_FileUnsafeToReplace = true;
        m_LoadProblems.push_back("The preferences file '" + m_FilePath + "' is damaged (" + reason +
                                 ") and could not be moved aside: " + ErrnoText(error) +
                                 "; it is kept and preferences are not saved over it");
        return;
    }
    // m_Dirty is not set here, so no empty file is written in its place until something changes.
    m_LoadProblems.push_back("The preferences file '" + m_FilePath + "' is damaged (" + reason +
                             "); it was kept as '" + aside + "' and preferences start empty");
}

bool UserDefaults::WriteFile(std::string& error)
{
    auto prefix = [this] { return "Could not write the preferences file '" + m_FilePath + "': "; };
    if (m_FilePath.empty())
    {
        error = "Could not write the preferences: there is no Library folder";
        return false;
    }
    if (m_FileUnsafeToReplace)
    {
        error = prefix() + "the existing file could not be read and is kept";
        return false;
    }
    // Into the text kept from the last save: a save takes no heap call.
    try
    {
        EncodeDefaults(m_Values, m_FileText);
    }
    catch (const std::exception& exception)
    {
        // Nothing has been written at this point, so the file keeps its last saved contents.
        error = prefix() + exception.what();
        return false;
    }

    std::string cause;
    if (!m_FileWriter.Write(m_FileText, cause, m_BeforeReplaceHook))
    {
        error = prefix() + cause;
        return false;
    }
    return true;
}
} // namespace HostFoundation
