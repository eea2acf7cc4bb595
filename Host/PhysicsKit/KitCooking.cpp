// Cooking and the cooked format. A cooked stream is
//   "VPK", a kind byte ('C' hull, 'T' triangle mesh, 'L' cloth mesh),
//   u16 version, u16 flags, u32 payload size, the payload, u32 FNV-1a of the payload,
// all little-endian as the stream stores them. Reading checks every part
// (size cap, checksum, counts, indices, finite values) before a mesh is made.

#include "KitInternal.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cstring>

namespace
{
// Written into the header by WriteCooked and compared for equality in ReadCooked, so raising it
// makes streams cooked earlier unreadable. It has to change whenever the layout of a payload does.
constexpr NxU16 kCookedVersion = 1;
// 32 MiB, or 33554432 bytes. ReadCooked compares the header's size with it before allocating the
// buffer, so a corrupt size cannot ask for gigabytes.
constexpr NxU32 kMaxPayload = 32u << 20;
// The flag bits belong to the kind: bit 0 means flipped in a 'T' stream and tearable in an 'L'
// stream. Each reader therefore tests only its own kind's constant.
constexpr NxU16 kFlagFlipped = 1;
/// A cloth mesh that may tear.
constexpr NxU16 kFlagTearable = 1;

// Borrowed, not owned: the stream given to NxInitCooking has to outlive cooking, until
// NxCloseCooking clears the pointer.
NxUserOutputStream* g_CookingOutput = nullptr;
bool g_CookingReady = false;

void CookingReport(const char* message)
{
    // The file and line passed on are those of this helper, so the message itself has to name the
    // cooking function that failed. With no stream set, which includes the time before
    // NxInitCooking, the report goes through KIT_REPORT.
    if (g_CookingOutput != nullptr)
        g_CookingOutput->reportError(NXE_INVALID_PARAMETER, message, __FILE__, __LINE__);
    else
        KIT_REPORT(NXE_INVALID_PARAMETER, message);
}

NxU32 Checksum(const std::vector<NxU8>& bytes)
{
    NxU32 hash = 2166136261u;
    // The byte is mixed in before the multiplication, the order that makes this FNV-1a and not
    // FNV-1. The product relies on unsigned arithmetic wrapping at 32 bits. No bytes at all hash
    // to the starting value, 2166136261.
    const auto step = [&hash](NxU8 byte) { hash = (hash ^ byte) * 16777619u; };
    // Eight bytes at a time through a local block: a header may ask for the
    // largest payload, and a sanitized fuzz build checks and traces every
    // step of a pointer along the bytes, which was most of such an input's
    // time; a block's fixed indices need no check.
    const NxU8* data = bytes.data();
    const size_t whole = bytes.size() / 8;
    for (size_t block = 0; block < whole; ++block)
    {
        NxU8 eight[8];
        std::memcpy(eight, data + block * 8, sizeof eight);
        step(eight[0]);
        step(eight[1]);
        step(eight[2]);
        step(eight[3]);
        step(eight[4]);
        step(eight[5]);
        step(eight[6]);
        step(eight[7]);
    }
    // The bytes left after the last whole block, hashed in the same order, so the result equals
    // that of a plain loop. With 19 bytes, two blocks cover 0 to 15 and this loop takes 16, 17 and
    // 18.
    for (size_t i = whole * 8; i < bytes.size(); ++i)
        step(data[i]);
    return hash;
}

// Builds a payload in memory, because the header's size and the checksum are known only once it is
// complete. Values are appended as their raw bytes without padding, and Reader has to take them
// back in the same order and widths.
class Writer
{
public:
    void U16(NxU16 value) { Raw(&value, sizeof value); }
    void U32(NxU32 value) { Raw(&value, sizeof value); }
    void F32(float value) { Raw(&value, sizeof value); }
    void Vec(const NxVec3& v)
    {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Raw(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const NxU8*>(data);
        payload.insert(payload.end(), bytes, bytes + size);
    }
    std::vector<NxU8> payload;
};

// Walks a payload front to back. Each read returns false when it fails, so loaders can chain reads
// with || and give up at the first bad one; after a failure the reader is not meant to be used
// further.
class Reader
{
public:
    explicit Reader(const std::vector<NxU8>& bytes) : m_Bytes(bytes) {}
    bool U16(NxU16& value) { return Raw(&value, sizeof value); }
    bool U32(NxU32& value) { return Raw(&value, sizeof value); }
    // NaN and infinities fail here, so no vertex or plane read through Vec or F32 can carry one
    // into a mesh.
    bool F32(float& value) { return Raw(&value, sizeof value) && NxIsFinite(value); }
    bool Vec(NxVec3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
    /// A count whose items of itemSize bytes each fit in what is left.
    bool Count(NxU32& count, size_t itemSize)
    {
        // Checked before the caller sizes an array from the count. The count's own four bytes are
        // consumed first: with 40 bytes then left and 12-byte items, 40 / 12 gives 3, so a count
        // of 4 is refused. Dividing what is left, instead of multiplying the count, cannot
        // overflow.
        return U32(count) && static_cast<size_t>(count) <= (m_Bytes.size() - m_Offset) / itemSize;
    }
    bool AtEnd() const { return m_Offset == m_Bytes.size(); }

private:
    bool Raw(void* data, size_t size)
    {
        // The offset never passes the size, so the subtraction cannot wrap. A read that does not
        // fit leaves both the offset and the destination unchanged.
        if (m_Bytes.size() - m_Offset < size)
            return false;
        std::memcpy(data, m_Bytes.data() + m_Offset, size);
        m_Offset += size;
        return true;
    }
    // A reference, not a copy: the payload vector has to outlive the reader and keep its size
    // while it is read.
    const std::vector<NxU8>& m_Bytes;
    size_t m_Offset = 0;
};

// The order of the stores has to match the reads in ReadCooked. The checksum covers the payload
// alone; ReadCooked checks the kind, version and size itself, and leaves the flags to its callers.
void WriteCooked(NxStream& stream, char kind, NxU16 flags, const std::vector<NxU8>& payload)
{
    const NxU8 magic[4] = {'V', 'P', 'K', static_cast<NxU8>(kind)};
    stream.storeBuffer(magic, 4);
    stream.storeWord(kCookedVersion);
    stream.storeWord(flags);
    stream.storeDword(static_cast<NxU32>(payload.size()));
    stream.storeBuffer(payload.data(), static_cast<NxU32>(payload.size()));
    stream.storeDword(Checksum(payload));
}

/// The payload of a cooked stream of the kind, checked; false for anything else.
bool ReadCooked(const NxStream& stream, char kind, NxU16& flags, std::vector<NxU8>& payload)
{
    // Starts zeroed so that a read which fills nothing cannot match the magic.
    NxU8 magic[4] = {0, 0, 0, 0};
    stream.readBuffer(magic, 4);
    if (magic[0] != 'V' || magic[1] != 'P' || magic[2] != 'K' || magic[3] != static_cast<NxU8>(kind))
        return false;
    if (stream.readWord() != kCookedVersion)
        return false;
    flags = stream.readWord();
    const NxU32 size = stream.readDword();
    if (size == 0 || size > kMaxPayload)
        return false;
    payload.assign(size, 0);
    stream.readBuffer(payload.data(), size);
    return stream.readDword() == Checksum(payload);
}

// Gathers points laid out at any stride into a packed array. Copying bytes avoids any alignment
// demand on the source, and widening the index keeps the byte offset from wrapping at 32 bits.
// With a stride of 32, point 2 is read from byte 64.
std::vector<NxVec3> ReadPoints(NxU32 count, NxU32 stride, const void* points)
{
    std::vector<NxVec3> result(count);
    const auto* bytes = static_cast<const unsigned char*>(points);
    for (NxU32 i = 0; i < count; ++i)
        std::memcpy(&result[i].x, bytes + static_cast<size_t>(i) * stride, sizeof(NxVec3));
    return result;
}

/// The hull's faces as vertex loops, each wound counter-clockwise seen from
/// outside, and its outward planes.
bool HullOf(const std::vector<NxVec3>& points, std::vector<NxVec3>& vertices, std::vector<std::vector<NxU32>>& faces,
            std::vector<KitPlane>& planes)
{
    btConvexHullComputer hull;
    // Needs at least one point, since it takes the address of the first. The two zeros are the
    // shrink distance and its clamp, so the hull is not pulled inwards.
    hull.compute(&points[0].x, sizeof(NxVec3), static_cast<int>(points.size()), 0.0f, 0.0f);
    // A solid has at least four corners and four faces; flat, collinear or too few points end
    // here.
    if (hull.vertices.size() < 4 || hull.faces.size() < 4)
        return false;
    // The hull's corners are input points, but the computer returns them
    // from its integer grid (a part in 1e4 off, measured): take the input
    // point each stands for.
    vertices.clear();
    for (int i = 0; i < hull.vertices.size(); ++i)
    {
        const NxVec3 corner = ToNx(hull.vertices[i]);
        const NxVec3* nearest = &points[0];
        for (const NxVec3& point : points)
            if ((point - corner).magnitudeSquared() < (*nearest - corner).magnitudeSquared())
                nearest = &point;
        // One entry is added per hull vertex, in the hull's order, so the vertex numbers held by
        // the hull's edges index this array directly. On a tie the earlier input point is kept.
        vertices.push_back(*nearest);
    }
    NxVec3 centre;
    for (const NxVec3& v : vertices)
        centre += v;
    // The mean of a solid hull's corners lies inside it, which lets the loop below tell outward
    // from inward.
    centre = centre * (1.0f / static_cast<NxReal>(vertices.size()));
    faces.clear();
    planes.clear();
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* edge = first;
        std::vector<NxU32> loop;
        do
        {
            loop.push_back(static_cast<NxU32>(edge->getSourceVertex()));
            // Follows the face's edges round to the first one. The size test bounds the walk: a
            // loop that never closed would stop one entry after it outgrew the vertex count.
            edge = edge->getNextEdgeOfFace();
        } while (edge != first && loop.size() <= vertices.size());
        if (loop.size() < 3)
            continue;
        // Newell's normal of the loop.
        NxVec3 normal;
        for (size_t i = 0; i < loop.size(); ++i)
        {
            const NxVec3& a = vertices[loop[i]];
            const NxVec3& b = vertices[loop[(i + 1) % loop.size()]];
            // Summing over all edges, not taking one corner's cross product, copes with collinear
            // corners and slightly uneven faces. For the unit square (0,0), (1,0), (1,1), (0,1) at
            // z = 0, only the third edge adds to z, (1 - 0) * (1 + 1) = 2, giving (0, 0, 2): twice
            // the area, towards the side that sees it counter-clockwise.
            normal += NxVec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        }
        const NxReal length = normal.magnitude();
        // Written as a negated comparison so that a NaN length is skipped along with a zero one,
        // before the division.
        if (!(length > 0.0f))
            continue;
        normal = normal * (1.0f / length);
        // The normal and the loop are turned together, since reversing only one would break the
        // winding promised above.
        if (normal.dot(vertices[loop[0]] - centre) < 0.0f)
        {
            normal = -normal;
            std::reverse(loop.begin(), loop.end());
        }
        // The furthest corner sets the plane. Corners moved to their input points may no longer be
        // exactly coplanar, and the maximum keeps all of the face on or behind it: projections of
        // 1.0, 1.0 and 1.0001 give 1.0001.
        NxReal distance = -NX_MAX_REAL;
        for (NxU32 index : loop)
            distance = std::max(distance, normal.dot(vertices[index]));
        faces.push_back(loop);
        planes.push_back({normal, distance});
    }
    // Faces may have been skipped above, so the count is tested again; KitReadConvexMesh refuses
    // fewer than four too.
    return faces.size() >= 4;
}
} // namespace

bool NxInitCooking(NxUserAllocator*, NxUserOutputStream* outputStream)
{
    // The allocator is ignored. A null stream is accepted and sends reports to KIT_REPORT; a
    // second call replaces the stream.
    g_CookingOutput = outputStream;
    g_CookingReady = true;
    return true;
}

void NxCloseCooking()
{
    // Only the cooking functions test this flag. The KitRead functions do not, so cooked streams
    // can be loaded while cooking is closed.
    g_CookingReady = false;
    g_CookingOutput = nullptr;
}

bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream)
{
    if (!g_CookingReady || !desc.isValid())
    {
        CookingReport("NxCookConvexMesh: cooking is not initialised or the description is invalid");
        return false;
    }
    std::vector<NxVec3> vertices;
    std::vector<std::vector<NxU32>> faces;
    std::vector<KitPlane> planes;
    // The stream is first touched by WriteCooked below, so a failure here leaves nothing in it.
    if (!HullOf(ReadPoints(desc.numVertices, desc.pointStrideBytes, desc.points), vertices, faces, planes))
    {
        CookingReport("NxCookConvexMesh: the points span no volume");
        return false;
    }
    Writer writer;
    writer.U32(static_cast<NxU32>(vertices.size()));
    for (const NxVec3& v : vertices)
        writer.Vec(v);
    writer.U32(static_cast<NxU32>(faces.size()));
    for (size_t f = 0; f < faces.size(); ++f)
    {
        // A face takes 12 bytes of normal, 4 of distance, 4 of corner count and 4 per corner. A
        // tetrahedron's payload is thus 4 + 4 * 12 + 4 + 4 * (20 + 12) = 184 bytes.
        writer.Vec(planes[f].normal);
        writer.F32(planes[f].distance);
        writer.U32(static_cast<NxU32>(faces[f].size()));
        for (NxU32 index : faces[f])
            writer.U32(index);
    }
    WriteCooked(stream, 'C', 0, writer.payload);
    return true;
}

