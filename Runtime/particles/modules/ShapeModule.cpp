/*
 * Draws a start offset and a direction for new particles, and prepares the mesh data that one of
 * the shapes samples. Awake caches the mesh and lets RebuildMeshData fill the vertex and triangle
 * lists, which SampleMesh reads later on behalf of Start. Start needs positions, velocities and
 * colours already in place, because it adds to the first, keeps the length of the second and
 * multiplies the third. The draws share m_Random, so a changed number or order of draws changes
 * what follows from the same seed. CalculateProceduralBounds repeats the shapes and directions of
 * Start in closed form, so the two have to change together.
 */
#include "Runtime/particles/modules/ShapeModule.h"

#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/particles/curves/MinMaxGradient.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/textures/strips/TriangleStrips.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float kTwoPi = 6.28318548f;
// Shortest vector that is still normalised; anything up to this length becomes zero instead of
// being divided by its length.
constexpr float kMinDirection = 1e-5f;
// Compared with a squared length, so it stands for a length of 0.1.
constexpr float kMinAxisSqr = 0.01f;
constexpr ColorRGBA32 kShapeWhite(255, 255, 255, 255);

// Turns a unit random value into an angle that runs backwards: r = 0.25 gives three quarters of a
// turn, about 4.71.
float Theta(float r)
{
    return kTwoPi * (1.0f - r);
}

// A uniform z with a uniform angle around it spreads directions evenly over the sphere; two
// uniform angles would crowd them at the poles. For r1 = 0.25, z is 0.5 and the circle at that
// height has the radius q = 0.866.
Vector3f SphereDirection(ParticleRandom& random)
{
    const float r1 = random.GetFloat();
    const float r2 = random.GetFloat();
    const float z = 1.0f - 2.0f * r1;
    const float phi = Theta(r2);
    const float q = std::sqrt(1.0f - z * z);
    return Vector3f(q * std::cos(phi), q * std::sin(phi), z);
}

Vector2f DiskPoint(ParticleRandom& random)
{
    const float r1 = random.GetFloat();
    const float r2 = random.GetFloat();
    const float phi = Theta(r1);
    const float rho = std::sqrt(std::fabs(1.0f - r2));
    return Vector2f(rho * std::cos(phi), rho * std::sin(phi));
}

// Divides by the computed length to take out the rounding of the sine and cosine, so the point
// lies on the unit circle.
Vector2f RimPoint(float r)
{
    const float phi = Theta(r);
    const Vector2f c(std::cos(phi), std::sin(phi));
    const float length = std::sqrt(c.x * c.x + c.y * c.y);
    if (length <= kMinDirection)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(c.x / length, c.y / length);
}

