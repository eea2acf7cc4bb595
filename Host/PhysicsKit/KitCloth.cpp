// Cloths over Bullet's soft bodies: the description, the cooked cloth mesh,
// and the live cloth. Stretching is the links' linear stiffness, bending
// the bending links' (two links apart), damping, friction and pressure the
// soft body's coefficients, thickness its margin; each vertex weighs the
// density times a third of its triangles' area. Two-way attachments are
// Bullet's anchors; one-way ones ride on their bodies. The layer adds the per-cloth
// gravity switch, the external acceleration, the static and sleeping
// states, directed forces and the write-back into the caller's buffers.

#include "KitInternal.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

void NxClothDesc::setToDefault()
{
    clothMesh = nullptr;
    globalPose = NxMat34();
    thickness = 0.01f;
    selfCollisionThickness = 0.2f;
    density = 1.0f;
    bendingStiffness = 1.0f;
    stretchingStiffness = 1.0f;
    dampingCoefficient = 0.5f;
    friction = 0.5f;
    pressure = 1.0f;
    tearFactor = 1.5f;
    collisionResponseCoefficient = 0.2f;
    attachmentResponseCoefficient = 0.2f;
    attachmentTearFactor = 1.5f;
    solverIterations = 5;
    externalAcceleration = NxVec3();
    wakeUpCounter = 0.4f;
    flags = NX_CLF_GRAVITY;
    collisionGroup = 0;
    meshData = NxMeshData();
    userData = nullptr;
}

namespace
{
bool Unit(NxReal value)
{
    return NxIsFinite(value) && value >= 0.0f && value <= 1.0f;
}
bool NotNegative(NxReal value)
{
    return NxIsFinite(value) && value >= 0.0f;
}
bool Positive(NxReal value)
{
    return NxIsFinite(value) && value > 0.0f;
}
} // namespace

bool NxClothDesc::isValid() const
{
    if (clothMesh == nullptr || !globalPose.isFinite() || !externalAcceleration.isFinite())
        return false;
    if (!Positive(thickness) || !NotNegative(selfCollisionThickness) || !Positive(density))
        return false;
    if (!Unit(bendingStiffness) || !Unit(stretchingStiffness) || stretchingStiffness <= 0.0f)
        return false;
    if (!Unit(dampingCoefficient) || !Unit(friction) || !Unit(attachmentResponseCoefficient))
        return false;
    if (!NotNegative(pressure) || !NotNegative(collisionResponseCoefficient) || !NotNegative(attachmentTearFactor))
        return false;
    if (!NotNegative(tearFactor) || ((flags & NX_CLF_TEARABLE) != 0 && tearFactor <= 1.0f))
        return false;
    return solverIterations >= 1 && NxIsFinite(wakeUpCounter);
}

void KitClothMesh::Release()
{
    if (DropReference())
        delete this;
}