/// The points and 16-bit triangles of a mesh, as triangle and cloth meshes are cooked.
static std::vector<NxU8> MeshPayload(const NxSimpleTriangleMesh& desc)
{
    Writer writer;
    writer.U32(desc.numVertices);
    for (const NxVec3& v : ReadPoints(desc.numVertices, desc.pointStrideBytes, desc.points))
        writer.Vec(v);
    writer.U32(desc.numTriangles);
    const bool sixteen = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
    const auto* triangles = static_cast<const unsigned char*>(desc.triangles);
    for (NxU32 t = 0; t < desc.numTriangles; ++t)
    {
        // Strides are in bytes. With 16-bit indices and a stride of 6, triangle 2 starts at byte
        // 12 and its indices are at 12, 14 and 16.
        const unsigned char* base = triangles + static_cast<size_t>(t) * desc.triangleStrideBytes;
        for (int k = 0; k < 3; ++k)
        {
            NxU32 index;
            if (sixteen)
            {
                NxU16 small;
                std::memcpy(&small, base + k * sizeof(NxU16), sizeof small);
                index = small;
            }
            else
                std::memcpy(&index, base + k * sizeof(NxU32), sizeof index);
            writer.U16(static_cast<NxU16>(index));
        }
    }
    return writer.payload;
}

bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream)
{
    if (!g_CookingReady || !desc.isValid())
    {
        CookingReport("NxCookTriangleMesh: cooking is not initialised or the description is invalid");
        return false;
    }
    // Indices are cooked as 16 bits, so the highest vertex number, 65534 here, has to fit.
    // KitReadTriangleMesh applies the same limit.
    if (desc.numVertices > 65535)
    {
        CookingReport("NxCookTriangleMesh: a mesh has at most 65535 vertices");
        return false;
    }
    // The triangles keep their winding in the payload; flipping is only recorded as a flag for the
    // reader to hand to the mesh.
    WriteCooked(stream, 'T', (desc.flags & NX_MF_FLIPNORMALS) ? kFlagFlipped : 0, MeshPayload(desc));
    return true;
}

bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream)
{
    // KitReadClothMesh refuses a mesh without triangles, so one is not cooked either.
    if (!g_CookingReady || !desc.isValid() || desc.numTriangles == 0)
    {
        CookingReport("NxCookClothMesh: cooking is not initialised or the description is invalid");
        return false;
    }
    if (desc.numVertices > 65535)
    {
        CookingReport("NxCookClothMesh: a cloth has at most 65535 vertices");
        return false;
    }
    WriteCooked(stream, 'L', (desc.flags & NX_CLOTH_MESH_TEARABLE) ? kFlagTearable : 0, MeshPayload(desc));
    return true;
}

