/*
 * Makes the geometry of the built-in meshes from formulas. Sphere, capsule and the cylinder's side
 * are rings joined by Revolve; cube, plane and quad are made by Grid; both append, numbering from
 * the vertices already present. These meshes carry normals and texture coordinates, from which
 * AddTangents works last. The icosahedron, icosphere and pyramid have positions and triangles
 * only, so they return before that step.
 */
#include "DataBuilder/BuiltinMeshes.h"

#include "Runtime/core/math/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Steps of 15 degrees around y.
constexpr int kSegments = 24;
// Bands from pole to pole, so there is one ring more: 17.
constexpr int kSphereRings = 16;
constexpr int kCapsuleHemisphereRings = 8;

// Pushes to the three lists together, which keeps them the same length, and returns the index for
// use in triangles.
UInt32 Add(MeshGeometry& mesh, const Vector3f& position, const Vector3f& normal, const Vector2f& uv)
{
    mesh.vertices.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv.push_back(uv);
    return static_cast<UInt32>(mesh.vertices.size() - 1);
}

void Triangle(MeshGeometry& mesh, UInt32 a, UInt32 b, UInt32 c)
{
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
}

/// A triangle turned, when needed, so that its face points away from inside.
void OutwardTriangle(MeshGeometry& mesh, UInt32 a, UInt32 b, UInt32 c, const Vector3f& inside)
{
    const Vector3f& pa = mesh.vertices[a];
    // The cross product points to the side from which a, b, c is the front. If that is towards the
    // inside point, swapping two corners turns the face. The point must lie behind the face's
    // plane for this to work.
    const Vector3f face = Cross(mesh.vertices[b] - pa, mesh.vertices[c] - pa);
    const Vector3f centroid = (pa + mesh.vertices[b] + mesh.vertices[c]) / 3.0f;
    if (Dot(face, centroid - inside) >= 0.0f)
        Triangle(mesh, a, b, c);
    else
        Triangle(mesh, a, c, b);
}

/// Rings of a surface of revolution around y, top ring first, each of
/// kSegments + 1 vertices (the seam doubled for its texture coordinates).
/// Neighbouring rings are joined; a ring of radius 0 (a pole) gets no
/// degenerate triangles.
struct Ring
{
    float y;
    float radius;
    /// The normal's angle from +y.
    float polar;
    float v;
};

void Revolve(MeshGeometry& mesh, const std::vector<Ring>& rings)
{
    // Ring indices count from here, so the rings can follow vertices made earlier.
    const UInt32 first = static_cast<UInt32>(mesh.vertices.size());
    for (const Ring& ring : rings)
    {
        for (int s = 0; s <= kSegments; ++s)
        {
            const float angle = 2.0f * kPI * static_cast<float>(s) / kSegments;
            // The last vertex gets exact values instead of rounded ones, so it coincides with the
            // first and the seam has no crack. Only u differs: 1 instead of 0.
            const float c = s == kSegments ? 1.0f : std::cos(angle);
            const float n = s == kSegments ? 0.0f : std::sin(angle);
            // Built from the polar angle, not from the position, so a pole's vertices still have a
            // normal though their radius is 0.
            const Vector3f normal(std::sin(ring.polar) * c, std::cos(ring.polar), std::sin(ring.polar) * n);
            Add(mesh, Vector3f(ring.radius * c, ring.y, ring.radius * n), normal,
                Vector2f(static_cast<float>(s) / kSegments, ring.v));
        }
    }
    const UInt32 width = kSegments + 1;
    // Written as r + 1 < size because size - 1 would wrap round for an empty list.
    for (UInt32 r = 0; r + 1 < rings.size(); ++r)
    {
        for (UInt32 s = 0; s < kSegments; ++s)
        {
            // a and b lie on the upper ring, c and d below them. With first 0, r 1 and s 3 and
            // rings of 25 vertices, they are 28, 29, 53 and 54.
            const UInt32 a = first + r * width + s;
            const UInt32 b = a + 1;
            const UInt32 c = a + width;
            const UInt32 d = c + 1;
            // Going down the rings and round with the angle, (a, b, c) faces out.
            if (rings[r].radius > 0.0f)
                Triangle(mesh, a, b, c);
            // At a pole one triangle of each quad has two corners in one place and is left out.
            // The sphere's 16 bands of 24 quads thus give 720 triangles instead of 768.
            if (rings[r + 1].radius > 0.0f)
                Triangle(mesh, b, d, c);
        }
    }
}