namespace
{
using WriteLock = KitWriteLock;
/// The pressure inside a cloth of pressure 1 at its rest volume, in pascals.
constexpr btScalar kReferencePressure = 1000.0f;

class KitCloth : public NxCloth
{
public:
    KitCloth(KitScene& scene, const NxClothDesc& desc) : m_Scene(scene), m_Desc(desc)
    {
        m_Mesh = static_cast<KitClothMesh*>(desc.clothMesh);
        m_Mesh->AddReference();
        userData = desc.userData;
        const size_t count = m_Mesh->vertices.size();
        std::vector<btVector3> positions(count);
        for (size_t i = 0; i < count; ++i)
            positions[i] = ToBt(desc.globalPose * m_Mesh->vertices[i]);
        std::vector<btScalar> masses(count, 0.0f);
        const std::vector<NxU16>& indices = m_Mesh->indices;
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
        {
            // Each vertex weighs a third of its triangles' area times the density.
            const btVector3& a = positions[indices[t]];
            const btVector3& b = positions[indices[t + 1]];
            const btVector3& c = positions[indices[t + 2]];
            const btScalar third = 0.5f * (b - a).cross(c - a).length() * desc.density / 3.0f;
            for (int k = 0; k < 3; ++k)
                masses[indices[t + k]] += third;
        }
        for (btScalar& mass : masses)
            mass = std::max(mass, 1e-6f);
        m_Masses = masses;
        m_Body = new btSoftBody(&scene.World().getWorldInfo(), static_cast<int>(count), positions.data(),
                                masses.data());
        std::set<std::pair<int, int>> edges;
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
        {
            for (int k = 0; k < 3; ++k)
            {
                int i = indices[t + k], j = indices[t + (k + 1) % 3];
                if (i > j)
                    std::swap(i, j);
                if (edges.insert({i, j}).second)
                    m_Body->appendLink(i, j);
            }
            m_Body->appendFace(indices[t], indices[t + 1], indices[t + 2]);
        }
        m_Bending = m_Body->appendMaterial();
        m_Body->generateBendingConstraints(2, m_Bending);
        m_Body->m_cfg.piterations = static_cast<int>(std::min<NxU32>(desc.solverIterations, 64));
        m_Body->m_cfg.kAHR = 1.0f;
        m_Body->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
        m_RestVolume = std::fabs(m_Body->getVolume());
        m_Body->setUserPointer(this);
        m_Body->setActivationState(DISABLE_DEACTIVATION);
        Apply();
        // A cloth is stepped with the world; its own collision group filters later.
        scene.World().addSoftBody(m_Body);
        m_InWorld = true;
        if (desc.wakeUpCounter <= 0.0f)
            Sleep();
        WriteBack();
    }
    ~KitCloth() override
    {
        if (m_InWorld)
            m_Scene.World().removeSoftBody(m_Body);
        delete m_Body;
        m_Mesh->Release();
    }

    NxScene& getScene() const override { return m_Scene; }
    NxClothMesh* getClothMesh() const override { return m_Mesh; }
    NxU32 getNumberOfParticles() const override { return static_cast<NxU32>(m_Body->m_nodes.size()); }
    void getPositions(NxVec3* positions) const override
    {
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
            positions[i] = ToNx(m_Body->m_nodes[i].m_x);
    }
    void setFlags(NxU32 flags) override
    {
        WriteLock lock(m_Scene.Lock());
        m_Desc.flags = flags;
        Apply();
    }
    NxU32 getFlags() const override { return m_Desc.flags; }
    void setThickness(NxReal value) override { Set(Positive(value), "setThickness", m_Desc.thickness, value); }
    NxReal getThickness() const override { return m_Desc.thickness; }
    void setSelfCollisionThickness(NxReal value) override
    {
        Set(NotNegative(value), "setSelfCollisionThickness", m_Desc.selfCollisionThickness, value);
    }
    NxReal getDensity() const override { return m_Desc.density; }
    void setBendingStiffness(NxReal value) override
    {
        Set(Unit(value), "setBendingStiffness", m_Desc.bendingStiffness, value);
    }
    NxReal getBendingStiffness() const override { return m_Desc.bendingStiffness; }
    void setStretchingStiffness(NxReal value) override
    {
        Set(Unit(value) && value > 0.0f, "setStretchingStiffness", m_Desc.stretchingStiffness, value);
    }
    NxReal getStretchingStiffness() const override { return m_Desc.stretchingStiffness; }
    void setDampingCoefficient(NxReal value) override
    {
        Set(Unit(value), "setDampingCoefficient", m_Desc.dampingCoefficient, value);
    }
    NxReal getDampingCoefficient() const override { return m_Desc.dampingCoefficient; }
    void setFriction(NxReal value) override { Set(Unit(value), "setFriction", m_Desc.friction, value); }
    NxReal getFriction() const override { return m_Desc.friction; }
    void setPressure(NxReal value) override { Set(NotNegative(value), "setPressure", m_Desc.pressure, value); }
    NxReal getPressure() const override { return m_Desc.pressure; }
    void setTearFactor(NxReal value) override { Set(NotNegative(value), "setTearFactor", m_Desc.tearFactor, value); }
    void setCollisionResponseCoefficient(NxReal value) override
    {
        Set(NotNegative(value), "setCollisionResponseCoefficient", m_Desc.collisionResponseCoefficient, value);
    }
    void setAttachmentResponseCoefficient(NxReal value) override
    {
        Set(Unit(value), "setAttachmentResponseCoefficient", m_Desc.attachmentResponseCoefficient, value);
    }
    void setAttachmentTearFactor(NxReal value) override
    {
        Set(NotNegative(value), "setAttachmentTearFactor", m_Desc.attachmentTearFactor, value);
    }
    void setExternalAcceleration(const NxVec3& acceleration) override
    {
        WriteLock lock(m_Scene.Lock());
        if (!acceleration.isFinite())
        {
            KIT_REPORT(NXE_INVALID_PARAMETER, "NxCloth::setExternalAcceleration: a NaN or infinite value is refused");
            return;
        }
        m_Desc.externalAcceleration = acceleration;
    }
    NxVec3 getExternalAcceleration() const override { return m_Desc.externalAcceleration; }

