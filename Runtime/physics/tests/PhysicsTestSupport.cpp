#include "Runtime/physics/tests/PhysicsTestSupport.h"

#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/tests/PhysicsFuzzInput.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kDeactivateForComponentRemoval = 2;
} // namespace

void PhysicsScene::SetUp()
{
    SetGameClock(&m_Clock);
    m_Manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(ClassID(PhysicsManager)));
    SetManagerInSlot(kPhysicsManagerSlot, m_Manager);
    m_Manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

void PhysicsScene::TearDown()
{
    // Children first, so no parent outlives the objects hanging on its body.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        Destroy(**it);
    m_Objects.clear();
    for (Mesh* mesh : m_Meshes)
        DestroyObjectAndFree(mesh);
    m_Meshes.clear();
    SetManagerInSlot(kPhysicsManagerSlot, nullptr);
    DestroyObjectAndFree(m_Manager);
    m_Manager = nullptr;
    SetGameClock(nullptr);
}

GameObject& PhysicsScene::MakeObject(const char* name, const Vector3f& position, const Quaternionf& rotation,
                                     GameObject* parent)
{
    GameObject* gameObject = CreateGameObjectWithTransform(name);
    Transform& transform = *gameObject->GetTransformPtr();
    if (parent != nullptr)
        transform.SetParent(parent->GetTransformPtr(), 0);
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    m_Objects.push_back(gameObject);
    return *gameObject;
}

Component* PhysicsScene::AddByClassID(GameObject& gameObject, int classID)
{
    return GetComponentServices().AddComponentUnchecked(gameObject, classID, nullptr, nullptr);
}

BoxCollider& PhysicsScene::MakeBox(const char* name, const Vector3f& position, const Vector3f& size, bool dynamic)
{
    GameObject& gameObject = MakeObject(name, position);
    if (dynamic)
        Add<Rigidbody>(gameObject);
    BoxCollider& box = Add<BoxCollider>(gameObject);
    box.SetSize(size);
    return box;
}

Mesh& PhysicsScene::MakeMesh(const std::vector<Vector3f>& points, const std::vector<UInt32>& triangles)
{
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->SetVertices(points.data(), static_cast<UInt32>(points.size()));
    if (!triangles.empty())
        mesh->SetIndices(triangles.data(), static_cast<UInt32>(triangles.size()), 0, kPrimitiveTopologyTriangles, 0);
    mesh->RecalculateBounds();
    m_Meshes.push_back(mesh);
    return *mesh;
}

Mesh& PhysicsScene::MakeLoadedMesh(const std::vector<Vector3f>& points, const std::vector<UInt32>& triangles)
{
    Mesh& made = MakeMesh(points, triangles);
    const serializetest::Bytes bytes =
        serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { made.Transfer(transfer); });
    m_Meshes.pop_back();
    DestroyObjectAndFree(&made);
    Mesh* mesh = ProduceObject<Mesh>();
    serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { mesh->Transfer(transfer); });
    mesh->AwakeAfterLoad(kDidLoadFromDisk);
    m_Meshes.push_back(mesh);
    return *mesh;
}

void PhysicsScene::RemoveComponent(Component& component)
{
    // As the engine removes one: deactivated first, while it is still on its game object.
    component.Deactivate(kDeactivateForComponentRemoval);
    GameObject& gameObject = component.GetGameObject();
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&component));
    DestroyObjectAndFree(&component);
}

void PhysicsScene::Step(int count)
{
    for (int i = 0; i < count; ++i)
    {
        m_Clock.m_FixedTime += m_Clock.m_FixedDelta;
        m_Clock.m_CurTime = m_Clock.m_FixedTime;
        Manager().FixedUpdate();
    }
}

void PhysicsScene::Destroy(GameObject& gameObject)
{
    auto found = std::find(m_Objects.begin(), m_Objects.end(), &gameObject);
    if (found != m_Objects.end())
        m_Objects.erase(found);
    DestroyLooseGameObject(gameObject);
}

Quaternionf AxisDegrees(const Vector3f& axis, float degrees)
{
    return AxisAngleToQuaternion(Normalize(axis), degrees * 0.017453292519943295f);
}
