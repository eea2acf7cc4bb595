#pragma once
// What the animation system asks of a property binding it cannot do
// generically: a module that owns a class (renderers, skinned meshes) makes
// one binding object per custom binding type and registers it with the
// binding cache. The records name the target as an Object; the core never
// looks inside it.

#include "Runtime/core/utilities/BaseTypes.h"

#include <string>

class Object;

/// The value types a bind answers.
enum AnimationBindingValueType
{
    kBindFailed = -1,
    kBindMaterialReference = 21,
    kBindBool = 100001,
    kBindFloat = 100002,
};

/// A curve as clips name it, before it is bound to one object.
struct GenericBinding
{
    UInt32 path = 0;
    int classID = 0;
    /// Written by GenerateBinding: the binding's own encoding of the attribute.
    UInt32 attribute = 0;
    UInt8 isPPtrCurve = 0;
    UInt8 customType = 0;
};

/// A curve bound to one target.
struct BoundCurve
{
    UInt32 attribute = 0;
    int customType = 0;
    class IAnimationBinding* binding = nullptr;
    /// Not owned; the object the values are read from and written to.
    Object* targetObject = nullptr;
};

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    /// instanceID names the referenced object (0: none).
    virtual void SetPPtrValue(const BoundCurve& bound, int instanceID) const = 0;
    virtual int GetPPtrValue(const BoundCurve& bound) const = 0;
    /// False when the attribute name is not one of this binding's forms.
    virtual bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& out) const = 0;
    /// An AnimationBindingValueType; on success the bound attribute is written.
    virtual int BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const = 0;
    virtual std::string SerializedPathToAttributeName(Object& target, const std::string& path) const = 0;
    virtual std::string AttributeToSerializedPath(const GenericBinding& binding) const = 0;
};