    void attachToShape(const NxShape* shape, NxU32 attachmentFlags) override
    {
        WriteLock lock(m_Scene.Lock());
        if (shape == nullptr)
            return;
        KitShapeCore& core = CoreOf(*shape);
        btRigidBody& body = core.actor.Body();
        const bool twoWay = (attachmentFlags & NX_CLOTH_ATTACHMENT_TWOWAY) != 0 && core.actor.isDynamic();
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        {
            const NxSphere sphere{ToNx(m_Body->m_nodes[i].m_x), m_Desc.thickness};
            if (!core.OverlapsSphere(sphere))
                continue;
            if (twoWay)
            {
                // Bullet's anchor pulls both ways.
                m_Body->appendAnchor(i, &body, true, 1.0f);
                continue;
            }
            // One way: the vertex rides on the body (weightless to the
            // solver), the body feels nothing. Bullet's anchor of influence 0
            // would not hold the vertex at all.
            m_Pins.push_back(Pin{i, &body, body.getWorldTransform().inverse() * m_Body->m_nodes[i].m_x});
            m_Body->setMass(i, 0.0f);
        }
        FollowPins();
    }
    void detachFromShape(const NxShape* shape) override
    {
        WriteLock lock(m_Scene.Lock());
        if (shape == nullptr)
            return;
        ForgetBody(&CoreOf(*shape).actor.Body());
    }
    /// Anchors to a body that goes go with it.
    void ForgetBody(const btRigidBody* body)
    {
        for (size_t i = m_Pins.size(); i-- > 0;)
            if (m_Pins[i].body == body)
            {
                const int node = m_Pins[i].node;
                m_Pins.erase(m_Pins.begin() + static_cast<long>(i));
                if (m_Held.count(static_cast<NxU32>(node)) == 0 && !Pinned(node))
                    m_Body->setMass(node, m_Masses[static_cast<size_t>(node)]);
            }
        btAlignedObjectArray<btSoftBody::Anchor>& anchors = m_Body->m_anchors;
        for (int i = anchors.size() - 1; i >= 0; --i)
            if (anchors[i].m_body == body)
            {
                anchors.swap(i, anchors.size() - 1);
                anchors.pop_back();
            }
    }
    void attachVertexToGlobalPosition(NxU32 vertex, const NxVec3& position) override
    {
        WriteLock lock(m_Scene.Lock());
        if (vertex >= getNumberOfParticles() || !position.isFinite())
        {
            KIT_REPORT(NXE_INVALID_PARAMETER, "NxCloth::attachVertexToGlobalPosition: no such vertex or a NaN point");
            return;
        }
        btSoftBody::Node& node = m_Body->m_nodes[static_cast<int>(vertex)];
        node.m_x = node.m_q = ToBt(position);
        node.m_v.setZero();
        m_Body->setMass(static_cast<int>(vertex), 0.0f);
        m_Held.insert(vertex);
    }
    void freeVertex(NxU32 vertex) override
    {
        WriteLock lock(m_Scene.Lock());
        if (m_Held.erase(vertex) != 0 && !Pinned(static_cast<int>(vertex)))
            m_Body->setMass(static_cast<int>(vertex), m_Masses[vertex]);
    }
    void addDirectedForceAtPos(const NxVec3& position, const NxVec3& force, NxReal radius, NxForceMode mode) override
    {
        WriteLock lock(m_Scene.Lock());
        if (!position.isFinite() || !force.isFinite() || !Positive(radius))
            return;
        const btVector3 centre = ToBt(position);
        const btVector3 push = ToBt(force);
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        {
            btSoftBody::Node& node = m_Body->m_nodes[i];
            const btScalar distance = (node.m_x - centre).length();
            if (distance > radius || node.m_im <= 0.0f)
                continue;
            const btScalar share = 1.0f - distance / radius;
            switch (mode)
            {
                case NX_IMPULSE: node.m_v += push * (share * node.m_im); break;
                case NX_VELOCITY_CHANGE: node.m_v += push * share; break;
                case NX_ACCELERATION: node.m_f += push * (share / node.m_im); break;
                default: node.m_f += push * share; break;
            }
        }
    }
    void wakeUp(NxReal) override
    {
        WriteLock lock(m_Scene.Lock());
        if (m_Sleeping && (m_Desc.flags & NX_CLF_STATIC) == 0)
            m_Body->forceActivationState(DISABLE_DEACTIVATION);
        m_Sleeping = false;
    }
    void putToSleep() override
    {
        WriteLock lock(m_Scene.Lock());
        Sleep();
    }
    bool isSleeping() const override { return m_Sleeping; }

