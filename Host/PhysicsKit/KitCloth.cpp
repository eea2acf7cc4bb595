// Cloths over Bullet's soft bodies: the description, the cooked cloth mesh,
// and the live cloth. Stretching is the links' linear stiffness, bending
// the bending links' (two links apart), damping, friction and pressure the
// soft body's coefficients, thickness its margin; each vertex weighs the
// density times a third of its triangles' area. Two-way attachments are
// Bullet's anchors; one-way ones ride on their bodies. The layer adds the per-cloth
// gravity switch, the external acceleration, the static and sleeping
// states, directed forces, tearing, the rest lengths Bullet's constant
// update would forget, and the write-back into the caller's buffers.

#include "KitInternal.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

// The defaults do not pass isValid until a clothMesh is set. Apart from gravity every flag is off,
// so the bending, damping, pressure and tear values below are stored but have no effect until
// their flag is raised; friction and stretching need no flag.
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

// KitMakeCloth refuses a description that fails here, so the constructor can rely on a mesh,
// finite numbers and a positive thickness and density.
bool NxClothDesc::isValid() const
{
    if (clothMesh == nullptr || !globalPose.isFinite() || !externalAcceleration.isFinite())
        return false;
    if (!Positive(thickness) || !NotNegative(selfCollisionThickness) || !Positive(density))
        return false;
    // Stretching may not be zero because Bullet divides by the link stiffness when it derives its
    // link constants. Bending may be zero here, since Apply puts a small floor under it.
    if (!Unit(bendingStiffness) || !Unit(stretchingStiffness) || stretchingStiffness <= 0.0f)
        return false;
    if (!Unit(dampingCoefficient) || !Unit(friction) || !Unit(attachmentResponseCoefficient))
        return false;
    if (!NotNegative(pressure) || !NotNegative(collisionResponseCoefficient) || !NotNegative(attachmentTearFactor))
        return false;
    // The tear factor is a ratio of current to rest length. At 1 or less a tearable cloth would
    // split links that are not stretched at all, so that range is refused once the tear flag is
    // set.
    if (!NotNegative(tearFactor) || ((flags & NX_CLF_TEARABLE) != 0 && tearFactor <= 1.0f))
        return false;
    // The wake-up counter may be zero or negative, which makes the cloth start asleep. The
    // iteration count has no upper bound here; the constructor caps it at 64.
    return solverIterations >= 1 && NxIsFinite(wakeUpCounter);
}

// Each cloth holds its own reference, so a mesh its creator has released lives on until the last
// cloth made from it is deleted.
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

