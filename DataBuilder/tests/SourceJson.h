#pragma once
// Edits of source files in the builder's tests.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

/// The object of a source with that "id"; a failure (and a dummy) when there is none.
inline nlohmann::json& SourceObject(nlohmann::json& source, int id)
{
    for (nlohmann::json& object : source["objects"])
    {
        if (object["id"] == id)
            return object;
    }
    ADD_FAILURE() << "no object " << id;
    static nlohmann::json none;
    return none;
}
