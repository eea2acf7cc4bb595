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

// The file name an entry of the source stands for in the table: shaders by
// their Tintora file, images and meshes by their built-in file, materials
// by their name.
std::string TableName(const nlohmann::json& object)
{
    if (object.contains("tintora"))
        return BaseName(object["tintora"].get<std::string>());
    for (const char* kind : {"image", "mesh"})
    {
        if (object.contains(kind) && object[kind].contains("builtin"))
            return object[kind]["builtin"].get<std::string>();
    }
    if (object.value("class", "") == "Material")
        return object["fields"]["m_Name"].get<std::string>() + ".mat";
    return {};
}
}

TEST(BuiltinResourceIDs, EverySourceEntryOfTheTableHasTheTablesIDAndNoIDIsShared)
{
    std::map<std::pair<std::string, std::string>, int> tableIDs;
    std::map<int, std::string> tableNameOfID;
    for (size_t i = 0; i < kBuiltinResourceRowCount; ++i)
    {
        const BuiltinResourceRow& row = kBuiltinResourceRows[i];
        tableIDs[{row.className, row.name}] = row.fileID;
        EXPECT_TRUE(tableNameOfID.emplace(row.fileID, std::string(row.className) + " " + row.name).second)
            << "the table gives ID " << row.fileID << " twice";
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

        const auto row = tableIDs.find({className, name});
        if (row != tableIDs.end())
        {
            EXPECT_EQ(row->second, id) << className << " " << name;
            continue;
        }
        // An asset the table does not name may not take an ID the table
        // gives to another asset.
        const auto clash = tableNameOfID.find(id);
        EXPECT_TRUE(clash == tableNameOfID.end())
            << className << " " << name << " has ID " << id << ", which the table gives to " << clash->second;
    }
}