// Returns a mesh the caller owns, or null without a report. Until the final release the unique_ptr
// frees the partly filled mesh on every early return.
KitClothMesh* KitReadClothMesh(const NxStream& stream)
{
    NxU16 flags = 0;
    std::vector<NxU8> payload;
    // Unknown flag bits refuse the stream instead of being ignored.
    if (!ReadCooked(stream, 'L', flags, payload) || (flags & ~kFlagTearable) != 0)
        return nullptr;
    Reader reader(payload);
    auto mesh = std::make_unique<KitClothMesh>();
    NxU32 vertexCount = 0, triangleCount = 0;
    if (!reader.Count(vertexCount, sizeof(NxVec3)) || vertexCount == 0 || vertexCount > 65535)
        return nullptr;
    mesh->vertices.resize(vertexCount);
    for (NxVec3& v : mesh->vertices)
        if (!reader.Vec(v))
            return nullptr;
    if (!reader.Count(triangleCount, 3 * sizeof(NxU16)) || triangleCount == 0)
        return nullptr;
    mesh->indices.resize(static_cast<size_t>(triangleCount) * 3);
    for (NxU16& index : mesh->indices)
        if (!reader.U16(index) || index >= vertexCount)
            return nullptr;
    // Leftover bytes mean the counts do not describe the payload, so the stream is refused even
    // though every read succeeded.
    if (!reader.AtEnd())
        return nullptr;
    mesh->tearable = (flags & kFlagTearable) != 0;
    return mesh.release();
}

