/*
 * Looks up blend shape channels by index, name or hash; both searches walk the list from the
 * front, so among duplicates the lowest index wins and a miss costs a full pass.
 */
#include "Runtime/renderers/mesh/BlendShapeData.h"

const char* BlendShapeData::GetChannelName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= channels.size())
        return "";
    return channels[static_cast<size_t>(index)].name.c_str();
}

int BlendShapeData::FindChannel(const char* name) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int BlendShapeData::FindChannelByHash(UInt32 hash) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].nameHash == hash)
            return static_cast<int>(i);
    return -1;
}
