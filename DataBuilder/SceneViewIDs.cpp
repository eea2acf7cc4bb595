/*
 * Assigns scene view IDs in two passes over a file's network views: the first decides which views
 * keep their ID and finds the largest of those, the second numbers the rest upwards from it.
 */
#include "DataBuilder/SceneViewIDs.h"

#include "DataBuilder/DataBuildReport.h"
#include "Runtime/network/views/NetworkView.h"

#include <algorithm>
#include <cstring>
#include <set>

bool IsSceneFileName(const char* fileName)
{
    return std::strcmp(fileName, "mainData") == 0 || std::strncmp(fileName, "level", 5) == 0;
}

void GiveSceneViewIDs(const DataSourceFile& file,
                      const std::vector<std::pair<NetworkView*, const DataSourceObject*>>& views)
{
    std::set<uint32_t> taken;
    std::vector<bool> keeps;
    uint32_t largest = 0;
    for (const auto& [view, source] : views)
    {
        const NetworkViewID& id = view->GetViewID();
        // The insertion comes last, so only a nonzero scene ID claims a number, and the first view
        // to hold it wins.
        const bool valid = id.IsSceneID() && id.m_ID != 0 && taken.insert(id.m_ID).second;
        keeps.push_back(valid);
        if (valid)
            largest = std::max(largest, id.m_ID);
    }
    for (size_t i = 0; i < views.size(); ++i)
    {
        if (keeps[i])
            continue;
        NetworkView& view = *views[i].first;
        const NetworkViewID old = view.GetViewID();
        // For scene IDs 3, 3, 7 the second view gets 8. With no valid ID in the file, numbering
        // starts at 1.
        view.SetViewID(NetworkViewID::SceneID(++largest));
        if (!old.IsUnassigned())
            ReportSourceObjectWarning(file, *views[i].second, "m_ViewID",
                                      "Fixing invalid scene view ID " + old.ToString() + ": it is now " +
                                          view.GetViewID().ToString());
    }
}