KitConvexMesh* KitReadConvexMesh(const NxStream& stream)
{
    NxU16 flags = 0;
    std::vector<NxU8> payload;
    if (!ReadCooked(stream, 'C', flags, payload) || flags != 0)
        return nullptr;
    Reader reader(payload);
    auto mesh = std::make_unique<KitConvexMesh>();
    NxU32 vertexCount = 0, faceCount = 0;
    if (!reader.Count(vertexCount, sizeof(NxVec3)) || vertexCount < 4)
        return nullptr;
    mesh->vertices.resize(vertexCount);
    for (NxVec3& v : mesh->vertices)
        if (!reader.Vec(v))
            return nullptr;
    // 20 bytes is the fixed part of a face: four floats and the corner count. It is a lower bound,
    // as the corners come on top, and the reads below still check each face's own.
    if (!reader.Count(faceCount, 20) || faceCount < 4)
        return nullptr;
    for (NxU32 f = 0; f < faceCount; ++f)
    {
        KitPlane plane;
        NxU32 size = 0;
        // The corner count is checked against the bytes left before the loop is allocated from it.
        if (!reader.Vec(plane.normal) || !reader.F32(plane.distance) || !reader.Count(size, sizeof(NxU32)) ||
            size < 3)
            return nullptr;
        std::vector<NxU32> loop(size);
        for (NxU32& index : loop)
            if (!reader.U32(index) || index >= vertexCount)
                return nullptr;
        mesh->planes.push_back(plane);
        mesh->faces.push_back(std::move(loop));
    }
    if (!reader.AtEnd())
        return nullptr;
    // Left until the vertices, planes and faces are all filled and the payload is known to end
    // where it should.
    mesh->ComputeMassProperties();
    return mesh.release();
}

KitTriangleMesh* KitReadTriangleMesh(const NxStream& stream)
{
    NxU16 flags = 0;
    std::vector<NxU8> payload;
    if (!ReadCooked(stream, 'T', flags, payload) || (flags & ~kFlagFlipped) != 0)
        return nullptr;
    Reader reader(payload);
    auto mesh = std::make_unique<KitTriangleMesh>();
    NxU32 vertexCount = 0, triangleCount = 0;
    if (!reader.Count(vertexCount, sizeof(NxVec3)) || vertexCount == 0 || vertexCount > 65535)
        return nullptr;
    mesh->vertices.resize(vertexCount);
    for (NxVec3& v : mesh->vertices)
        if (!reader.Vec(v))
            return nullptr;
    if (!reader.Count(triangleCount, 3 * sizeof(NxU16)) || triangleCount == 0)
        return nullptr;
    mesh->indices.resize(static_cast<size_t>(triangleCount) * 3);
    for (NxU16& index : mesh->indices)
        if (!reader.U16(index) || index >= vertexCount)
            return nullptr;
    if (!reader.AtEnd())
        return nullptr;
    // Set before Build, so that the mesh is complete, flag included, when Build runs.
    mesh->flipped = (flags & kFlagFlipped) != 0;
    mesh->Build();
    return mesh.release();
}