// Inlined into the start loop: called, its square root and divisions waited
// on the direction being built (13 % of a catch-up's samples).
[[gnu::always_inline]] inline Vector3f SafeNormalized(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kMinDirection ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The clamp comes before the cast, since converting a float outside the byte's range is undefined.
// Adding 0.5 rounds to the nearest value: 0.5 becomes 128.
UInt8 UnitToByte(float value)
{
    return static_cast<UInt8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Mixes three vertex colours channel by channel, alpha included. The weights are expected to add
// up to 1, so three equal colours come back unchanged.
ColorRGBA32 WeightedColor(const ColorRGBA32& a, const ColorRGBA32& b, const ColorRGBA32& c, float u, float v, float w)
{
    auto channel = [&](UInt8 ca, UInt8 cb, UInt8 cc) {
        return UnitToByte(ca / 255.0f * u + cb / 255.0f * v + cc / 255.0f * w);
    };
    return ColorRGBA32(channel(a.r, b.r, c.r), channel(a.g, b.g, c.g), channel(a.b, b.b, c.b), channel(a.a, b.a, c.a));
}

} // namespace

// Both pointers start as null, so the Detach in the destructor does nothing for a module that was
// never awakened.
ShapeModule::ShapeModule()
    : ParticleSystemModule(true), m_Type(kShapeConeBase), m_Radius(1.0f), m_Angle(25.0f), m_Length(5.0f), m_BoxX(1.0f),
      m_BoxY(1.0f), m_BoxZ(1.0f), m_PlacementMode(kShapePlacementVertex), m_RandomDirection(false),
      m_CachedMesh(nullptr), m_Owner(nullptr), m_TotalArea(0.0f)
{
}

// Detach hands the owner to the mesh, so the owner must still exist here while a mesh is cached.
ShapeModule::~ShapeModule()
{
    Detach();
}

// Brings the settings into the ranges the sampling relies on.
void ShapeModule::CheckConsistency()
{
    m_Type = std::clamp(m_Type, 0, static_cast<int>(kShapeConeLateralSurface));
    m_PlacementMode = std::clamp(m_PlacementMode, 0, static_cast<int>(kShapePlacementTriangle));
    m_Angle = std::clamp(m_Angle, 0.0f, 90.0f);
    // Written as a comparison so that a NaN radius fails it and becomes 0.01 too.
    m_Radius = m_Radius > 0.01f ? m_Radius : 0.01f;
    m_Length = std::max(0.0f, m_Length);
    m_BoxX = std::max(0.0f, m_BoxX);
    m_BoxY = std::max(0.0f, m_BoxY);
    m_BoxZ = std::max(0.0f, m_BoxZ);
}

void ShapeModule::ResetSeed(const ParticleSystemReadOnlyState& readOnly)
{
    m_Random.SetSeed(readOnly.randomSeed != 0 ? readOnly.randomSeed : NextRandomSeed());
}

// Clearing the pointer makes a second call harmless, and after ForgetMesh the mesh is not called
// at all. The owner is kept.
void ShapeModule::Detach()
{
    if (m_CachedMesh != nullptr && m_Owner != nullptr)
        m_CachedMesh->RemoveMeshUser(*m_Owner);
    m_CachedMesh = nullptr;
}

void ShapeModule::Awake(Object& owner, const ParticleSystemReadOnlyState& readOnly)
{
    // Has to come before m_Owner changes, because the old mesh knows this module by the old owner.
    Detach();
    m_Owner = &owner;
    m_CachedMesh = m_Mesh.Resolve();
    if (m_CachedMesh != nullptr)
        m_CachedMesh->AddMeshUser(owner);
    // Works on m_CachedMesh, so it follows the resolve.
    RebuildMeshData();
    ResetSeed(readOnly);
}

void ShapeModule::RebuildMeshData()
{
    // Emptied before the checks below, so each early return leaves no stale data and SampleMesh
    // then reports false.
    m_EmitVertices.clear();
    m_EmitTriangles.clear();
    m_TotalArea = 0.0f;
    if (m_CachedMesh == nullptr || m_CachedMesh->GetSubMeshCount() == 0)
        return;
    const Mesh& mesh = *m_CachedMesh;
    const SubMesh& submesh = mesh.GetSubMesh(0);
    const UInt16* indices = mesh.GetSubMeshIndexPointer(0);
    // A missing index buffer counts as zero indices, which leaves the triangle list empty.
    const int indexCount = indices != nullptr ? static_cast<int>(submesh.indexCount) : 0;
    std::vector<UInt16> destripped;
    int triangleCount = 0;
    // The integer division drops an incomplete last triangle: 7 indices give 2.
    if (submesh.topology == kPrimitiveTopologyTriangles)
        triangleCount = indexCount / 3;
    else if (submesh.topology == kPrimitiveTopologyTriangleStrip)
    {
        triangleCount = indexCount > 0 ? CountTrianglesInStrip(indices, indexCount) : 0;
        destripped.resize(static_cast<size_t>(triangleCount) * 3);
        if (triangleCount > 0)
            DestripifyIndices(indices, indexCount, destripped.data());
        // From here on both topologies read as plain triples. The pointer leads into the local
        // vector, which therefore has to outlive the triangle loop.
        indices = destripped.data();
    }
    else
    {
        // Points, lines and other topologies have no surface to sample, so the mesh is let go with
        // both lists empty.
        Detach();
        return;
    }

    const UInt32 vertexCount = mesh.GetVertexCount();
    // The new elements hold no defined values until the loop below writes every field.
    m_EmitVertices.resize_uninitialized(vertexCount);
    std::vector<Vector3f> positions(vertexCount), normals(vertexCount);
    std::vector<UInt32> colors(vertexCount);
    const bool hasPositions = vertexCount > 0 && mesh.GetVertices(positions.data());
    const bool hasNormals = vertexCount > 0 && mesh.GetNormals(normals.data());
    const bool hasColors = vertexCount > 0 && mesh.GetColors32(colors.data());
    for (UInt32 v = 0; v < vertexCount; ++v)
    {
        ShapeEmitVertex& vertex = m_EmitVertices[v];
        vertex.position = hasPositions ? positions[v] : Vector3f(0.0f, 0.0f, 0.0f);
        // A mesh without normals gets zero vectors; Start then leaves the particle without a
        // velocity unless random direction is on.
        vertex.normal = hasNormals ? normals[v] : Vector3f(0.0f, 0.0f, 0.0f);
        vertex.color = hasColors ? ColorRGBA32(colors[v]) : kShapeWhite;
    }

    m_EmitTriangles.resize_uninitialized(static_cast<size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t)
    {
        ShapeEmitTriangle& triangle = m_EmitTriangles[static_cast<size_t>(t)];
        for (int k = 0; k < 3; ++k)
        {
            const UInt16 index = indices[t * 3 + k];
            // A damaged index would read outside the vertices later.
            triangle.indices[k] = index < vertexCount ? index : 0;
        }
        const Vector3f& a = m_EmitVertices[triangle.indices[0]].position;
        const Vector3f& b = m_EmitVertices[triangle.indices[1]].position;
        const Vector3f& c = m_EmitVertices[triangle.indices[2]].position;
        // Half the length of the cross product of two sides: a right triangle with legs 3 and 4
        // gives 6.
        triangle.area = 0.5f * Magnitude(Cross(b - a, c - a));
        m_TotalArea += triangle.area;
    }
    // Largest first, so the running sum in SampleMesh usually reaches its target after few
    // triangles.
    std::sort(m_EmitTriangles.begin(), m_EmitTriangles.end(),
              [](const ShapeEmitTriangle& l, const ShapeEmitTriangle& r) { return l.area > r.area; });
    if (vertexCount == 0)
        m_EmitTriangles.clear();
}

// Returns false before drawing anything when there is no data. The outputs are in mesh space, and
// the direction need not have unit length.
bool ShapeModule::SampleMesh(Vector3f& offset, Vector3f& direction, ColorRGBA32& color)
{
    if (m_CachedMesh == nullptr || m_EmitVertices.empty() || m_EmitTriangles.empty())
        return false;
    if (m_PlacementMode == kShapePlacementVertex)
    {
        // Every vertex is equally likely, whatever the size of the triangles around it. The check
        // above keeps the modulo from dividing by zero.
        const ShapeEmitVertex& vertex = m_EmitVertices[m_Random.Get() % m_EmitVertices.size()];
        offset = vertex.position;
        direction = vertex.normal;
        color = vertex.color;
        return true;
    }
    // Picks a triangle with a chance proportional to its area. With areas 6, 3, 1 and a draw of
    // 0.25 the target is 7.5; the sums 6 and 9 pass it at the second triangle.
    const float target = (1.0f - m_Random.GetFloat()) * m_TotalArea;
    // Stays at the largest triangle if rounding keeps the sum below the target, which can happen
    // because the total was added up in the order before the sort.
    size_t chosen = 0;
    float sum = 0.0f;
    for (size_t t = 0; t < m_EmitTriangles.size(); ++t)
    {
        sum += m_EmitTriangles[t].area;
        if (sum >= target)
        {
            chosen = t;
            break;
        }
    }
    float u = m_Random.GetFloat();
    float v = m_Random.GetFloat();
    // Folds the unit square onto the triangle, keeping the points even without redrawing: u = 0.8,
    // v = 0.6 becomes 0.2 and 0.4, leaving w = 0.4.
    if (u + v > 1.0f)
    {
        u = 1.0f - u;
        v = 1.0f - v;
    }
    float w = 1.0f - u - v;
    // The three edges are equally likely regardless of length, and the minimum holds a draw of
    // exactly 1 to edge 2. The weights still add up to 1: 0.2, 0.4, 0.4 on edge 0 becomes 0.4,
    // 0.6, 0.
    if (m_PlacementMode == kShapePlacementEdge)
    {
        // The edge opposite the weight that goes: its half goes to each of the other two.
        const int edge = std::min(2, static_cast<int>(std::floor(3.0f * m_Random.GetFloat())));
        if (edge == 0)
        {
            u += 0.5f * w;
            v += 0.5f * w;
            w = 0.0f;
        }
        else if (edge == 1)
        {
            v += 0.5f * u;
            w += 0.5f * u;
            u = 0.0f;
        }
        else
        {
            u += 0.5f * v;
            w += 0.5f * v;
            v = 0.0f;
        }
    }
    const ShapeEmitTriangle& triangle = m_EmitTriangles[chosen];
    const ShapeEmitVertex& a = m_EmitVertices[triangle.indices[0]];
    const ShapeEmitVertex& b = m_EmitVertices[triangle.indices[1]];
    const ShapeEmitVertex& c = m_EmitVertices[triangle.indices[2]];
    offset = a.position * u + b.position * v + c.position * w;
    direction = a.normal * u + b.normal * v + c.normal * w;
    color = WeightedColor(a.color, b.color, c.color, u, v, w);
    return true;
}

// For each particle the switch picks a local offset p and direction d; the shared tail then
// randomises, normalises and transforms them.
void ShapeModule::Start(const ParticleSystemState& state, ParticleSystemParticles& particles,
                        const Matrix4x4f& emitterMatrix, size_t fromIndex)
{
    const float R = m_Radius;
    const float L = m_Length;
    // The angle is in degrees: 25 gives about 0.436 radians.
    const float a = (m_Angle / 360.0f) * 2.0f * kPI;
    const float cosA = std::cos(a);
    const float sinA = std::sin(a);
    const size_t count = particles.array_size();
    for (size_t i = fromIndex; i < count; ++i)
    {
        Vector3f p(0.0f, 0.0f, 0.0f);
        Vector3f d(0.0f, 0.0f, 1.0f);
        // Cleared by the shapes that apply the random direction themselves, so that the tail does
        // not overwrite theirs.
        bool tailRandomDirection = m_RandomDirection;
        bool hasMeshColor = false;
        ColorRGBA32 meshColor = kShapeWhite;
        switch (m_Type)
        {
            case kShapeSphereVolume:
            case kShapeHemisphereVolume:
            {
                const Vector3f u = SphereDirection(m_Random);
                // The cube root spreads the points evenly through the volume: a draw of 0.125
                // gives half the radius, which encloses an eighth of the sphere.
                const float k = std::pow(m_Random.GetFloat(), 0.33333334f);
                p = u * (R * k);
                // Mirrors the lower half upwards, so no draw is wasted.
                if (m_Type == kShapeHemisphereVolume)
                    p.z = std::fabs(p.z);
                // Points outwards from the centre; the tail brings it to unit length.
                d = p;
                break;
            }
            case kShapeSphereSurface:
            case kShapeHemisphereSurface:
                p = SphereDirection(m_Random) * R;
                if (m_Type == kShapeHemisphereSurface)
                    p.z = std::fabs(p.z);
                d = p;
                break;
            case kShapeConeBase:
            {
                const Vector2f e = DiskPoint(m_Random);
                p = Vector3f(R * e.x, R * e.y, 0.0f);
                // The tilt grows with the distance from the centre: at 25 degrees a rim point
                // leaves at the full 25, one halfway out at about 13 and the centre straight
                // ahead. A random direction draws a second disk point and so stays inside the
                // cone.
                const Vector2f f = m_RandomDirection ? DiskPoint(m_Random) : e;
                d = Vector3f(sinA * f.x, sinA * f.y, cosA);
                tailRandomDirection = false;
                break;
            }
            case kShapeBoxVolume:
            {
                const float r1 = m_Random.GetFloat();
                const float r2 = m_Random.GetFloat();
                const float r3 = m_Random.GetFloat();
                // Each draw maps to a place between plus and minus half the side: 0.25 on a side
                // of 2 gives 0.5.
                p = Vector3f(m_BoxX * 0.5f * (1.0f - 2.0f * r1), m_BoxY * 0.5f * (1.0f - 2.0f * r2),
                             m_BoxZ * 0.5f * (1.0f - 2.0f * r3));
                d = Vector3f(0.0f, 0.0f, 1.0f);
                break;
            }
            case kShapeMeshSurface:
                // Without mesh data the particle keeps what it had before; the continue goes on
                // with the next particle.
                if (!SampleMesh(p, d, meshColor))
                    continue;
                hasMeshColor = true;
                break;
            case kShapeConeBaseRim:
            {
                const Vector2f c = RimPoint(m_Random.GetFloat());
                p = Vector3f(R * c.x, R * c.y, 0.0f);
                // The random case draws from the whole disk, so directions fill the cone instead
                // of following its surface.
                const Vector2f f = m_RandomDirection ? DiskPoint(m_Random) : c;
                d = Vector3f(sinA * f.x, sinA * f.y, cosA);
                tailRandomDirection = false;
                break;
            }
            case kShapeConeVolume:
            {
                const Vector2f e = DiskPoint(m_Random);
                const Vector3f g(sinA * e.x, sinA * e.y, cosA);
                // Normalised so that the length is measured along the slanted path. Near 90
                // degrees cosA almost vanishes and a point close to the centre gives a tiny g,
                // which becomes zero here.
                const Vector3f n = SafeNormalized(g);
                p = Vector3f(R * e.x, R * e.y, 0.0f) + n * (L * m_Random.GetFloat());
                d = g;
                break;
            }
            case kShapeConeLateralSurface:
            {
                const Vector2f c = RimPoint(m_Random.GetFloat());
                const Vector3f g(sinA * c.x, sinA * c.y, cosA);
                const Vector3f n = SafeNormalized(g);
                p = Vector3f(R * c.x, R * c.y, 0.0f) + n * (L * m_Random.GetFloat());
                d = g;
                break;
            }
            default:
                continue;
        }

        // Only the direction is replaced; the offset drawn above stays.
        if (tailRandomDirection)
            d = SphereDirection(m_Random);
        d = SafeNormalized(d);
        // The emitter scale acts on the offset alone, before the matrix; the direction does not
        // get it.
        const Vector3f offset = emitterMatrix.MultiplyVector3(Scale(p, state.emitterScale));
        particles.position[i] += offset;
        // Only the length of the old velocity survives, so it must be read before the next line
        // overwrites it.
        const float speed = Magnitude(particles.velocity[i]);
        particles.velocity[i] = emitterMatrix.MultiplyVector3(d * speed);
        if (particles.usesAxisOfRotation)
        {
            const Vector3f forward(0.0f, 0.0f, 1.0f);
            // An axis at right angles to both forward and the direction. Within about 6 degrees of
            // the forward line the cross product is too short, so the offset is tried next and the
            // y axis last. Whichever is taken is longer than 0.1, so the division below never
            // meets zero.
            Vector3f k = Cross(forward, d);
            if (SqrMagnitude(k) <= kMinAxisSqr)
                k = Cross(forward, offset);
            if (SqrMagnitude(k) <= kMinAxisSqr)
                k = Vector3f(0.0f, 1.0f, 0.0f);
            particles.axisOfRotation[i] = k / Magnitude(k);
        }
        if (hasMeshColor)
            particles.color[i] = MultiplyColors(particles.color[i], meshColor);
    }
}

// Only ever widens the bounds passed in, so they must hold valid values beforehand.
void ShapeModule::CalculateProceduralBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Vector3f& emitterScale,
                                            float travelMin, float travelMax) const
{
    const float R = m_Radius;
    const float a = (m_Angle / 360.0f) * 2.0f * kPI;
    const float sinA = std::sin(a);
    Vector3f shapeMin(0.0f, 0.0f, 0.0f), shapeMax(0.0f, 0.0f, 0.0f);
    switch (m_Type)
    {
        case kShapeSphereVolume:
        case kShapeSphereSurface:
            shapeMin = Vector3f(-R, -R, -R);
            shapeMax = Vector3f(R, R, R);
            break;
        case kShapeHemisphereVolume:
        case kShapeHemisphereSurface:
            shapeMin = Vector3f(-R, -R, 0.0f);
            shapeMax = Vector3f(R, R, R);
            break;
        case kShapeConeBase:
        case kShapeConeBaseRim:
            shapeMin = Vector3f(-R, -R, 0.0f);
            shapeMax = Vector3f(R, R, 0.0f);
            break;
        case kShapeBoxVolume:
            shapeMin = Vector3f(-m_BoxX * 0.5f, -m_BoxY * 0.5f, -m_BoxZ * 0.5f);
            shapeMax = -shapeMin;
            break;
        case kShapeMeshSurface:
            if (m_CachedMesh != nullptr)
            {
                const AABB& bounds = m_CachedMesh->GetBounds();
                shapeMin = bounds.GetCenter() - bounds.GetExtent();
                shapeMax = bounds.GetCenter() + bounds.GetExtent();
            }
            break;
        default:
        {
            // Sideways reach of a rim point pushed out by the full length: radius 1, length 5 and
            // 25 degrees give about 3.11.
            const float e = R + m_Length * sinA;
            shapeMin = Vector3f(-e, -e, 0.0f);
            shapeMax = Vector3f(e, e, m_Length * std::cos(a));
            break;
        }
    }
    shapeMin = Scale(shapeMin, emitterScale);
    shapeMax = Scale(shapeMax, emitterScale);

    const bool coneDirections = m_Type == kShapeConeBase || m_Type == kShapeConeBaseRim ||
                                m_Type == kShapeConeVolume || m_Type == kShapeConeLateralSurface;
    // The full range fits spheres and mesh normals, and also the random directions that Start
    // draws from the whole sphere.
    Vector3f dirMin(-1.0f, -1.0f, -1.0f), dirMax(1.0f, 1.0f, 1.0f);
    if (m_RandomDirection)
    {
        // These two shapes keep even their random directions inside the cone, as in Start.
        if (m_Type == kShapeConeBase || m_Type == kShapeConeBaseRim)
        {
            dirMin = Vector3f(-sinA, -sinA, 0.0f);
            dirMax = Vector3f(sinA, sinA, 1.0f);
        }
        travelMin = std::fabs(travelMin);
        travelMax = std::fabs(travelMax);
    }
    else if (m_Type == kShapeHemisphereVolume || m_Type == kShapeHemisphereSurface)
        dirMin = Vector3f(-1.0f, -1.0f, 0.0f);
    else if (m_Type == kShapeBoxVolume)
    {
        // A box sends its particles along z only, so travel leaves x and y alone.
        dirMin = Vector3f(0.0f, 0.0f, 0.0f);
        dirMax = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else if (coneDirections)
    {
        dirMin = Vector3f(-sinA, -sinA, 0.0f);
        dirMax = Vector3f(sinA, sinA, 1.0f);
    }

    for (int axis = 0; axis < 3; ++axis)
    {
        // With a sphere of radius 1 and a travel from 0 to 5, the low side is -1 - 5 = -6 and the
        // high side 6. The bare shape is among the candidates, so particles that have not moved
        // yet are covered.
        const float lo = std::min({travelMin * dirMax[axis], travelMin * dirMin[axis],
                                   shapeMin[axis] + travelMax * dirMin[axis], shapeMin[axis]});
        const float hi = std::max({travelMin * dirMax[axis], travelMin * dirMin[axis],
                                   shapeMax[axis] + travelMax * dirMax[axis], shapeMax[axis]});
        boundsMin[axis] = std::min(boundsMin[axis], lo);
        boundsMax[axis] = std::max(boundsMax[axis], hi);
    }
}