// One live cloth. PrepareStep runs before the world's step and WriteBack after it; neither takes
// the scene's lock, while the public setters do. Vertices are appended and never removed, so an
// index stays good for the cloth's life, and m_Masses and m_Parents must grow together with the
// soft body's nodes.
class KitCloth : public NxCloth
{
public:
    // The order of construction matters: links need the nodes, bending links need the edge links,
    // the recorded rest lengths need both, and Apply needs the rest volume and the bending
    // material.
    KitCloth(KitScene& scene, const NxClothDesc& desc) : m_Scene(scene), m_Desc(desc)
    {
        m_Mesh = static_cast<KitClothMesh*>(desc.clothMesh);
        // The reference is given back in the destructor, after the soft body is gone.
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
            // Half the cross product is the area. A right triangle with legs of 1 at density 1 has
            // area 0.5 and gives each corner about 0.167; a corner shared by two such triangles
            // gets about 0.333.
            const btScalar third = 0.5f * (b - a).cross(c - a).length() * desc.density / 3.0f;
            for (int k = 0; k < 3; ++k)
                masses[indices[t + k]] += third;
        }
        // A vertex in no triangle, or only in triangles without area, would end up with mass 0,
        // which Bullet takes as fixed in place. The floor keeps it movable.
        for (btScalar& mass : masses)
            mass = std::max(mass, 1e-6f);
        // Holding or pinning a vertex sets its mass to zero in the soft body, so the real masses
        // are kept here to be put back on release.
        m_Masses = masses;
        m_Body = new btSoftBody(&scene.World().getWorldInfo(), static_cast<int>(count), positions.data(),
                                masses.data());
        // Neighbouring triangles share edges, and a doubled link would be solved twice. Triangles
        // (0,1,2) and (2,1,3) name six edges but make five links, because 1-2 and 2-1 sort to the
        // same pair.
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
        // Bending links get a material of their own, so that Apply can set their stiffness apart
        // from stretching and Tear can tell them from the edge links.
        m_Bending = m_Body->appendMaterial();
        // Bullet finds the vertices two links apart by walking the links that exist, so every edge
        // link has to be appended before this call.
        m_Body->generateBendingConstraints(2, m_Bending);
        // RootPair reads this list, so it must be filled before the rest lengths are recorded
        // below.
        for (size_t i = 0; i < count; ++i)
            m_Parents.push_back(static_cast<NxU16>(i));
        // The lengths are taken from the posed, unstretched cloth, bending links included.
        // UpdateConstantsKeepingRest puts them back each time Bullet overwrites them.
        for (int l = 0; l < m_Body->m_links.size(); ++l)
            m_RestLengths[RootPair(m_Body->m_links[l])] = m_Body->m_links[l].m_rl;
        m_Body->m_cfg.piterations = static_cast<int>(std::min<NxU32>(desc.solverIterations, 64));
        m_Body->m_cfg.kAHR = 1.0f;
        m_Body->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
        // The sign of the volume depends on the triangles' winding, hence the absolute value. A
        // closed cloth of 2 cubic metres at pressure 1 gets a coefficient of 2000: 1000 pascals at
        // rest, 2000 when squeezed to half. A flat sheet has volume 0 and so takes no pressure.
        m_RestVolume = std::fabs(m_Body->getVolume());
        m_Body->setUserPointer(this);
        // Bullet must not put the cloth to sleep by itself; it rests only through Sleep or the
        // static flag.
        m_Body->setActivationState(DISABLE_DEACTIVATION);
        Apply();
        // A cloth is stepped with the world; its own collision group filters later.
        scene.World().addSoftBody(m_Body);
        m_InWorld = true;
        // This comes after Apply, which would otherwise set an awake activation state.
        if (desc.wakeUpCounter <= 0.0f)
            Sleep();
        // Fills the caller's buffers and counts at once, so they are usable before the first step.
        WriteBack();
    }
    // The world keeps a plain pointer to the soft body, so the body leaves the world before it is
    // deleted.
    ~KitCloth() override
    {
        if (m_InWorld)
            m_Scene.World().removeSoftBody(m_Body);
        delete m_Body;
        m_Mesh->Release();
    }

    NxScene& getScene() const override { return m_Scene; }
    NxClothMesh* getClothMesh() const override { return m_Mesh; }
    // A tear raises this number, so it can be larger than the mesh's vertex count.
    NxU32 getNumberOfParticles() const override { return static_cast<NxU32>(m_Body->m_nodes.size()); }
    // The array must hold getNumberOfParticles() entries, counted anew after a tear.
    void getPositions(NxVec3* positions) const override
    {
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
            positions[i] = ToNx(m_Body->m_nodes[i].m_x);
    }
    // Apply carries the damping, bending, pressure, collision and static flags into the soft body
    // at once. The gravity and tear flags are read from the description at each step instead.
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
    // Nothing has to be passed to the soft body here: PrepareStep reads the stored value before
    // each step.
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

    // Attaches the vertices whose sphere, of the cloth's thickness, overlaps the shape at this
    // moment. Vertices that touch it later are not picked up.
    void attachToShape(const NxShape* shape, NxU32 attachmentFlags) override
    {
        WriteLock lock(m_Scene.Lock());
        if (shape == nullptr)
            return;
        KitShapeCore& core = CoreOf(*shape);
        btRigidBody& body = core.actor.Body();
        // A body that is not dynamic cannot be pulled, so a two-way request on one falls through
        // to the one-way pin.
        const bool twoWay = (attachmentFlags & NX_CLOTH_ATTACHMENT_TWOWAY) != 0 && core.actor.isDynamic();
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        {
            const NxSphere sphere{ToNx(m_Body->m_nodes[i].m_x), m_Desc.thickness};
            if (!core.OverlapsSphere(sphere))
                continue;
            // The third argument of the anchor stops the cloth from colliding with the body it
            // hangs on, and the last is its full influence.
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
            // Zero mass gives an inverse mass of zero, so links and gravity no longer move the
            // vertex. It also marks Bullet's constants as stale, which PrepareStep deals with.
            m_Body->setMass(i, 0.0f);
        }
        // Gives the new pins their body's velocity now rather than at the next step.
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
        // Walks backwards so that erasing a pin does not make the loop skip the one after it.
        for (size_t i = m_Pins.size(); i-- > 0;)
            if (m_Pins[i].body == body)
            {
                const int node = m_Pins[i].node;
                m_Pins.erase(m_Pins.begin() + static_cast<long>(i));
                // The mass comes back only when nothing else fixes the vertex: not a held global
                // position, nor a pin to another body that is still in the list.
                if (m_Held.count(static_cast<NxU32>(node)) == 0 && !Pinned(node))
                    m_Body->setMass(node, m_Masses[static_cast<size_t>(node)]);
            }
        // The anchor's order does not matter, so a removed one is swapped with the last and
        // popped. Going from the end, the one swapped in has already been looked at.
        btAlignedObjectArray<btSoftBody::Anchor>& anchors = m_Body->m_anchors;
        for (int i = anchors.size() - 1; i >= 0; --i)
            if (anchors[i].m_body == body)
            {
                anchors.swap(i, anchors.size() - 1);
                anchors.pop_back();
            }
    }
    // A second call for the same vertex just moves it: the held set takes it once, so a single
    // freeVertex lets it go.
    void attachVertexToGlobalPosition(NxU32 vertex, const NxVec3& position) override
    {
        WriteLock lock(m_Scene.Lock());
        if (vertex >= getNumberOfParticles() || !position.isFinite())
        {
            KIT_REPORT(NXE_INVALID_PARAMETER, "NxCloth::attachVertexToGlobalPosition: no such vertex or a NaN point");
            return;
        }
        btSoftBody::Node& node = m_Body->m_nodes[static_cast<int>(vertex)];
        // m_q is the position Bullet derives velocity from during its solve. Moving it together
        // with m_x keeps the jump from being read as motion.
        node.m_x = node.m_q = ToBt(position);
        node.m_v.setZero();
        m_Body->setMass(static_cast<int>(vertex), 0.0f);
        m_Held.insert(vertex);
    }
    void freeVertex(NxU32 vertex) override
    {
        WriteLock lock(m_Scene.Lock());
        // A vertex that is not held, or does not exist, erases nothing, so m_Masses is indexed
        // only with vertices that attachVertexToGlobalPosition accepted. A vertex still pinned to
        // a body stays weightless.
        if (m_Held.erase(vertex) != 0 && !Pinned(static_cast<int>(vertex)))
            m_Body->setMass(static_cast<int>(vertex), m_Masses[vertex]);
    }
    // Pushes the vertices within the radius, fading linearly from full strength at the centre to
    // nothing at the edge. Input that is not finite, or a radius that is not positive, is ignored
    // without a report.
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
            // Fixed vertices are skipped because they must not gain velocity, and because the
            // acceleration mode divides by the inverse mass.
            if (distance > radius || node.m_im <= 0.0f)
                continue;
            // With radius 2 and distance 0.5 the share is 0.75.
            const btScalar share = 1.0f - distance / radius;
            // Velocity modes act at once, force modes add to m_f, which Bullet integrates in its
            // next step. For a push of 8, a share of 0.75 and a mass of 2 (inverse 0.5): an
            // impulse adds 3 to the velocity, a velocity change 6, an acceleration adds a force of
            // 12 that the mass turns back into 6, and a plain force adds 6.
            switch (mode)
            {
                case NX_IMPULSE: node.m_v += push * (share * node.m_im); break;
                case NX_VELOCITY_CHANGE: node.m_v += push * share; break;
                case NX_ACCELERATION: node.m_f += push * (share / node.m_im); break;
                default: node.m_f += push * share; break;
            }
        }
    }
    // Needs one position per current particle, split ones included. It is all or nothing: if the
    // buffer is refused or one vector is not finite, no vertex moves.
    void setPositions(const void* positions, NxU32 byteStride) override
    {
        WriteLock lock(m_Scene.Lock());
        const std::vector<btVector3> read = ReadVectors(positions, byteStride);
        if (read.empty())
            return;
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        {
            btSoftBody::Node& node = m_Body->m_nodes[i];
            // Both positions are set so that the move leaves no velocity behind; the next line
            // clears what the vertex had.
            node.m_x = node.m_q = read[static_cast<size_t>(i)];
            node.m_v = btVector3(0, 0, 0);
        }
        m_Body->updateBounds();
    }
    // Copies the buffer, so the caller may reuse it after the call. A null or refused buffer
    // empties the list, and Constrain then does nothing.
    void setConstrainPositions(const void* positions, NxU32 byteStride) override
    {
        WriteLock lock(m_Scene.Lock());
        m_ConstrainPositions = ReadVectors(positions, byteStride);
    }
    // Normals are optional. Without them Constrain still applies the distance limit, but neither
    // its bias nor the collision sphere.
    void setConstrainNormals(const void* normals, NxU32 byteStride) override
    {
        WriteLock lock(m_Scene.Lock());
        m_ConstrainNormals = ReadVectors(normals, byteStride);
    }
    // The old coefficients are dropped first, so a null pointer or too small a stride switches the
    // constraints off.
    void setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, NxU32 byteStride) override
    {
        WriteLock lock(m_Scene.Lock());
        m_Coefficients.clear();
        if (coefficients == nullptr || byteStride < sizeof(NxClothConstrainCoefficients))
            return;
        const size_t count = static_cast<size_t>(m_Body->m_nodes.size());
        m_Coefficients.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            // Copied by bytes because the caller's stride need not keep the entries aligned.
            std::memcpy(&m_Coefficients[i], reinterpret_cast<const unsigned char*>(coefficients) + i * byteStride,
                        sizeof(NxClothConstrainCoefficients));
            NxClothConstrainCoefficients& c = m_Coefficients[i];
            // A value the constraint cannot use leaves the vertex free.
            if (!std::isfinite(c.maxDistance) || !std::isfinite(c.maxDistanceBias) ||
                !std::isfinite(c.collisionSphereRadius) || !std::isfinite(c.collisionSphereDistance))
                c = {-1.0f, 0.0f, 0.0f, 0.0f};
        }
    }
    // The counter is not used, as the cloth never falls asleep by itself. A static cloth loses its
    // sleeping mark but stays disabled until the static flag is cleared, when Apply activates it.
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
        // This must come before the world's step. With the flag still raised, Bullet would run its
        // own update there and take the current, stretched lengths as the rest lengths.
        if (m_Body->m_bUpdateRtCst)
            UpdateConstantsKeepingRest();
        if (!m_Body->isActive() || dt <= 0.0f)
            return;
        // Bodies may have been moved since the last step, so the pins are brought up to date
        // before the solver uses them.
        FollowPins();
        // The world's gravity reaches each cloth, so switching it off means cancelling it
        // beforehand. With gravity -9.81 and a step of 0.02, Bullet adds -0.1962 to the velocity
        // and this adds +0.1962.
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
        // The pins go to where the bodies ended the step, then the constraints apply, so a
        // constraint has the last word over a pin. A sleeping or static cloth is left where it is.
        if (m_Body->isActive())
        {
            FollowPins();
            Constrain();
        }
        // Tearing comes before the buffers are written, so the new vertices and changed triangles
        // reach the caller in the same step.
        if ((m_Desc.flags & NX_CLF_TEARABLE) != 0)
            Tear();
        const NxMeshData& data = m_Desc.meshData;
        const NxU32 count = static_cast<NxU32>(m_Body->m_nodes.size());
        // Split vertices sit at the end of the list, so when the caller's buffer is too small it
        // is the newest ones that are left out.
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
            // Lets the caller give a split vertex the texture coordinates or skin weights of the
            // one it came from. An unsplit vertex reports its own index.
            if (data.parentIndicesBegin != nullptr && i < data.maxParentIndices)
            {
                const NxU16 parent = m_Parents[i];
                std::memcpy(static_cast<unsigned char*>(data.parentIndicesBegin) + i * data.parentIndicesByteStride,
                            &parent, sizeof parent);
            }
        }
        if (data.numVerticesPtr != nullptr)
            *data.numVerticesPtr = written;
        if (data.numParentIndicesPtr != nullptr)
            *data.numParentIndicesPtr = data.parentIndicesBegin != nullptr ? std::min(written, data.maxParentIndices) : 0;
        // The triangles are read from the soft body and not from the mesh, since a tear points
        // some corners at new vertices.
        std::vector<NxU16> indices;
        indices.reserve(static_cast<size_t>(m_Body->m_faces.size()) * 3);
        for (int f = 0; f < m_Body->m_faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
                indices.push_back(static_cast<NxU16>(NodeIndex(m_Body->m_faces[f].m_n[k])));
        const NxU32 indexCount = std::min(static_cast<NxU32>(indices.size()), data.maxIndices);
        if (data.indicesBegin != nullptr)
            for (NxU32 i = 0; i < indexCount; ++i)
                std::memcpy(static_cast<unsigned char*>(data.indicesBegin) + i * data.indicesByteStride, &indices[i],
                            sizeof(NxU16));
        // Without an index buffer the count is reported as zero, as nothing was written.
        if (data.numIndicesPtr != nullptr)
            *data.numIndicesPtr = data.indicesBegin != nullptr ? indexCount : 0;
    }

    // One-way pins do not count, because their bodies feel nothing; an anchor does, even without
    // the two-way collision flag.
    bool PushesBodies() const
    {
        return (m_Desc.flags & NX_CLF_COLLISION_TWOWAY) != 0 || m_Body->m_anchors.size() > 0;
    }

