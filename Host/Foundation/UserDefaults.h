#pragma once
// Stand-in for the platform's user defaults: typed values by key, kept in
// memory and written to one preferences file of the sandbox by Synchronize.
// The file is read on first use. Any thread may call it.
//
// The file is replaced atomically (a complete temporary file in the same
// folder, flushed to disk, then renamed over it), so an interrupted write
// leaves the previous file whole. A file that cannot be parsed is renamed
// aside (".corrupt", ".corrupt-1", ...) and the store starts empty; a file
// of which only some values do not read keeps the others, and a copy of it
// is kept aside the same way; a file that exists but cannot be read is never
// overwritten.

#include "Host/Foundation/AtomicFile.h"
#include "Host/Foundation/DefaultsValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace HostFoundation
{
class UserDefaults
{
public:
    /// The name of the application's preferences file in "Library/Preferences".
    static constexpr const char* kPreferencesFileName = "velto.player.prefs.json";

    /// The application's defaults over "<Library>/Preferences/<kPreferencesFileName>"
    /// of the sandbox root in force at first use.
    static UserDefaults& Standard();
    /// Forgets the application's defaults without writing them; the next
    /// Standard() reads the file again (tests only).
    static void ResetStandardForTests();

    /// Defaults kept in filePath (an empty path: in memory only, every
    /// Synchronize fails).
    explicit UserDefaults(std::string filePath);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    /// Stores the value under the key. False, and nothing stored, when the key
    /// or a string value is not valid UTF-8 (the platform cannot make text of it).
    bool SetValue(const std::string& key, DefaultsValue value);
    /// The value under the key, or none.
    std::optional<DefaultsValue> ValueForKey(const std::string& key);
    void RemoveObjectForKey(const std::string& key);
    /// Every key, in the store's order.
    std::vector<std::string> AllKeys();

    /// Writes the values to the file when they changed since the last write.
    /// False, with the reason in error, when the file could not be replaced;
    /// the values stay in memory and the next call tries again.
    bool Synchronize(std::string& error);

    /// What went wrong reading the file (corrupt, unreadable, set aside),
    /// oldest first; taking them clears the list. Reads the file first when
    /// that has not happened yet.
    std::vector<std::string> TakeLoadProblems();

    const std::string& GetFilePath() const { return m_FilePath; }

    /// Runs when the new content is complete and flushed in the temporary
    /// file, right before it replaces the store file (tests: interrupt there).
    void SetBeforeReplaceHookForTests(std::function<void(const std::string& temporaryPath)> hook);

private:
    void EnsureLoaded();
    void Load();
    void SetAside(const std::string& reason);
    /// A file whose other values read: a copy of it is kept aside and the
    /// values that do not read are reported.
    void KeepCopyAside(const std::string& text, const std::vector<std::string>& leftOut);
    /// The first of ".corrupt", ".corrupt-1", ... beside the file that is free.
    std::string FreeAsideName() const;
    bool WriteFile(std::string& error);

    std::mutex m_Lock;
    std::string m_FilePath;
    AtomicFileWriter m_FileWriter;
    // The file's text of the last save, its room kept for the next.
    std::string m_FileText;
    std::map<std::string, DefaultsValue> m_Values;
    std::vector<std::string> m_LoadProblems;
    std::function<void(const std::string&)> m_BeforeReplaceHook;
    bool m_Loaded = false;
    bool m_Dirty = false;
    // Set when the file exists but could not be read or set aside: writing
    // would destroy values that are still in it.
    bool m_FileUnsafeToReplace = false;
};
} // namespace HostFoundation