void Sphere(MeshGeometry& mesh)
{
    std::vector<Ring> rings;
    for (int r = 0; r <= kSphereRings; ++r)
    {
        const float polar = kPI * static_cast<float>(r) / kSphereRings;
        // The poles get a literal 0 because the sine of a rounded pi is not exactly 0, and Revolve
        // compares the radius with 0.
        const bool pole = r == 0 || r == kSphereRings;
        rings.push_back({0.5f * std::cos(polar), pole ? 0.0f : 0.5f * std::sin(polar), polar,
                         1.0f - static_cast<float>(r) / kSphereRings});
    }
    Revolve(mesh, rings);
}

void Capsule(MeshGeometry& mesh)
{
    std::vector<Ring> rings;
    // Two hemispheres of radius 0.5 centred at y 0.5 and -0.5, for a total height of 2. Each half
    // has its own equator ring, and joining those two rings makes the straight side.
    for (int half = 0; half < 2; ++half)
    {
        const float centre = half == 0 ? 0.5f : -0.5f;
        for (int r = 0; r <= kCapsuleHemisphereRings; ++r)
        {
            // Adding half carries the angle on: from 0 to 90 degrees in the upper half, 90 to 180
            // in the lower.
            const float polar = 0.5f * kPI * (static_cast<float>(r) / kCapsuleHemisphereRings + half);
            const bool pole = (half == 0 && r == 0) || (half == 1 && r == kCapsuleHemisphereRings);
            const float y = centre + 0.5f * std::cos(polar);
            // v follows height, not angle: the equators at y 0.5 and -0.5 get 0.75 and 0.25, so
            // the texture is not stretched along the side.
            rings.push_back({y, pole ? 0.0f : 0.5f * std::sin(polar), polar, (y + 1.0f) * 0.5f});
        }
    }
    Revolve(mesh, rings);
}

void Cylinder(MeshGeometry& mesh)
{
    const float side = 0.5f * kPI;
    // Both rings have a polar angle of 90 degrees, so the side's normals are horizontal. The caps
    // need vertices of their own, since their normals point up or down at the same rim.
    Revolve(mesh, {{1.0f, 0.5f, side, 1.0f}, {-1.0f, 0.5f, side, 0.0f}});
    for (const float y : {1.0f, -1.0f})
    {
        const Vector3f normal(0.0f, y, 0.0f);
        const UInt32 centre = Add(mesh, Vector3f(0.0f, y, 0.0f), normal, Vector2f(0.5f, 0.5f));
        for (int s = 0; s < kSegments; ++s)
        {
            const float angle = 2.0f * kPI * static_cast<float>(s) / kSegments;
            const Vector3f position(0.5f * std::cos(angle), y, 0.5f * std::sin(angle));
            // The cap shows a disc of the texture, of radius 0.5 around its middle. Its
            // coordinates meet again after a full turn, so the rim needs no doubled vertex.
            Add(mesh, position, normal, Vector2f(0.5f + position.x, 0.5f + position.z));
        }
        for (UInt32 s = 0; s < kSegments; ++s)
        {
            const UInt32 here = centre + 1 + s;
            // The remainder closes the rim: after s = 23 comes the first rim vertex.
            const UInt32 next = centre + 1 + (s + 1) % kSegments;
            // The origin lies between the caps, so the same order of corners is turned as needed
            // for top and bottom.
            OutwardTriangle(mesh, centre, here, next, Vector3f(0.0f, 0.0f, 0.0f));
        }
    }
}

/// A rectangle of quads: origin, the directions of u and v (their whole
/// length), quads along each, facing `normal`.
void Grid(MeshGeometry& mesh, const Vector3f& origin, const Vector3f& along, const Vector3f& up, int columns, int rows,
          const Vector3f& normal)
{
    // Makes (columns + 1) * (rows + 1) vertices; neighbouring quads share them. The 10 by 10 plane
    // has 121 vertices and 200 triangles.
    const UInt32 first = static_cast<UInt32>(mesh.vertices.size());
    for (int j = 0; j <= rows; ++j)
    {
        for (int i = 0; i <= columns; ++i)
        {
            const float u = static_cast<float>(i) / columns;
            const float v = static_cast<float>(j) / rows;
            Add(mesh, origin + along * u + up * v, normal, Vector2f(u, v));
        }
    }
    const UInt32 width = static_cast<UInt32>(columns) + 1;
    for (UInt32 j = 0; j < static_cast<UInt32>(rows); ++j)
    {
        for (UInt32 i = 0; i < static_cast<UInt32>(columns); ++i)
        {
            const UInt32 a = first + j * width + i;
            // One step back along the normal, which makes both triangles of the quad face the way
            // the normal points.
            const Vector3f behind = mesh.vertices[a] - normal;
            OutwardTriangle(mesh, a, a + 1, a + width, behind);
            OutwardTriangle(mesh, a + 1, a + width + 1, a + width, behind);
        }
    }
}

