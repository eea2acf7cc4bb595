#pragma once
// Libraries opened with dlopen on first use instead of linked, so that a run
// which never needs one maps none of its code nor the libraries it pulls in.
// A library once opened stays open: the state it made and the code it handed
// out live as long as the process.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

/// Opens a library by soname or path. Null, with `error` set to "<what> cannot
/// be loaded: <the loader's reason>", when it cannot be. The pages of code
/// and constants the load read (the symbol tables and constructors of every
/// library it brought in) do not stay resident: they come back from the
/// file, a page at a time, as they are used.
void* OpenDynamicLibrary(const std::string& name, const std::string& what, std::string& error);

/// Lets go of the read-only pages of the libraries the program links (its
/// kits' physics, audio decoders, fonts, compression, transport), but the C
/// and C++ runtime, the scripting runtime and GL, whose code runs all along:
/// once start-up is over, what the loader and their constructors read is not
/// read again, and the code in use comes back from the files a page at a time.
void DropReadOnlyPagesOfLinkedLibraries();

/// The objects loaded at a moment, to tell those loaded after it.
class LoadedObjects
{
public:
    LoadedObjects();
    /// Lets go of the read-only pages (code and constants, never written) of
    /// every object loaded since: for a library whose first use reads much
    /// of what it brought in once (a codec list's set-up).
    void DropReadOnlyPagesOfThoseLoadedSince() const;

private:
    std::vector<uintptr_t> m_Bases;
};

/// Resolves the symbols of an opened library into typed function pointers
/// and keeps the name of the first it could not find.
class DynamicSymbols
{
public:
    explicit DynamicSymbols(void* library) : m_Library(library) {}

    template <class Function>
    void Resolve(Function& out, const char* symbol)
    {
        out = reinterpret_cast<Function>(Find(symbol));
        if (out == nullptr && m_Missing.empty())
            m_Missing = symbol;
    }

    /// False, with `error` set to "<what> has no <symbol>", when a symbol was missing.
    bool AllFound(const std::string& what, std::string& error) const;

private:
    void* Find(const char* symbol) const;

    void* m_Library;
    std::string m_Missing;
};

/// A load tried once: the first Get runs the loader, later ones give what it
/// gave, its table or its error, until Reset (a new name or path to load
/// from). Any thread.
template <class Table>
class DynamicLibraryLoad
{
public:
    /// `load(name, table, error)` fills the table and returns true, or sets the error.
    template <class Loader>
    const Table* Get(const std::string& defaultName, Loader load, std::string& error)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!m_Tried)
        {
            m_Tried = true;
            m_Loaded = load(m_Name.empty() ? defaultName : m_Name, m_Table, m_Error);
        }
        if (!m_Loaded)
        {
            error = m_Error;
            return nullptr;
        }
        return &m_Table;
    }

    /// The next Get loads again, from `name` (empty: the default).
    void Reset(const std::string& name)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Name = name;
        m_Tried = false;
        m_Loaded = false;
        m_Error.clear();
    }

    /// The table of the last load, for callers that already had Get succeed.
    const Table& Loaded() const { return m_Table; }

private:
    std::mutex m_Lock;
    std::string m_Name;
    bool m_Tried = false;
    bool m_Loaded = false;
    Table m_Table{};
    std::string m_Error;
};
