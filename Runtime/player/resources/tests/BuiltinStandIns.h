#pragma once
// Stand-ins for the asset classes the built-in table names (fonts,
// materials, textures, meshes), registered under those class IDs and names
// for this program only: named objects with nothing of their own.

#include "Runtime/objects/model/NamedObject.h"

template <int kClassID>
class BuiltinStandIn : public NamedObject
{
public:
    typedef NamedObject Super;
    static int GetClassIDStatic() { return kClassID; }
    static const char* s_Name;

    BuiltinStandIn(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }

    static Object* Produce(MemoryLabel label, ObjectCreationMode mode)
    {
        return ProduceObjectOfType<BuiltinStandIn>(label, mode);
    }
    static void RegisterClassInfo()
    {
        Object::AddClassTypeInfo(kClassID, ClassID(NamedObject), s_Name, sizeof(BuiltinStandIn), &Produce, false);
    }
};

using StandInFont = BuiltinStandIn<ClassID_Font>;
using StandInMaterial = BuiltinStandIn<ClassID_Material>;
using StandInTexture2D = BuiltinStandIn<ClassID_Texture2D>;
using StandInMesh = BuiltinStandIn<ClassID_Mesh>;

/// Before the class initialisers run.
void RegisterBuiltinStandIns();