    /// Before the world's step: gravity switched off where asked, the external acceleration.
    void PrepareStep(NxReal dt, const btVector3& gravity)
    {
        if (!m_Body->isActive() || dt <= 0.0f)
            return;
        FollowPins();
        btVector3 change = ToBt(m_Desc.externalAcceleration) * dt;
        if ((m_Desc.flags & NX_CLF_GRAVITY) == 0)
            change -= gravity * dt;
        if (change.isZero())
            return;
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
            if (m_Body->m_nodes[i].m_im > 0.0f)
                m_Body->m_nodes[i].m_v += change;
    }
    /// After the world's step: the caller's buffers and counts.
    void WriteBack()
    {
        if (m_Body->isActive())
            FollowPins();
        const NxMeshData& data = m_Desc.meshData;
        const NxU32 count = static_cast<NxU32>(m_Body->m_nodes.size());
        const NxU32 written = std::min(count, data.maxVertices);
        for (NxU32 i = 0; i < written; ++i)
        {
            const btSoftBody::Node& node = m_Body->m_nodes[static_cast<int>(i)];
            if (data.verticesPosBegin != nullptr)
            {
                const NxVec3 p = ToNx(node.m_x);
                std::memcpy(static_cast<unsigned char*>(data.verticesPosBegin) + i * data.verticesPosByteStride, &p,
                            sizeof p);
            }
            if (data.verticesNormalBegin != nullptr)
            {
                const NxVec3 n = ToNx(node.m_n);
                std::memcpy(static_cast<unsigned char*>(data.verticesNormalBegin) + i * data.verticesNormalByteStride,
                            &n, sizeof n);
            }
            if (data.parentIndicesBegin != nullptr && i < data.maxParentIndices)
            {
                const NxU16 parent = static_cast<NxU16>(i);
                std::memcpy(static_cast<unsigned char*>(data.parentIndicesBegin) + i * data.parentIndicesByteStride,
                            &parent, sizeof parent);
            }
        }
        if (data.numVerticesPtr != nullptr)
            *data.numVerticesPtr = written;
        if (data.numParentIndicesPtr != nullptr)
            *data.numParentIndicesPtr = data.parentIndicesBegin != nullptr ? std::min(written, data.maxParentIndices) : 0;
        const std::vector<NxU16>& indices = m_Mesh->indices;
        const NxU32 indexCount = std::min(static_cast<NxU32>(indices.size()), data.maxIndices);
        if (data.indicesBegin != nullptr)
            for (NxU32 i = 0; i < indexCount; ++i)
                std::memcpy(static_cast<unsigned char*>(data.indicesBegin) + i * data.indicesByteStride, &indices[i],
                            sizeof(NxU16));
        if (data.numIndicesPtr != nullptr)
            *data.numIndicesPtr = data.indicesBegin != nullptr ? indexCount : 0;
    }

