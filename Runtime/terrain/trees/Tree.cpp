/*
 * Feeds the wind to a tree's mesh renderer just before it draws. InitializeClass registers the
 * handler for the message, GetSupportedMessages announces that the component wants it, and the
 * handler forwards to OnWillRenderObject, which rewrites the renderer's property block.
 */
#include "Runtime/terrain/trees/Tree.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/wind/WindZone.h"
#include "Runtime/shaders/properties/PropertyNames.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(Tree, &Tree::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Tree)

namespace
{
/// The supported-message bit of "OnWillRenderObject".
constexpr int kWillRenderObjectMessageBit = 16;

void TreeWillRenderObject(Object& receiver, int, MessageData&)
{
    static_cast<Tree&>(receiver).OnWillRenderObject();
}
} // namespace

void Tree::InitializeClass()
{
    // The registered function is a plain one, so it casts the receiver back to Tree; registering
    // it under Tree's class ID is what makes that cast valid.
    RegisterMessageHandler(ClassID(Tree), kOnWillRenderObject, &TreeWillRenderObject, 0);
}

int Tree::GetSupportedMessages()
{
    return kWillRenderObjectMessageBit;
}

void Tree::OnWillRenderObject()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    MeshRenderer* renderer = gameObject->QueryComponentExact<MeshRenderer>();
    if (renderer == nullptr)
        return;
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    const Vector4f force = ComputeTotalWindForce(bounds);
    Vector3f direction(force.x, force.y, force.z);
    // Only the direction is turned into the tree's space; the turbulence in w has no direction and
    // passes unchanged.
    if (const Transform* transform = gameObject->QueryComponentExact<Transform>())
        direction = transform->InverseTransformDirection(direction);
    const float wind[4] = {direction.x, direction.y, direction.z, force.w};
    const ShaderPropertyID windID = Tintora::GetPropertyID("_Wind");
    RendererPropertyBlock& block = renderer->GetOrCreatePropertyBlock();
    // Clearing drops values set by others, so they do not survive a draw.
    block.Clear();
    block.SetVector(windID, wind);
    // The hash is updated last, once the block holds its new contents.
    renderer->UpdatePropertyBlockHash();
}
