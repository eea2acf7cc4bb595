// Cooked meshes once read: the Bullet mesh and tree of a triangle mesh, the
// mass properties of a hull.

#include "KitInternal.h"

// The shape goes first because it refers to the mesh interface without owning it.
KitTriangleMesh::~KitTriangleMesh()
{
    delete shape;
    delete meshInterface;
}

// Bullet is given pointers into vertices and indices, not copies, so neither vector may be resized
// or reassigned while the shape lives. There must be at least one vertex, as the address of the
// first is taken.
void KitTriangleMesh::Build()
{
    bounds.setEmpty();
    for (const NxVec3& v : vertices)
        bounds.include(v);
    btIndexedMesh part;
    // Three indices make a triangle, so 12 give 4. The indices are 16-bit, which limits a mesh to
    // 65536 addressable vertices.
    part.m_numTriangles = static_cast<int>(indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * sizeof(NxU16);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(&vertices[0].x);
    part.m_vertexStride = sizeof(NxVec3);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    meshInterface = new btTriangleIndexVertexArray();
    // The index type is passed again because this call overwrites the part's own m_indexType, with
    // 32-bit integers as its default.
    meshInterface->addIndexedMesh(part, PHY_SHORT);
    // The flags ask for quantized bounds and for the tree to be built at once, so the vertex data
    // must be complete by here.
    shape = new btBvhTriangleMeshShape(meshInterface, true, true);
}

// Sums signed tetrahedra over the faces, then moves the result to the centroid. unitInertia is per
// unit of mass, so a body's tensor is this times its mass.
void KitConvexMesh::ComputeMassProperties()
{
    // Tetrahedra from a point inside to each face's fan, in double: a hull's
    // volume is a sum of many small signed parts.
    double reference[3] = {0.0, 0.0, 0.0};
    // The mean of the vertices lies within a convex hull, and measuring from it keeps the numbers
    // small when the hull sits far from its origin.
    for (const NxVec3& v : vertices)
    {
        reference[0] += v.x;
        reference[1] += v.y;
        reference[2] += v.z;
    }
    for (double& r : reference)
        r /= static_cast<double>(vertices.size());
    double totalVolume = 0.0;
    double firstMoment[3] = {0.0, 0.0, 0.0};
    double covariance[3][3] = {};
    for (const std::vector<NxU32>& face : faces)
    {
        // A face of n corners gives n - 2 triangles: a quad 0, 1, 2, 3 becomes (0, 1, 2) and (0,
        // 2, 3). A face with fewer than three corners adds nothing.
        for (size_t k = 1; k + 1 < face.size(); ++k)
        {
            double p[3][3];
            const NxU32 corner[3] = {face[0], face[k], face[k + 1]};
            for (int c = 0; c < 3; ++c)
            {
                const NxVec3& v = vertices[corner[c]];
                p[c][0] = v.x - reference[0];
                p[c][1] = v.y - reference[1];
                p[c][2] = v.z - reference[2];
            }
            // Six times the tetrahedron's signed volume, positive when the face runs
            // counter-clockwise seen from outside.
            const double det = p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
                               p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                               p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
            const double volume = det / 6.0;
            totalVolume += volume;
            for (int i = 0; i < 3; ++i)
                firstMoment[i] += volume * (p[0][i] + p[1][i] + p[2][i]) / 4.0;
            // The covariance of a tetrahedron with a corner at the reference point.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                {
                    // For corners at unit x, y and z, det is 1 and the xx sum is 2, giving 2 / 120
                    // = 1 / 60.
                    double sum = 0.0;
                    for (int a = 0; a < 3; ++a)
                        for (int b = 0; b < 3; ++b)
                            sum += p[a][i] * p[b][j] * (a == b ? 2.0 : 1.0);
                    covariance[i][j] += det / 120.0 * sum;
                }
        }
    }
    // Written as a negation so that NaN lands here too. A hull without positive volume gets the
    // vertex mean and an identity inertia, which avoids the divisions by totalVolume below.
    if (!(totalVolume > 0.0))
    {
        volume = 0.0f;
        centroid = NxVec3(static_cast<NxReal>(reference[0]), static_cast<NxReal>(reference[1]),
                          static_cast<NxReal>(reference[2]));
        unitInertia = btMatrix3x3::getIdentity();
        return;
    }
    double centre[3];
    for (int i = 0; i < 3; ++i)
        centre[i] = firstMoment[i] / totalVolume;
    double shifted[3][3];
    // The parallel axis theorem: takes the covariance from the reference point to the centroid.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            shifted[i][j] = covariance[i][j] - totalVolume * centre[i] * centre[j];
    // Inertia is the trace on the diagonal less the covariance. For a unit cube each diagonal
    // covariance is 1/12, the trace 1/4, and so each moment 1/6.
    const double trace = shifted[0][0] + shifted[1][1] + shifted[2][2];
    btMatrix3x3 inertia;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inertia[i][j] = static_cast<btScalar>(((i == j ? trace : 0.0) - shifted[i][j]) / totalVolume);
    volume = static_cast<NxReal>(totalVolume);
    centroid = NxVec3(static_cast<NxReal>(centre[0] + reference[0]), static_cast<NxReal>(centre[1] + reference[1]),
                      static_cast<NxReal>(centre[2] + reference[2]));
    unitInertia = inertia;
}
