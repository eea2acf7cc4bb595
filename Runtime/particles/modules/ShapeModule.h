#pragma once
// Where a new particle starts relative to the emitter and which way it moves:
// an offset drawn from one of ten shapes (spheres, hemispheres, cones, a box,
// a mesh surface) and the shape's direction, keeping the speed the initial
// module gave. For the mesh shape the module keeps a copy of the mesh's
// vertices and its triangles sorted by area, rebuilt when the mesh changes,
// so the update jobs never touch the mesh.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"
#include "Runtime/particles/system/ParticleSystemState.h"

class Mesh;
class Object;

enum ShapeType
{
    kShapeSphereVolume = 0,
    kShapeSphereSurface = 1,
    kShapeHemisphereVolume = 2,
    kShapeHemisphereSurface = 3,
    kShapeConeBase = 4,
    kShapeBoxVolume = 5,
    kShapeMeshSurface = 6,
    kShapeConeBaseRim = 7,
    kShapeConeVolume = 8,
    kShapeConeLateralSurface = 9,
};

enum ShapePlacementMode
{
    kShapePlacementVertex = 0,
    kShapePlacementEdge = 1,
    kShapePlacementTriangle = 2,
};

struct ShapeEmitVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};
static_assert(sizeof(ShapeEmitVertex) == 28);

struct ShapeEmitTriangle
{
    float area;
    UInt16 indices[3];
};

class ShapeModule : public ParticleSystemModule
{
public:
    ShapeModule();
    ~ShapeModule() override;
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    void CheckConsistency();
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly);
    /// Resolves the mesh, joins its users (so the owner hears of changes),
    /// prepares its data and reseeds. Main thread.
    void Awake(Object& owner, const ParticleSystemReadOnlyState& readOnly);
    /// Leaves the mesh's users (at the owner's destruction).
    void Detach();
    /// The prepared copy of the cached mesh's first submesh. Main thread.
    void RebuildMeshData();
    /// The mesh is going away: the shape emits nothing until the next awake.
    void ForgetMesh() { m_CachedMesh = nullptr; }

    /// Shapes particles [fromIndex, count) the initial module has just started.
    void Start(const ParticleSystemState& state, ParticleSystemParticles& particles,
               const Matrix4x4f& emitterMatrix, size_t fromIndex);
    /// Widens the closed-form bounds by the shape and the travel along its directions.
    void CalculateProceduralBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Vector3f& emitterScale,
                                   float travelMin, float travelMax) const;

    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    void SetBoxSize(float x, float y, float z)
    {
        m_BoxX = x;
        m_BoxY = y;
        m_BoxZ = z;
    }
    float GetAngle() const { return m_Angle; }
    float GetLength() const { return m_Length; }
    int GetPlacementMode() const { return m_PlacementMode; }
    bool GetRandomDirection() const { return m_RandomDirection; }
    PPtr<Mesh> GetMeshReference() const { return m_Mesh; }
    const Mesh* GetCachedMesh() const { return m_CachedMesh; }
    const dynamic_array<ShapeEmitVertex>& GetEmitVertices() const { return m_EmitVertices; }
    const dynamic_array<ShapeEmitTriangle>& GetEmitTriangles() const { return m_EmitTriangles; }
    float GetTotalArea() const { return m_TotalArea; }
    ParticleRandom& GetRandom() { return m_Random; }

    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    /// The offset and direction of a mesh-surface particle; false without mesh data.
    bool SampleMesh(Vector3f& offset, Vector3f& direction, ColorRGBA32& color);

    int m_Type;
    float m_Radius;
    float m_Angle;
    float m_Length;
    float m_BoxX;
    float m_BoxY;
    float m_BoxZ;
    int m_PlacementMode;
    PPtr<Mesh> m_Mesh;
    bool m_RandomDirection;

    Mesh* m_CachedMesh;
    Object* m_Owner;
    dynamic_array<ShapeEmitVertex> m_EmitVertices;
    dynamic_array<ShapeEmitTriangle> m_EmitTriangles;
    float m_TotalArea;
    ParticleRandom m_Random;
};

template <class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferEnabled(transfer);
    transfer.Transfer(m_Type, "type");
    transfer.Transfer(m_Radius, "radius");
    transfer.Transfer(m_Angle, "angle");
    transfer.Transfer(m_Length, "length");
    transfer.Transfer(m_BoxX, "boxX");
    transfer.Transfer(m_BoxY, "boxY");
    transfer.Transfer(m_BoxZ, "boxZ");
    transfer.Transfer(m_PlacementMode, "placementMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_RandomDirection, "randomDirection");
    transfer.Align();
}
