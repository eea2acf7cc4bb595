#pragma once
// What loading the global managers needs of the persistent manager, which sits
// above the object model. The persistent manager installs itself here; without
// one no file can be read, so every manager is made from code.

#include <string>
#include <vector>

class ManagerFileLoaderInterface
{
public:
    /// One object of a serialized file as its object table lists it.
    struct FileObject
    {
        int classID;
        /// The instance ID the persistent manager gives the object.
        int instanceID;
    };

    virtual ~ManagerFileLoaderInterface() = default;

    /// Main thread. Opens the file first when it is not open yet, then appends
    /// every object of its table in the file's order; the manager holds its
    /// lock throughout. False, with nothing appended, when the file cannot be
    /// opened.
    virtual bool CollectFileObjects(const std::string& path, std::vector<FileObject>& out) = 0;
    /// Once the global managers are in: file-object IDs from then on start
    /// above 10000, and run-time IDs below -10000.
    virtual void SkipReservedInstanceIDs() = 0;
};

/// Null uninstalls. Not owned.
void SetManagerFileLoader(ManagerFileLoaderInterface* loader);
/// Null when no persistent manager exists.
ManagerFileLoaderInterface* GetManagerFileLoader();
