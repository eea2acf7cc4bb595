// The builder's source of the built-in resource file and the engine's
// compiled-in table must agree: the engine finds a built-in asset by its
// file name through the table's local ID, so a source giving another ID
// makes the lookup miss, or answer with a different asset.

#include "Runtime/player/resources/BuiltinResourceTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>

namespace
{
nlohmann::json ReadBuiltinSource()
{
    std::ifstream in(VELTO_ASSETS_DIR "/BuiltinResources.json");
    return nlohmann::json::parse(in);
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file name an entry of the source stands for in the table, where the
// source says it: shaders by their Tintora file, images and meshes by their
// built-in file. Others (materials, fonts) are known by their ID alone.
std::string TableName(const nlohmann::json& object)
{
    if (object.contains("tintora"))
        return BaseName(object["tintora"].get<std::string>());
    for (const char* kind : {"image", "mesh"})
    {
        if (object.contains(kind) && object[kind].contains("builtin"))
            return object[kind]["builtin"].get<std::string>();
    }
    return {};
}
}

TEST(BuiltinResourceIDs, EverySourceEntryOfTheTableHasTheTablesIDAndNoIDIsShared)
{
    std::map<std::pair<std::string, std::string>, int> tableIDs;
    std::map<int, const BuiltinResourceRow*> tableRowOfID;
    for (size_t i = 0; i < kBuiltinResourceRowCount; ++i)
    {
        const BuiltinResourceRow& row = kBuiltinResourceRows[i];
        tableIDs[{row.className, row.name}] = row.fileID;
        EXPECT_TRUE(tableRowOfID.emplace(row.fileID, &row).second) << "the table gives ID " << row.fileID << " twice";
    }

    const nlohmann::json source = ReadBuiltinSource();
    ASSERT_TRUE(source.contains("objects"));
    std::set<int> sourceIDs;
    for (const nlohmann::json& object : source["objects"])
    {
        const int id = object["id"].get<int>();
        const std::string className = object["class"].get<std::string>();
        const std::string name = TableName(object);
        EXPECT_TRUE(sourceIDs.insert(id).second) << "the source gives ID " << id << " twice";

        if (!name.empty())
        {
            const auto named = tableIDs.find({className, name});
            if (named != tableIDs.end())
            {
                EXPECT_EQ(named->second, id) << className << " " << name;
                continue;
            }
        }
        // Otherwise the ID may only be one the table gives to an asset of
        // the same class, or none.
        const auto row = tableRowOfID.find(id);
        if (row == tableRowOfID.end())
            continue;
        EXPECT_EQ(row->second->className, className) << "ID " << id << " is a " << className << " in the source";
        if (!name.empty())
            ADD_FAILURE() << className << " " << name << " has ID " << id << ", which the table gives to "
                          << row->second->className << " " << row->second->name;
    }
}
