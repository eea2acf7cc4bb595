#pragma once
// The classes animation reaches, for the test programs that bring the
// object model up themselves: textures, shaders and renderers (material,
// blend-shape and sprite curves), the script classes (script curves and
// events) and the animation classes. Call before RegisterAllClasses.

void RegisterAnimationTestClasses();
/// The test-only classes below; after RegisterAllClasses.
void RegisterAnimationTestProbeClasses();
/// After the tests: the modules' cleanups, in reverse order.
void CleanupAnimationTestClasses();

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/objects/model/Component.h"

#include <initializer_list>

/// A free class ID for the binding stand-in below.
constexpr int ClassID_BindingProbe = 110;

/// A component with one field of each kind animation can or cannot bind.
class BindingProbe : public Component
{
    REGISTER_DERIVED_CLASS(BindingProbe, Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    BindingProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    float m_Intensity = 0.0f;
    ColorRGBAf m_Tint{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_Flag = false;
    /// A plain byte: not animatable.
    UInt8 m_Count = 0;
    /// A byte the type tree marks as a boolean.
    UInt8 m_Toggle = 0;
    /// Marked not to animate.
    float m_Locked = 0.0f;
    int m_Number = 0;
    int m_AwakeFromAnimation = 0;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
};
void RegisterClass_BindingProbe();

namespace animationtest
{
/// A game object with a transform and the components, parented under
/// parent when given.
GameObject& MakeObject(const char* name, std::initializer_list<int> classIDs, Transform* parent = nullptr);
/// The object, its components and everything below it.
void DestroyHierarchy(GameObject& gameObject);
} // namespace animationtest
