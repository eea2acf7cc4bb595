#pragma once
// What the animation system asks of a property binding it cannot do
// generically: a module that owns a class (renderers, skinned meshes) makes
// one binding object per custom binding type and registers it with the
// binding cache. The records name the target as an Object; the core never
// looks inside it.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstdint>
#include <string>

class Object;
class IAnimationBinding;

/// The value types a bind answers: the class ID of a referenced type for
/// object-reference curves, or one of these.
enum AnimationBindingValueType
{
    kBindFailed = -1,
    kBindMaterialReference = 21,
    kBindSpriteReference = 213,
    kBindBool = 100001,
    kBindFloat = 100002,
};

/// A curve as clips name it, before it is bound to one object: the CRC-32
/// of the transform path and of the property path (or 1, 2, 3 for a
/// Transform's position, rotation and scale, or a custom binding's own
/// encoding), the script's instance ID for class 114, the class and the
/// custom binding type.
struct GenericBinding
{
    UInt32 path = 0;
    UInt32 attribute = 0;
    SInt32 script = 0;
    UInt16 classID = 0;
    UInt8 customType = 0;
    UInt8 isPPtrCurve = 0;
};
static_assert(sizeof(GenericBinding) == 16, "the binding list of a clip is read as an array of these");

/// Bind types of a bound curve: what targetPtr means.
enum GenericBindType
{
    kUnbound = 0,
    kBindFloatField = 5,
    kBindByteField = 6,
    kBindGameObjectActive = 7,
    /// 20 to 24: the custom binding of that type (targetPtr is its own value).
};

/// A curve bound to one target.
struct GenericBoundCurve
{
    /// The field's address (types 5 and 6), or the custom binding's own value
    /// (a blend-shape index, a material property code, a material slot).
    std::uintptr_t targetPtr = 0;
    int bindType = kUnbound;
    IAnimationBinding* customBinding = nullptr;
    /// Not owned; the object the values are read from and written to.
    Object* targetObject = nullptr;

    /// The custom binding's value word.
    UInt32 GetValueWord() const { return static_cast<UInt32>(targetPtr); }
    void SetValueWord(UInt32 value) { targetPtr = value; }
};

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const GenericBoundCurve& bound) const = 0;
    virtual void SetFloatValue(const GenericBoundCurve& bound, float value) const = 0;
    /// instanceID names the referenced object (0: none).
    virtual void SetPPtrValue(const GenericBoundCurve& bound, int instanceID) const = 0;
    virtual int GetPPtrValue(const GenericBoundCurve& bound) const = 0;
    /// False when the attribute name is not one of this binding's forms; else
    /// the binding's own encoding goes into out.attribute.
    virtual bool ParseAttribute(const std::string& attribute, bool isPPtrCurve, GenericBinding& out) const = 0;
    /// An AnimationBindingValueType, or kBindFailed; may store its own value
    /// in bound (GenericBoundCurve::SetValueWord).
    virtual int BindCurve(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const = 0;
    /// The attribute name of a serialized property path; empty when none.
    virtual std::string PropertyPathToAttribute(Object&, const std::string&) const { return std::string(); }
    /// The serialized property path of the binding's attribute; empty when none.
    virtual std::string AttributeToPropertyPath(const GenericBinding&) const { return std::string(); }
};
