#pragma once
// The engine's own assets (internal shaders, the default font, primitive
// meshes, the default GUI skin, a few script classes), kept in the built-in
// resource file and found by class ID and file name. The table is compiled
// in; its instance IDs are handed out once graphics start.

#include <string>
#include <vector>

class Object;

class BuiltinResourceManager
{
public:
    /// The built-in resource file, as the persistent manager is asked for it.
    static constexpr const char* kResourceFilePath = "Library/velto default resources";

    struct Resource
    {
        /// The file name inside the resource file; points at a literal.
        const char* name;
        /// -1 when the class is not registered.
        int classID;
        int fileID;
        int instanceID;
    };

    /// Fills the table from the built-in list; once, at graphics start.
    void InitializeResources();
    bool IsReady() const { return m_Ready; }

    /// The loaded object of that name and (a base of its) class; null when the
    /// table has no such entry. An entry that does not load as its class is
    /// reported and gives null; it stays in the table for the next request.
    Object* FindResource(int classID, const char* name);
    template <class T>
    T* GetResource(const char* name)
    {
        return static_cast<T*>(FindResource(T::GetClassIDStatic(), name));
    }

    /// Sorted by (name, class ID).
    const std::vector<Resource>& GetResources() const { return m_Resources; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }

private:
    void RegisterResource(const char* className, int fileID, const char* name);

    std::string m_ResourcePath;
    bool m_Ready = false;
    std::vector<Resource> m_Resources;
};

/// The one table; it exists from the static initialisers to shutdown.
BuiltinResourceManager& GetBuiltinResourceManager();
