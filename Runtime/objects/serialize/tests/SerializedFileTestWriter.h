#pragma once
// Small serialized files made from live objects, for the tests and
// benchmarks that load them back: the persistent manager writes the objects
// as the file, then they are destroyed and the manager forgets the file, so
// it is read back as a data file is.

#include "Runtime/objects/serialize/PersistentManager.h"

#include <string>
#include <vector>

/// Writes the objects (with their path IDs) as the file name, destroys them
/// and forgets the file. False when the manager could not write it; the
/// objects are destroyed all the same.
bool WriteObjectsAsDataFile(PersistentManager& manager, const std::string& name,
                            const std::vector<PersistentManager::WriteObject>& objects);
/// The same with path IDs 1, 2, ... in the objects' order.
bool WriteObjectsAsDataFile(PersistentManager& manager, const std::string& name, const std::vector<Object*>& objects);
