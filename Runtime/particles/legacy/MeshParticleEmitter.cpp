/*
 * Starts particles on the first submesh of a mesh. InitNewParticles gathers matrices, vertices and
 * normals once per call into a Frame, decides whether the mesh can be used, then picks a vertex or
 * a triangle for each particle. InitFromTriangle reduces a triangle to one point and normal, and
 * InitFromPoint turns these into position and velocity. All three draw from the same mesh
 * generator, so the order of calls fixes the result.
 */
#include "Runtime/particles/legacy/MeshParticleEmitter.h"

#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/renderers/mesh/SubMesh.h"

#include <cmath>

IMPLEMENT_CLASS(MeshParticleEmitter)
IMPLEMENT_OBJECT_SERIALIZE(MeshParticleEmitter)

namespace
{
float MeshEmitterFrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

bool IsDegenerate(const UInt16* triangle)
{
    // Two equal corners leave no area; strips commonly repeat indices like this to join separate
    // pieces.
    return triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[0] == triangle[2];
}

/// A strip has a triangle to emit from when it has one that is not degenerate.
bool StripHasTriangle(const UInt16* indices, int count)
{
    // k is the last corner of the triangle made of indices k - 2 to k, so fewer than three indices
    // give false without reading any.
    for (int k = 2; k < count; ++k)
    {
        if (!IsDegenerate(indices + k - 2))
            return true;
    }
    return false;
}
} // namespace

/// What every particle of one emission call shares.
struct MeshParticleEmitter::Frame
{
    Vector3f velocityOffset;
    Matrix3x3f emission;
    /// The transform's scale part; normals through the inverse transpose of emission × scale.
    Matrix3x3f scale;
    // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by 2,
    // the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the stretched surface.
    Matrix3x3f normals;
    float dt;
    // Temporary copies of the vertex data that live as long as one InitNewParticles call.
    dynamic_array<Vector3f> positions{kMemTempAlloc};
    dynamic_array<Vector3f> normalValues{kMemTempAlloc};
    bool hasNormals = false;
};

MeshParticleEmitter::MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : ParticleEmitter(label, mode), m_InterpolateTriangles(false), m_Systematic(false), m_MinNormalVelocity(0.0f),
      m_MaxNormalVelocity(0.0f), m_VertexCounter(0)
{
}

// The base settings are reset first; the vertex counter and the mesh keep their values.
void MeshParticleEmitter::ResetToDefaults()
{
    ParticleEmitter::ResetToDefaults();
    m_InterpolateTriangles = m_Systematic = false;
    m_MinNormalVelocity = m_MaxNormalVelocity = 0.0f;
}

void MeshParticleEmitter::FollowMeshFilter(GameObject& gameObject, PPtr<Mesh> mesh)
{
    if (MeshParticleEmitter* emitter = gameObject.QueryComponent<MeshParticleEmitter>())
    {
        if (emitter->m_Mesh != mesh)
            emitter->SetMesh(mesh);
    }
}