void Cube(MeshGeometry& mesh)
{
    struct Face
    {
        Vector3f normal, along, up;
    };
    const Face faces[6] = {
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    // The origin is the corner where u and v are 0: for the +z face it is (0.5, -0.5, 0.5). Each
    // face has its own four vertices, 24 in all, so normals stay flat and edges sharp.
    for (const Face& face : faces)
        Grid(mesh, (face.normal - face.along - face.up) * 0.5f, face.along, face.up, 1, 1, face.normal);
}

/// A convex polyhedron's positions and outward faces.
void Icosahedron(MeshGeometry& mesh)
{
    // The twelve corners are (0, ±1, ±phi) and its cyclic shifts, which puts neighbours exactly 2
    // apart.
    const float phi = (1.0f + std::sqrt(5.0f)) * 0.5f;
    for (const float a : {-1.0f, 1.0f})
        for (const float b : {-phi, phi})
        {
            mesh.vertices.emplace_back(0.0f, a, b);
            mesh.vertices.emplace_back(a, b, 0.0f);
            mesh.vertices.emplace_back(b, 0.0f, a);
        }
    // The faces are the triples of vertices two apart from each other (the edge length).
    const UInt32 count = static_cast<UInt32>(mesh.vertices.size());
    auto edge = [&](UInt32 i, UInt32 j) {
        // The next larger distance between corners is about 3.24, so the tolerance only absorbs
        // rounding.
        return std::fabs(Magnitude(mesh.vertices[i] - mesh.vertices[j]) - 2.0f) < 1e-3f;
    };
    // With i < j < k each of the 220 triples is tried once, and 20 of them are faces.
    for (UInt32 i = 0; i < count; ++i)
        for (UInt32 j = i + 1; j < count; ++j)
            for (UInt32 k = j + 1; k < count; ++k)
                if (edge(i, j) && edge(j, k) && edge(i, k))
                    OutwardTriangle(mesh, i, j, k, Vector3f(0, 0, 0));
}

/// Each triangle split in four, the new corners pushed out to the sphere.
void Subdivide(MeshGeometry& mesh)
{
    for (Vector3f& v : mesh.vertices)
        v = Normalize(v);
    std::vector<UInt32> triangles;
    // The old triangles move out, leaving the mesh's list empty for the new ones.
    triangles.swap(mesh.triangles);
    std::vector<std::pair<UInt64, UInt32>> midpoints;
    auto midpoint = [&](UInt32 a, UInt32 b) {
        // The smaller index goes in the upper half, so the edges 2-5 and 5-2 have one key and the
        // two triangles at an edge share its midpoint. The icosahedron's 30 edges bring 12
        // vertices to 42 and 20 faces to 80.
        const UInt64 key = (static_cast<UInt64>(std::min(a, b)) << 32) | std::max(a, b);
        for (const auto& known : midpoints)
            if (known.first == key)
                return known.second;
        mesh.vertices.push_back(Normalize(mesh.vertices[a] + mesh.vertices[b]));
        midpoints.emplace_back(key, static_cast<UInt32>(mesh.vertices.size() - 1));
        return midpoints.back().second;
    };
    for (size_t t = 0; t < triangles.size(); t += 3)
    {
        const UInt32 a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        const UInt32 ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        // The corners keep their triangle's order, so the winding stays outward.
        mesh.triangles.insert(mesh.triangles.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
    }
}

/// Scales the vertices so that no face plane comes nearer the origin than 1.
void EncloseUnitSphere(MeshGeometry& mesh)
{
    // Becomes the smallest distance from the origin to a face plane. This relies on outward faces
    // around the origin, which make each distance positive; dividing by the smallest brings that
    // plane to 1.
    float nearest = std::numeric_limits<float>::max();
    for (size_t t = 0; t < mesh.triangles.size(); t += 3)
    {
        const Vector3f& a = mesh.vertices[mesh.triangles[t]];
        const Vector3f face = Normalize(Cross(mesh.vertices[mesh.triangles[t + 1]] - a,
                                              mesh.vertices[mesh.triangles[t + 2]] - a));
        nearest = std::min(nearest, Dot(face, a));
    }
    // A hair more, so single-precision rounding never puts a face inside.
    const float scale = 1.0001f / nearest;
    for (Vector3f& v : mesh.vertices)
        v = v * scale;
}

void Pyramid(MeshGeometry& mesh)
{
    // The apex is at the origin and the square base at z = 1, reaching from -1 to 1 in x and y.
    mesh.vertices = {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    const Vector3f inside(0.0f, 0.0f, 0.5f);
    // Each side joins the apex to two neighbouring base corners; the last, side 3, uses 4 and 1.
    for (UInt32 side = 0; side < 4; ++side)
        OutwardTriangle(mesh, 0, 1 + side, 1 + (side + 1) % 4, inside);
    OutwardTriangle(mesh, 1, 2, 3, inside);
    OutwardTriangle(mesh, 1, 3, 4, inside);
}

/// Per vertex, the direction of increasing u over its triangles, made
/// orthogonal to the normal; w is -1 where v runs against normal x tangent.
void AddTangents(MeshGeometry& mesh)
{
    // Sums over the triangles at each vertex, so shared vertices get an averaged direction.
    // Normals and uv must have an entry for every vertex.
    std::vector<Vector3f> alongU(mesh.vertices.size(), Vector3f::zero);
    std::vector<Vector3f> alongV(mesh.vertices.size(), Vector3f::zero);
    for (size_t t = 0; t < mesh.triangles.size(); t += 3)
    {
        const UInt32 i[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
        const Vector3f e1 = mesh.vertices[i[1]] - mesh.vertices[i[0]];
        const Vector3f e2 = mesh.vertices[i[2]] - mesh.vertices[i[0]];
        const Vector2f d1 = mesh.uv[i[1]] - mesh.uv[i[0]];
        const Vector2f d2 = mesh.uv[i[2]] - mesh.uv[i[0]];
        // Twice the triangle's signed area in the texture. Near 0 the texture gives no direction
        // and the divisions below would blow up, so the triangle adds nothing.
        const float determinant = d1.x * d2.y - d2.x * d1.y;
        if (std::fabs(determinant) < 1e-12f)
            continue;
        // Solves e1 = u * d1.x + v * d1.y and e2 = u * d2.x + v * d2.y for the directions in which
        // u and v grow.
        const Vector3f u = (e1 * d2.y - e2 * d1.y) / determinant;
        const Vector3f v = (e2 * d1.x - e1 * d2.x) / determinant;
        for (UInt32 corner : i)
        {
            alongU[corner] += u;
            alongV[corner] += v;
        }
    }
    mesh.tangents.resize(mesh.vertices.size());
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
    {
        const Vector3f& n = mesh.normals[v];
        // Takes away the part along the normal, leaving a vector in the surface.
        Vector3f tangent = alongU[v] - n * Dot(n, alongU[v]);
        // A pole's vertex has no u direction of its own: take one across the normal.
        if (SqrMagnitude(tangent) < 1e-12f)
            tangent = Cross(std::fabs(n.y) < 0.9f ? Vector3f(0, 1, 0) : Vector3f(0, 0, 1), n);
        tangent = Normalize(tangent);
        const float w = Dot(Cross(n, tangent), alongV[v]) < 0.0f ? -1.0f : 1.0f;
        mesh.tangents[v] = Vector4f(tangent.x, tangent.y, tangent.z, w);
    }
}
} // namespace

// These names and the comparisons in MakeBuiltinMeshGeometry are kept in step by hand: a new mesh
// needs an entry in both.
const std::vector<std::string>& BuiltinMeshNames()
{
    static const std::vector<std::string> names = {"New-Sphere.fbx", "New-Capsule.fbx", "New-Cylinder.fbx",
                                                    "Cube.fbx",       "New-Plane.fbx",   "Quad.fbx",
                                                    "icosahedron.fbx", "icosphere.fbx",  "pyramid.fbx"};
    return names;
}

// out is emptied first, so earlier geometry is lost even when an unknown name gives false.
bool MakeBuiltinMeshGeometry(const std::string& name, MeshGeometry& out)
{
    out = MeshGeometry();
    if (name == "New-Sphere.fbx")
        Sphere(out);
    else if (name == "New-Capsule.fbx")
        Capsule(out);
    else if (name == "New-Cylinder.fbx")
        Cylinder(out);
    else if (name == "Cube.fbx")
        Cube(out);
    else if (name == "New-Plane.fbx")
        Grid(out, Vector3f(-5, 0, -5), Vector3f(10, 0, 0), Vector3f(0, 0, 10), 10, 10, Vector3f(0, 1, 0));
    else if (name == "Quad.fbx")
        Grid(out, Vector3f(-0.5f, -0.5f, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), 1, 1, Vector3f(0, 0, -1));
    else if (name == "icosahedron.fbx" || name == "icosphere.fbx")
    {
        Icosahedron(out);
        if (name == "icosphere.fbx")
            Subdivide(out);
        // Comes after Subdivide, which moves the vertices and so changes how far the faces are
        // from the origin.
        EncloseUnitSphere(out);
        return true;
    }
    else if (name == "pyramid.fbx")
    {
        Pyramid(out);
        return true;
    }
    else
        return false;
    // Runs last because it reads the finished triangles, normals and texture coordinates.
    AddTangents(out);
    return true;
}