private:
    /// count vectors at the stride, none (an empty list) for a null buffer.
    std::vector<btVector3> ReadVectors(const void* buffer, NxU32 byteStride) const
    {
        std::vector<btVector3> read;
        if (buffer == nullptr || byteStride < sizeof(NxVec3))
            return read;
        const size_t count = static_cast<size_t>(m_Body->m_nodes.size());
        read.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            NxVec3 v;
            std::memcpy(&v, static_cast<const unsigned char*>(buffer) + i * byteStride, sizeof v);
            // One bad vector rejects the whole list, so callers get either a vector per vertex or
            // none.
            if (!v.isFinite())
                return {};
            read[i] = ToBt(v);
        }
        return read;
    }
    /// The skinned constraints: each particle back within its distance of
    /// its (biased) constraint position and out of its collision sphere; a
    /// particle moved keeps only the velocity along its new place.
    void Constrain()
    {
        const size_t count = static_cast<size_t>(m_Body->m_nodes.size());
        // The lists must match the current vertex count. After a tear adds vertices the
        // constraints therefore rest until the caller passes lists of the new length.
        if (m_Coefficients.size() != count || m_ConstrainPositions.size() != count)
            return;
        const bool normals = m_ConstrainNormals.size() == count;
        for (size_t i = 0; i < count; ++i)
        {
            const NxClothConstrainCoefficients& c = m_Coefficients[i];
            // A negative distance marks a free vertex; setConstrainCoefficients writes one for
            // entries that are not finite.
            if (c.maxDistance < 0.0f)
                continue;
            btSoftBody::Node& node = m_Body->m_nodes[static_cast<int>(i)];
            const btVector3 normal = normals ? m_ConstrainNormals[i] : btVector3(0, 0, 0);
            // The bias moves the centre along the normal as a fraction of the distance: 0.5 with a
            // distance of 0.2 shifts it by 0.1.
            const btVector3 centre = m_ConstrainPositions[i] + normal * (c.maxDistanceBias * c.maxDistance);
            const btVector3 before = node.m_x;
            btVector3 offset = node.m_x - centre;
            const btScalar length = offset.length();
            // A vertex 0.5 from the centre with a limit of 0.2 has its offset scaled by 0.4 and
            // lands on the limit. A limit of 0 holds it at the centre.
            if (length > c.maxDistance)
                node.m_x = length > 0.0f ? centre + offset * (c.maxDistance / length) : centre;
            if (normals && c.collisionSphereRadius > 0.0f)
            {
                // The sphere lies behind the surface. With radius 1 and distance 0.1 its centre is
                // 1.1 behind the constraint position, and its nearest point 0.1 behind. This runs
                // after the distance limit, so where the two disagree the sphere wins.
                const btVector3 sphere =
                    m_ConstrainPositions[i] - normal * (c.collisionSphereDistance + c.collisionSphereRadius);
                const btVector3 out = node.m_x - sphere;
                const btScalar reach = out.length();
                if (reach < c.collisionSphereRadius && reach > 0.0f)
                    node.m_x = sphere + out * (c.collisionSphereRadius / reach);
            }
            // A corrected vertex loses its whole velocity, so that it does not carry on against
            // the limit in the next step.
            if (node.m_x != before)
                node.m_v = btVector3(0, 0, 0);
        }
    }

    // Shared by the number setters, which test the range themselves. A refused value leaves the
    // field as it was; an accepted one is stored in m_Desc and passed on by Apply.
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
        // Material 0 is the soft body's default one, used by links that are appended without a
        // material.
        btSoftBody::Material& stretch = *m_Body->m_materials[0];
        stretch.m_kLST = m_Desc.stretchingStiffness;
        // The stiffness is never quite zero, even with bending switched off, because the link
        // constants are computed by dividing by it.
        m_Bending->m_kLST = (m_Desc.flags & NX_CLF_BENDING) != 0 ? std::max(m_Desc.bendingStiffness, 1e-4f) : 1e-4f;
        for (int i = 0; i < m_Body->m_links.size(); ++i)
            m_Body->m_links[i].m_material = m_Body->m_links[i].m_bbending ? m_Bending : &stretch;
        // The link constants depend on the stiffnesses and materials set above, so this has to
        // follow them.
        UpdateConstantsKeepingRest();
        m_Body->m_cfg.kDP = (m_Desc.flags & NX_CLF_DAMPING) != 0 ? m_Desc.dampingCoefficient : 0.0f;
        m_Body->m_cfg.kDF = m_Desc.friction;
        // Bullet's pressure is that of a gas, kPR / V: the gas inside holds the
        // asked multiple of the reference pressure at the volume the cloth was made with.
        m_Body->m_cfg.kPR =
            (m_Desc.flags & NX_CLF_PRESSURE) != 0 ? m_Desc.pressure * kReferencePressure * m_RestVolume : 0.0f;
        m_Body->getCollisionShape()->setMargin(m_Desc.thickness);
        const bool collide = (m_Desc.flags & NX_CLF_DISABLE_COLLISION) == 0;
        m_Body->m_cfg.collisions = collide ? static_cast<int>(btSoftBody::fCollision::SDF_RS) : 0;
        // Static wins over awake, and a sleeping cloth is left asleep. The state is forced because
        // Bullet's ordinary setter will not leave either of these two states.
        if ((m_Desc.flags & NX_CLF_STATIC) != 0)
            m_Body->forceActivationState(DISABLE_SIMULATION);
        else if (!m_Sleeping)
            m_Body->forceActivationState(DISABLE_DEACTIVATION);
    }
    /// One-way attached vertices at their bodies' points, moving with them.
    void FollowPins()
    {
        // A point stored at (1,0,0) on an unrotated body at (0,3,0) puts its vertex at (1,3,0). If
        // a vertex has several pins, the last in the list decides.
        for (const Pin& pin : m_Pins)
        {
            btSoftBody::Node& node = m_Body->m_nodes[pin.node];
            node.m_x = node.m_q = pin.body->getWorldTransform() * pin.local;
            // The velocity includes the body's spin, measured from its centre of mass. A spin of 2
            // about z and an offset of 1 along x give 2 along y.
            node.m_v = pin.body->getVelocityInLocalPoint(node.m_x - pin.body->getCenterOfMassPosition());
        }
    }
    // The node must be an element of m_nodes, because the index is the distance from the first
    // one.
    int NodeIndex(const btSoftBody::Node* node) const { return static_cast<int>(node - &m_Body->m_nodes[0]); }
    /// A link's ends as the vertices they were split from, lower first.
    std::pair<int, int> RootPair(const btSoftBody::Link& link) const
    {
        // In a cloth of vertices 0 to 8, a tear of vertex 4 adds vertex 9 with parent 4. The link
        // 9-2 then maps to (2,4) and finds the rest length of the original link.
        int a = m_Parents[static_cast<size_t>(NodeIndex(link.m_n[0]))];
        int b = m_Parents[static_cast<size_t>(NodeIndex(link.m_n[1]))];
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }

    /// Splits vertices where a stretching link passed the tear factor: the
    /// most stretched first, ties to the lower vertex index. The link's lower
    /// vertex v is split by the line through it along the link: the faces
    /// around v on one side take a new vertex in its place, which records v's
    /// parent. The links are then rebuilt from the faces, each with the rest
    /// length of the link between the vertices both ends were split from. A
    /// cut that leaves one side empty (at the cloth's border) splits nothing.
    void Tear()
    {
        // Ends are kept as vertex indices, which stay good while Split appends nodes.
        struct Stretched
        {
            btScalar ratio;
            int low;
            int high;
        };
        std::vector<Stretched> stretched;
        for (int l = 0; l < m_Body->m_links.size(); ++l)
        {
            const btSoftBody::Link& link = m_Body->m_links[l];
            // Bending links do not tear, and a link without rest length has no ratio.
            if (link.m_material == m_Bending || link.m_rl <= 0.0f)
                continue;
            // A link of rest length 0.1 stretched to 0.16 has a ratio of 1.6 and passes a tear
            // factor of 1.5.
            const btScalar ratio = (link.m_n[0]->m_x - link.m_n[1]->m_x).length() / link.m_rl;
            if (ratio > m_Desc.tearFactor)
            {
                const int a = NodeIndex(link.m_n[0]), b = NodeIndex(link.m_n[1]);
                stretched.push_back({ratio, std::min(a, b), std::max(a, b)});
            }
        }
        if (stretched.empty())
            return;
        // The full ordering, down to the higher vertex, makes the outcome independent of the order
        // of the links in the soft body.
        std::sort(stretched.begin(), stretched.end(), [](const Stretched& x, const Stretched& y) {
            return x.ratio != y.ratio ? x.ratio > y.ratio : (x.low != y.low ? x.low < y.low : x.high < y.high);
        });
        bool split = false;
        // Split stands first in the expression so that it runs for each link, even after an
        // earlier one has succeeded.
        for (const Stretched& link : stretched)
            split = Split(link.low, link.high) || split;
        // Rebuilding once at the end is enough: Split works from the faces and nodes and does not
        // look at the links.
        if (split)
            RebuildLinks();
    }
    bool Split(int v, int w)
    {
        // The new vertex is addressed by 16 bits, as the caller's buffers are.
        if (m_Body->m_nodes.size() >= 0xFFFF)
            return false;
        const btVector3 at = m_Body->m_nodes[v].m_x;
        const btVector3 along = m_Body->m_nodes[w].m_x - at;
        // This direction lies in the surface, across the link. With normal (0,0,1) and a link
        // along (1,0,0) it is (0,1,0), so faces centred on the +y side of v take the new vertex.
        // If the normal is zero or parallel to the link there is no side to choose, and nothing is
        // split.
        const btVector3 side = m_Body->m_nodes[v].m_n.cross(along);
        if (side.length2() <= 0.0f)
            return false;
        std::vector<int> positive;
        int around = 0;
        for (int f = 0; f < m_Body->m_faces.size(); ++f)
        {
            const btSoftBody::Face& face = m_Body->m_faces[f];
            int corner = -1;
            for (int k = 0; k < 3; ++k)
                if (NodeIndex(face.m_n[k]) == v)
                    corner = k;
            if (corner < 0)
                continue;
            ++around;
            const btVector3 centre = (face.m_n[0]->m_x + face.m_n[1]->m_x + face.m_n[2]->m_x) / 3.0f;
            // Face and corner are packed into one number: corner 2 of face 7 is 23, and 23 / 3 and
            // 23 % 3 give them back below.
            if ((centre - at).dot(side) > 0.0f)
                positive.push_back(f * 3 + corner);
        }
        if (positive.empty() || static_cast<int>(positive.size()) == around)
            return false;
        // A copy and not a reference, because appending a node may move the node array.
        const btSoftBody::Node copy = m_Body->m_nodes[v];
        // The zero mass is temporary; the real share is set at the end.
        m_Body->appendNode(copy.m_x, 0.0f);
        const int added = m_Body->m_nodes.size() - 1;
        btSoftBody::Node& node = m_Body->m_nodes[added];
        node.m_q = copy.m_q;
        node.m_v = copy.m_v;
        node.m_n = copy.m_n;
        // The masses are shared by the faces each vertex keeps.
        const btScalar share = static_cast<btScalar>(positive.size()) / static_cast<btScalar>(around);
        const btScalar mass = m_Masses[static_cast<size_t>(v)];
        m_Masses.push_back(mass * share);
        m_Masses[static_cast<size_t>(v)] = mass * (1.0f - share);
        // The parent's own entry is copied, so a vertex split again and again still leads straight
        // back to a vertex of the mesh.
        m_Parents.push_back(m_Parents[static_cast<size_t>(v)]);
        for (int entry : positive)
            m_Body->m_faces[entry / 3].m_n[entry % 3] = &m_Body->m_nodes[added];
        // If v is held or pinned it stays fixed, and its reduced mass waits in m_Masses for its
        // release. The new vertex gets its mass in any case and hangs free.
        for (int i : {v, added})
            if (m_Body->m_nodes[i].m_im > 0.0f || i == added)
                m_Body->setMass(i, m_Masses[static_cast<size_t>(i)]);
        return true;
    }
    // Links are made from the faces as in the constructor, so the two sides of a cut are no longer
    // joined across it.
    void RebuildLinks()
    {
        m_Body->m_links.resize(0);
        std::set<std::pair<int, int>> edges;
        for (int f = 0; f < m_Body->m_faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
            {
                int i = NodeIndex(m_Body->m_faces[f].m_n[k]), j = NodeIndex(m_Body->m_faces[f].m_n[(k + 1) % 3]);
                if (i > j)
                    std::swap(i, j);
                if (edges.insert({i, j}).second)
                    m_Body->appendLink(i, j);
            }
        // The old bending links went with the rest, and new ones follow the torn connections.
        m_Body->generateBendingConstraints(2, m_Bending);
        // New links start with their current, stretched length. Apply gives them their materials
        // and, through the root pairs, their original rest lengths.
        Apply();
    }
    /// Bullet's constant update (after a mass or material change) also sets
    /// every rest length to the link's current length, so a held or pinned
    /// vertex would make a stretched cloth keep its stretch: the rest
    /// lengths of the links between the vertices they were made between are
    /// put back. A link a tear made anew keeps its length.
    void UpdateConstantsKeepingRest()
    {
        m_Body->updateConstants();
        for (int l = 0; l < m_Body->m_links.size(); ++l)
        {
            btSoftBody::Link& link = m_Body->m_links[l];
            const auto rest = m_RestLengths.find(RootPair(link));
            if (rest != m_RestLengths.end())
                link.m_rl = rest->second;
        }
        // The link constants include the squared rest length, so they have to be computed again
        // after the lengths are put back.
        m_Body->updateLinkConstants();
        // With the flag down, Bullet does not repeat the update in the step and undo the restored
        // lengths.
        m_Body->m_bUpdateRtCst = false;
    }

    bool Pinned(int node) const
    {
        return std::any_of(m_Pins.begin(), m_Pins.end(), [&](const Pin& pin) { return pin.node == node; });
    }
    // Clearing the velocities keeps old motion from resuming on waking. The sleeping mark is kept
    // apart from Bullet's state, because a static cloth is disabled in the same way.
    void Sleep()
    {
        m_Sleeping = true;
        for (int i = 0; i < m_Body->m_nodes.size(); ++i)
            m_Body->m_nodes[i].m_v.setZero();
        m_Body->forceActivationState(DISABLE_SIMULATION);
    }

    KitScene& m_Scene;
    // The live settings: the setters change this copy, Apply passes it to the soft body, and the
    // getters answer from it.
    NxClothDesc m_Desc;
    KitClothMesh* m_Mesh = nullptr;
    btSoftBody* m_Body = nullptr;
    // Owned by the soft body, in its list of materials, so it is not deleted here.
    btSoftBody::Material* m_Bending = nullptr;
    // Each vertex's mass when free, kept even while the soft body has it at zero.
    std::vector<btScalar> m_Masses;
    /// Each vertex's parent: itself, or the vertex a tear split it from.
    std::vector<NxU16> m_Parents;
    /// The links' rest lengths by the vertices they were made between.
    std::map<std::pair<int, int>, btScalar> m_RestLengths;
    std::vector<btVector3> m_ConstrainPositions;
    std::vector<btVector3> m_ConstrainNormals;
    std::vector<NxClothConstrainCoefficients> m_Coefficients;
    // A one-way attachment: the vertex, the body it rides on, and its place in that body's frame.
    // The body pointer is not owned.
    struct Pin
    {
        int node;
        const btRigidBody* body;
        btVector3 local;
    };
    std::vector<Pin> m_Pins;
    // Vertices fixed at a global position. A vertex may be pinned as well, and regains its mass
    // when both have let go.
    std::set<NxU32> m_Held;
    btScalar m_RestVolume = 0.0f;
    bool m_InWorld = false;
    bool m_Sleeping = false;
};
} // namespace

// Returns null for a description that is not valid. The caller owns the cloth and hands it to
// KitDeleteCloth.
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

// Must be called while the actor's body still exists, as pins and anchors hold plain pointers to
// it and FollowPins reads them before and after each step.
void KitClothForgetActor(NxCloth& cloth, const KitActor& actor)
{
    static_cast<KitCloth&>(cloth).ForgetBody(&actor.Body());
}

bool KitClothPushesBodies(const NxCloth& cloth)
{
    return static_cast<const KitCloth&>(cloth).PushesBodies();
}
