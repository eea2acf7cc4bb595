#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace
{
struct PropertyNameMap
{
    Mutex lock;
    std::unordered_map<std::string, int> ids;
    // A deque keeps the strings in place, so the names handed out stay valid.
    std::deque<std::string> names;
};

PropertyNameMap& NameMap()
{
    static PropertyNameMap map;
    return map;
}

int Tagged(uint32_t tag, int index)
{
    return static_cast<int>(tag | static_cast<uint32_t>(index));
}
} // namespace

namespace Tintora
{
int GetPropertyID(const char* name)
{
    if (name == nullptr)
        return -1;
    int index = -1;
    if (BuiltinShaderParamNames::FindVector(name, &index))
        return Tagged(kPropertyTagVector, index);
    if (BuiltinShaderParamNames::FindMatrix(name, &index))
        return Tagged(kPropertyTagMatrix, index);
    if (BuiltinShaderParamNames::FindTexEnv(name, &index))
        return Tagged(kPropertyTagTexEnv, index);

    PropertyNameMap& map = NameMap();
    Mutex::AutoLock lock(map.lock);
    auto found = map.ids.find(name);
    if (found != map.ids.end())
        return found->second;
    const int id = static_cast<int>(map.names.size());
    map.names.emplace_back(name);
    map.ids.emplace(map.names.back(), id);
    return id;
}
} // namespace Tintora

const char* GetPropertyNameByID(int propertyID)
{
    static const char kNoName[] = "<noninit>";
    if (propertyID == -1)
        return kNoName;
    const char* name = nullptr;
    switch (GetPropertyIDTag(propertyID))
    {
    case kPropertyTagTexEnv: name = GetTexEnvName(GetPropertyIDIndex(propertyID)); break;
    case kPropertyTagMatrix: name = GetMatrixName(GetPropertyIDIndex(propertyID)); break;
    case kPropertyTagVector: name = GetVectorName(GetPropertyIDIndex(propertyID)); break;
    default:
    {
        PropertyNameMap& map = NameMap();
        Mutex::AutoLock lock(map.lock);
        if (static_cast<size_t>(propertyID) < map.names.size())
            name = map.names[static_cast<size_t>(propertyID)].c_str();
        break;
    }
    }
    return name != nullptr ? name : kNoName;
}
