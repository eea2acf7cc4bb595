#pragma once
// Opening an asset bundle: its serialized files are handed to the persistent
// manager, then the bundle object is found in the first of them (or made
// when there is none) and checked for compatibility.

#include "Runtime/objects/streaming/AssetBundleFileDirectory.h"

#include <string>

class AssetBundle;
class VeltoWebStream;

/// Whether a file name marks a bundle's file ("BuildPlayer-", "CustomAssetBundle" or "CAB" at its start).
bool IsAssetBundleFileName(const std::string& name);

/// The bundle of a completed web stream; the same bundle again when the
/// stream already made one. Main thread. Null, reported, on failure.
AssetBundle* LoadAssetBundleFromStream(VeltoWebStream* stream, const std::string& name, bool checkCompatibility);

/// Once the files are registered: the bundle object at path ID 1 or 2 of the
/// first file (firstFileName), else a new one marked incompatible. It takes
/// the directory (owned from here on, also on failure) and a reference on the
/// stream. A failed compatibility check is reported and unloads the bundle
/// with its loaded objects; the result is then null.
AssetBundle* CreateAssetBundleObject(const std::string& name, const std::string& firstFileName,
                                     AssetBundleFileDirectory* fileDirectory, VeltoWebStream* stream,
                                     bool checkCompatibility);

/// A bundle stored uncompressed ("VeltoRaw") in a container file; its files
/// are read from the container in place. Compatibility is always checked.
AssetBundle* CreateAssetBundleFromFile(const std::string& path);
