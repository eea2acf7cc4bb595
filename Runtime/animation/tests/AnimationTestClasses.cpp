/*
 * Brings up the modules the animation tests need, and builds and frees small object hierarchies
 * for them. The start comes in two calls with RegisterAllClasses between them, and the cleanup
 * undoes the shaders and then the textures, last started first. BindingProbe hands its fields to
 * the transfer with the flags that set them apart, and counts the awakes made in animation's mode.
 * What MakeObject builds, DestroyHierarchy detaches and frees, children before their parent.
 */
#include "Runtime/animation/tests/AnimationTestClasses.h"

#include "Runtime/Mono/runtime/RegisterMonoClasses.h"
#include "Runtime/animation/AnimationClasses.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/SerializeTypes.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

void RegisterAnimationTestClasses()
{
    InitializeTextures();
    InitializeShaders();
    RegisterRendererClasses();
    RegisterMonoClasses();
    RegisterAnimationClasses();
}

void RegisterAnimationTestProbeClasses()
{
    RegisterClass_BindingProbe();
}

void CleanupAnimationTestClasses()
{
    CleanupShaders();
    CleanupTextures();
}

template <class TransferFunction>
void BindingProbe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Intensity);
    TRANSFER(m_Tint);
    TRANSFER(m_Flag);
    TRANSFER(m_Count);
    transfer.Transfer(m_Toggle, "m_Toggle", kTreatIntegerValueAsBoolean);
    transfer.Align();
    transfer.Transfer(m_Locked, "m_Locked", kDontAnimateMask);
    TRANSFER(m_Number);
}

void BindingProbe::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (mode == kAnimationAwakeFromLoad)
        ++m_AwakeFromAnimation;
}

IMPLEMENT_CLASS(BindingProbe)
IMPLEMENT_OBJECT_SERIALIZE(BindingProbe)

namespace animationtest
{
GameObject& MakeObject(const char* name, std::initializer_list<int> classIDs, Transform* parent)
{
    GameObject* gameObject = CreateGameObjectWithTransform(name);
    for (int classID : classIDs)
        GetComponentServices().AddComponent(*gameObject, classID, nullptr, nullptr);
    if (parent != nullptr)
        gameObject->GetTransformPtr()->SetParent(parent);
    return *gameObject;
}

void DestroyHierarchy(GameObject& gameObject)
{
    Transform& transform = *gameObject.GetTransformPtr();
    // Index 0 every time: the call below takes the child's transform off this one, so the count
    // falls and the next child moves up.
    while (transform.GetChildCount() > 0)
        DestroyHierarchy(transform.GetChild(0)->GetGameObject());
    gameObject.MarkBeingDestroyed();
    // From the last index down, so a removal leaves the indices still to visit as they are: with
    // three components, 2, 1, 0. The pointer is read before the removal, as the object is
    // destroyed after it.
    for (int i = gameObject.GetComponentCount(); i-- > 0;)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && component->GetClassID() == ClassID(Transform))
            static_cast<Transform*>(component)->RemoveFromParent();
        gameObject.RemoveComponentAtIndex(i);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}
} // namespace animationtest
