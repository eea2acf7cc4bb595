#pragma once
// What the object model needs of the persistent manager, which sits above it.
// The manager installs itself here when it is made; without one, nothing can
// be loaded and no object has a file identity.

#include "Runtime/objects/model/PPtr.h"

class PersistentManagerInterface
{
public:
    virtual ~PersistentManagerInterface() = default;

    /// Main thread: the object, read from its file when it is not in memory; null when it cannot be.
    virtual Object* LoadObject(int instanceID) = 0;
    /// Any other thread: the same, made on the calling thread and integrated later.
    virtual Object* LoadObjectThreaded(int instanceID) = 0;
    /// Whether the object could be loaded.
    virtual bool IsObjectAvailable(int instanceID) = 0;
    /// Against the file being loaded; path ID 0 gives 0.
    virtual int LocalIDToInstanceID(int fileID, LocalIdentifierInFileType localID) = 0;
    /// Relative to the file being written; (0, 0) for 0 or an unknown ID.
    virtual FileAndLocalID InstanceIDToLocalID(int instanceID) = 0;
    /// Forgets the object's file identity; destroyInFile also marks it destroyed in the file.
    virtual void DetachObjectFromFile(int instanceID, bool destroyInFile) = 0;
};

/// Null uninstalls. Not owned.
void SetPersistentManagerInterface(PersistentManagerInterface* manager);
/// Null when no persistent manager exists.
PersistentManagerInterface* GetPersistentManagerInterface();