void MeshParticleEmitter::InitNewParticles(LegacyParticleArray& particles, const Vector3f& velocityOffset,
                                           const Matrix3x3f& emission, size_t first)
{
    Frame frame;
    frame.velocityOffset = velocityOffset;
    frame.emission = emission;
    frame.dt = MeshEmitterFrameDeltaTime();
    frame.scale.SetIdentity();
    // An emitter without a game object or transform keeps the identity scale set above.
    if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr)
    {
        Matrix4x4f scale;
        transform->GetWorldScaleMatrix(scale);
        frame.scale.FromMatrix4x4(scale);
    }
    frame.normals = emission * frame.scale;
    frame.normals.InvertTranspose();

    const Mesh* mesh = m_Mesh.Resolve();
    const UInt16* indices = nullptr;
    int indexCount = 0;
    int topology = -1;
    bool usable = mesh != nullptr && mesh->GetSubMeshCount() > 0 && mesh->GetSubMesh(0).indexCount != 0 &&
                  mesh->GetVertexCount() > 0;
    if (usable)
    {
        const UInt32 vertexCount = mesh->GetVertexCount();
        frame.positions.resize_uninitialized(vertexCount);
        // The array is sized but not filled until this call succeeds; a failure makes the mesh
        // unusable, so the raw memory is never read as positions.
        usable = mesh->GetVertices(frame.positions.data());
        frame.normalValues.resize_uninitialized(vertexCount);
        // Without normals the array stays unfilled. Its elements are still passed on by reference,
        // but InitFromPoint reads them only when hasNormals is true.
        frame.hasNormals = mesh->GetNormals(frame.normalValues.data());
        indices = mesh->GetSubMeshIndexPointer(0);
        // A null index pointer counts as no indices. The triangle checks below then reject the
        // mesh, while the vertex modes go on, as they need no indices.
        indexCount = indices != nullptr ? static_cast<int>(mesh->GetSubMesh(0).indexCount) : 0;
        topology = mesh->GetSubMesh(0).topology;
    }
    // Triangles need whole triangles; a strip without a proper triangle would
    // never end its search: both count as no usable mesh.
    if (usable && m_InterpolateTriangles && !m_Systematic)
    {
        if (topology == kPrimitiveTopologyTriangles && indexCount < 3)
            usable = false;
        else if (topology == kPrimitiveTopologyTriangleStrip && !StripHasTriangle(indices, indexCount))
            usable = false;
    }

    // A reference, not a copy: the helpers fetch the same generator and continue its sequence.
    XorshiftRandom& random = GetLegacyRandom(kLegacyRandomMeshEmitter);
    const Vector3f zero(0.0f, 0.0f, 0.0f);
    const int vertexCount = usable ? static_cast<int>(frame.positions.size()) : 0;
    for (size_t i = first; i < particles.size(); ++i)
    {
        LegacyParticle& particle = particles[i];
        if (!usable)
        {
            // Particles start at the emitter.
            InitParticleEnergy(random, particle, frame.dt);
            InitFromPoint(particle, frame, zero, zero, false);
        }
        else if (m_Systematic)
        {
            // The counter survives between calls, and the mesh may have been replaced by a smaller
            // one since, so it is checked before it indexes anything.
            if (m_VertexCounter >= vertexCount || m_VertexCounter < 0)
                m_VertexCounter = 0;
            const int vertex = m_VertexCounter;
            // With three vertices the order is 0, 1, 2, 0, and the next call continues where this
            // one stopped.
            m_VertexCounter = m_VertexCounter + 1 >= vertexCount ? 0 : m_VertexCounter + 1;
            InitParticleEnergy(random, particle, frame.dt);
            InitFromPoint(particle, frame, frame.positions[vertex], frame.normalValues[vertex], frame.hasNormals);
        }
        else if (m_InterpolateTriangles)
        {
            if (topology == kPrimitiveTopologyTriangles)
            {
                // Leftover indices are ignored: 8 indices give 2 triangles. The check above
                // guarantees at least one, so the modulo below never divides by zero.
                const UInt32 triangles = static_cast<UInt32>(indexCount / 3);
                InitParticleEnergy(random, particle, frame.dt);
                // Triangles are equally likely whatever their area, so finely divided parts of a
                // mesh receive more particles.
                const UInt32 k = random.Get() % triangles;
                InitFromTriangle(particle, frame, indices + 3 * k);
            }
            else if (topology == kPrimitiveTopologyTriangleStrip)
            {
                InitParticleEnergy(random, particle, frame.dt);
                // With 6 indices the span is 4 and k runs from 2 to 5, so the triangle starts at
                // index 0 to 3.
                const UInt32 span = static_cast<UInt32>(indexCount - 2);
                int k = 2 + static_cast<int>(random.Get() % span);
                // A degenerate triangle: draw again and go forward from there
                // to the first proper one; past the end, draw again (the strip
                // has one, checked above).
                if (IsDegenerate(indices + k - 2))
                {
                    do
                    {
                        k = 2 + static_cast<int>(random.Get() % span);
                        while (k < indexCount && IsDegenerate(indices + k - 2))
                            ++k;
                    } while (k >= indexCount);
                }
                InitFromTriangle(particle, frame, indices + k - 2);
            }
            else
                continue;
        }
        else
        {
            // The vertex is drawn before the energy here, whereas the triangle modes draw the
            // energy first; swapping them changes the replayed sequence.
            const int vertex = static_cast<int>(random.Get() % static_cast<UInt32>(vertexCount));
            InitParticleEnergy(random, particle, frame.dt);
            InitFromPoint(particle, frame, frame.positions[vertex], frame.normalValues[vertex], frame.hasNormals);
        }
        // The bounds only grow here, which keeps them around newborn particles even when no
        // animator rebuilds them.
        GetSharedState().Encapsulate(particle.position);
    }
}

void MeshParticleEmitter::InitFromTriangle(LegacyParticle& particle, const Frame& frame, const UInt16* corners)
{
    XorshiftRandom& random = GetLegacyRandom(kLegacyRandomMeshEmitter);
    float a = random.GetFloat();
    float b = random.GetFloat();
    // Folds the unit square onto the triangle so points stay uniform: 0.7 and 0.6 become 0.3 and
    // 0.4, leaving 0.3 for the third corner. Without it c could be negative and the point would
    // lie outside.
    if (a + b > 1.0f)
    {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    const float c = 1.0f - a - b;
    const Vector3f& p0 = frame.positions[corners[0]];
    const Vector3f& p1 = frame.positions[corners[1]];
    const Vector3f& p2 = frame.positions[corners[2]];
    const Vector3f point = p0 * a + p1 * b + p2 * c;
    Vector3f normal(0.0f, 0.0f, 0.0f);
    // The blend of three unit normals is usually shorter than 1; InitFromPoint normalizes it after
    // the transform.
    if (frame.hasNormals)
        normal = frame.normalValues[corners[0]] * a + frame.normalValues[corners[1]] * b +
                 frame.normalValues[corners[2]] * c;
    InitFromPoint(particle, frame, point, normal, frame.hasNormals);
}

void MeshParticleEmitter::InitFromPoint(LegacyParticle& particle, const Frame& frame, const Vector3f& point,
                                        const Vector3f& normal, bool hasNormal)
{
    XorshiftRandom& random = GetLegacyRandom(kLegacyRandomMeshEmitter);
    // Scale is applied here because the emission matrix does not include it.
    const Vector3f p = frame.scale.MultiplyVector3(point);
    Vector3f n(0.0f, 0.0f, 0.0f);
    if (hasNormal)
    {
        n = frame.normals.MultiplyVector3(normal);
        const float length = Magnitude(n);
        // Opposite normals can cancel out in a blend; a zero normal then adds no speed instead of
        // dividing by zero.
        n = length > 0.0f ? n / length : Vector3f(0.0f, 0.0f, 0.0f);
    }
    const Vector3f& previous = GetPreviousEmitterPosition();
    const float t = random.Range(0.0f, frame.dt);
    particle.position = previous + frame.velocityOffset * t;
    const float u = random.GetFloat();
    particle.position += (GetEmitterPosition() - previous) * u;
    particle.position += frame.emission.MultiplyVector3(p);
    // The speed is drawn even when n is zero, so a mesh without normals uses up as many random
    // numbers as one with them.
    particle.velocity = frame.velocityOffset + n * random.Range(m_MinNormalVelocity, m_MaxNormalVelocity);
    InitRandomMotion(random, particle, frame.emission);
    InitColorAndSize(random, particle);
}