    bool PushesBodies() const
    {
        return (m_Desc.flags & NX_CLF_COLLISION_TWOWAY) != 0 || m_Body->m_anchors.size() > 0;
    }

private:
    void Set(bool valid, const char* call, NxReal& field, NxReal value)
    {
        WriteLock lock(m_Scene.Lock());
        if (!valid)
        {
            KIT_REPORT(NXE_INVALID_PARAMETER, (std::string("NxCloth::") + call + ": the value is out of range").c_str());
            return;
        }
        field = value;
        Apply();
    }
    /// The description's coefficients and flags into the soft body.
    void Apply()
    {
        btSoftBody::Material& stretch = *m_Body->m_materials[0];
        stretch.m_kLST = m_Desc.stretchingStiffness;
        m_Bending->m_kLST = (m_Desc.flags & NX_CLF_BENDING) != 0 ? std::max(m_Desc.bendingStiffness, 1e-4f) : 1e-4f;
        for (int i = 0; i < m_Body->m_links.size(); ++i)
            m_Body->m_links[i].m_material = m_Body->m_links[i].m_bbending ? m_Bending : &stretch;
        m_Body->updateConstants();
        m_Body->m_cfg.kDP = (m_Desc.flags & NX_CLF_DAMPING) != 0 ? m_Desc.dampingCoefficient : 0.0f;
        m_Body->m_cfg.kDF = m_Desc.friction;
        // Bullet's pressure is that of a gas, kPR / V: the gas inside holds the
        // asked multiple of the reference pressure at the volume the cloth was made with.
        m_Body->m_cfg.kPR =
            (m_Desc.flags & NX_CLF_PRESSURE) != 0 ? m_Desc.pressure * kReferencePressure * m_RestVolume : 0.0f;
        m_Body->getCollisionShape()->setMargin(m_Desc.thickness);
        const bool collide = (m_Desc.flags & NX_CLF_DISABLE_COLLISION) == 0;
        m_Body->m_cfg.collisions = collide ? static_cast<int>(btSoftBody::fCollision::SDF_RS) : 0;
        if ((m_Desc.flags & NX_CLF_STATIC) != 0)
            m_Body->forceActivationState(DISABLE_SIMULATION);
        else if (!m_Sleeping)
            m_Body->forceActivationState(DISABLE_DEACTIVATION);
    }
    /// One-way attached vertices at their bodies' points, moving with them.
    void FollowPins()
    {
        for (const Pin& pin : m_Pins)
        {
            btSoftBody::Node& node = m_Body->m_nodes[pin.node];
            node.m_x = node.m_q = pin.body->getWorldTransform() * pin.local;
            node.m_v = pin.body->getVelocityInLocalPoint(node.m_x - pin.body->getCenterOfMassPosition());
        }
    }
    bool Pinned(int node) const
    {
        return std::any_of(m_Pins.begin(), m_Pins.end(), [&](const Pin& pin) { return pin.node == node; });
    }
    void Sleep()
    {
        m_Sleeping = true;
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
            m_Body->m_nodes[i].m_v.setZero();
        m_Body->forceActivationState(DISABLE_SIMULATION);
    }

    KitScene& m_Scene;
    NxClothDesc m_Desc;
    KitClothMesh* m_Mesh = nullptr;
    btSoftBody* m_Body = nullptr;
    btSoftBody::Material* m_Bending = nullptr;
    std::vector<btScalar> m_Masses;
    struct Pin
    {
        int node;
        const btRigidBody* body;
        btVector3 local;
    };
    std::vector<Pin> m_Pins;
    std::set<NxU32> m_Held;
    btScalar m_RestVolume = 0.0f;
    bool m_InWorld = false;
    bool m_Sleeping = false;
};
} // namespace

NxCloth* KitMakeCloth(KitScene& scene, const NxClothDesc& desc)
{
    if (!desc.isValid())
        return nullptr;
    return new KitCloth(scene, desc);
}

void KitDeleteCloth(NxCloth* cloth)
{
    delete static_cast<KitCloth*>(cloth);
}

void KitPrepareCloth(NxCloth& cloth, NxReal dt, const btVector3& gravity)
{
    static_cast<KitCloth&>(cloth).PrepareStep(dt, gravity);
}

void KitFinishCloth(NxCloth& cloth)
{
    static_cast<KitCloth&>(cloth).WriteBack();
}

void KitClothForgetActor(NxCloth& cloth, const KitActor& actor)
{
    static_cast<KitCloth&>(cloth).ForgetBody(&actor.Body());
}

bool KitClothPushesBodies(const NxCloth& cloth)
{
    return static_cast<const KitCloth&>(cloth).PushesBodies();
}
