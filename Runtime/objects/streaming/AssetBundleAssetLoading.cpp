#include "Runtime/objects/streaming/AssetBundleAssetLoading.h"

#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"

#include <vector>

namespace
{
/// The instance IDs of the asset's preload list; false when there is nothing
/// to load: no such asset, its object is in memory already or its list is empty.
bool CollectPreloadList(AssetBundle& bundle, const std::string& assetName, std::vector<int>& instanceIDs)
{
    const AssetInfo* info = &bundle.m_MainAsset;
    if (!assetName.empty())
    {
        const AssetBundle::Range range = bundle.FindRange(ToLower(assetName));
        if (range.first == range.second)
            return false;
        info = &range.first->second;
    }
    if (Object::FindObjectByInstanceID(info->asset.GetInstanceID()) != nullptr)
        return false;

    size_t first = 0;
    size_t count = 0;
    bundle.GetPreloadSlice(*info, first, count);
    for (size_t i = first; i < first + count; ++i)
        instanceIDs.push_back(bundle.m_PreloadTable[i].GetInstanceID());
    return !instanceIDs.empty();
}
} // namespace

PreloadLevelOperation* LoadAssetBundleAssetAsync(AssetBundle& bundle, const std::string& assetName)
{
    std::vector<int> instanceIDs;
    if (!CollectPreloadList(bundle, assetName, instanceIDs))
        return CreateCompletedLoadOperation();
    return PreloadLevelOperation::LoadAssets(kLoadAssetBundleAsset, instanceIDs.data(), instanceIDs.size());
}

void PreloadAssetBundleAsset(AssetBundle& bundle, const std::string& assetName)
{
    std::vector<int> instanceIDs;
    if (!CollectPreloadList(bundle, assetName, instanceIDs))
        return;
    for (int instanceID : instanceIDs)
        PPtr<Object>::Deref(instanceID);
}
