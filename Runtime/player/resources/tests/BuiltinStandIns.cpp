#include "Runtime/player/resources/tests/BuiltinStandIns.h"

template <>
const char* StandInFont::s_Name = "Font";
template <>
const char* StandInMaterial::s_Name = "Material";
template <>
const char* StandInTexture2D::s_Name = "Texture2D";
template <>
const char* StandInMesh::s_Name = "Mesh";

void RegisterBuiltinStandIns()
{
    ClassRegistry::AddClassCallbacks(ClassID_Font, &StandInFont::RegisterClassInfo, nullptr, nullptr, nullptr);
    ClassRegistry::AddClassCallbacks(ClassID_Material, &StandInMaterial::RegisterClassInfo, nullptr, nullptr, nullptr);
    ClassRegistry::AddClassCallbacks(ClassID_Texture2D, &StandInTexture2D::RegisterClassInfo, nullptr, nullptr,
                                     nullptr);
    ClassRegistry::AddClassCallbacks(ClassID_Mesh, &StandInMesh::RegisterClassInfo, nullptr, nullptr, nullptr);
}
