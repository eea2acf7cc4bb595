#pragma once
// Loading one asset of a bundle together with its preload list: in the
// background through the preload manager, or at once.

#include <string>

class AssetBundle;
class PreloadLevelOperation;

/// An operation that loads the named asset's preload list (the main asset's
/// for an empty name) on the preload thread. Done at once, with nothing
/// queued, when there is no such asset, it is in memory already or its list
/// is empty. The caller owns the first reference; null when memory runs out.
PreloadLevelOperation* LoadAssetBundleAssetAsync(AssetBundle& bundle, const std::string& assetName);

/// The same lookup, then every entry of the preload list loaded now.
void PreloadAssetBundleAsset(AssetBundle& bundle, const std::string& assetName);
