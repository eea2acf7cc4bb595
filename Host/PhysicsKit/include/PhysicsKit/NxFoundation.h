#pragma once
// The physics kit's foundation: its math types (single precision, row-major
// 3x3 matrices, quaternions stored x y z w), the allocator and output
// stream the engine hands it, and the byte stream cooked meshes travel in.
// Everything here is plain data or an interface; no Bullet type shows.

#include <cmath>
#include <cstddef>
#include <cstdint>

typedef std::uint8_t NxU8;
typedef std::uint16_t NxU16;
typedef std::uint32_t NxU32;
typedef std::int32_t NxI32;
typedef float NxReal;

/// The version number the kit answers to.
constexpr NxU32 NX_PHYSICS_SDK_VERSION = 0x02080300;
constexpr NxReal NX_MAX_REAL = 3.4028235e38f;

inline bool NxIsFinite(NxReal value)
{
    return std::isfinite(value);
}

struct NxVec3
{
    NxReal x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr NxVec3() = default;
    constexpr NxVec3(NxReal ax, NxReal ay, NxReal az) : x(ax), y(ay), z(az) {}

    NxVec3 operator+(const NxVec3& v) const { return NxVec3(x + v.x, y + v.y, z + v.z); }
    NxVec3 operator-(const NxVec3& v) const { return NxVec3(x - v.x, y - v.y, z - v.z); }
    NxVec3 operator-() const { return NxVec3(-x, -y, -z); }
    NxVec3 operator*(NxReal s) const { return NxVec3(x * s, y * s, z * s); }
    NxVec3& operator+=(const NxVec3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    bool operator==(const NxVec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const NxVec3& v) const { return !(*this == v); }
    NxReal dot(const NxVec3& v) const { return x * v.x + y * v.y + z * v.z; }
    NxVec3 cross(const NxVec3& v) const { return NxVec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }
    NxReal magnitudeSquared() const { return x * x + y * y + z * z; }
    NxReal magnitude() const { return std::sqrt(magnitudeSquared()); }
    bool isFinite() const { return NxIsFinite(x) && NxIsFinite(y) && NxIsFinite(z); }
};

struct NxQuat
{
    NxReal x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr NxQuat() = default;
    constexpr NxQuat(NxReal ax, NxReal ay, NxReal az, NxReal aw) : x(ax), y(ay), z(az), w(aw) {}
    bool isFinite() const { return NxIsFinite(x) && NxIsFinite(y) && NxIsFinite(z) && NxIsFinite(w); }
};

/// Row-major: m[row][column]; multiplies column vectors.
struct NxMat33
{
    NxReal m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    static NxMat33 identity() { return NxMat33(); }
    /// The rotation of a unit quaternion.
    static NxMat33 fromQuat(const NxQuat& q);
    /// The unit quaternion of a rotation matrix (trace method).
    NxQuat toQuat() const;
    NxVec3 operator*(const NxVec3& v) const
    {
        return NxVec3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                      m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
    }
    NxMat33 operator*(const NxMat33& b) const;
    NxMat33 transpose() const;
    bool isFinite() const;
};

/// A rigid pose: rotation M, then translation t.
struct NxMat34
{
    NxMat33 M;
    NxVec3 t;

    NxVec3 operator*(const NxVec3& point) const { return M * point + t; }
    NxMat34 operator*(const NxMat34& b) const { return NxMat34{M * b.M, M * b.t + t}; }
    /// The inverse of a rigid pose.
    NxMat34 inverseRT() const
    {
        const NxMat33 r = M.transpose();
        return NxMat34{r, -(r * t)};
    }
    bool isFinite() const { return M.isFinite() && t.isFinite(); }
};

struct NxBounds3
{
    NxVec3 min = NxVec3(NX_MAX_REAL, NX_MAX_REAL, NX_MAX_REAL);
    NxVec3 max = NxVec3(-NX_MAX_REAL, -NX_MAX_REAL, -NX_MAX_REAL);

    void setEmpty() { *this = NxBounds3(); }
    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void include(const NxVec3& p);
    bool intersects(const NxBounds3& b) const
    {
        return !(b.min.x > max.x || min.x > b.max.x || b.min.y > max.y || min.y > b.max.y || b.min.z > max.z ||
                 min.z > b.max.z);
    }
    void fatten(NxReal distance);
};

/// Origin and unit direction.
struct NxRay
{
    NxVec3 orig;
    NxVec3 dir;
};

struct NxSphere
{
    NxVec3 center;
    NxReal radius = 0.0f;
};

struct NxSegment
{
    NxVec3 p0;
    NxVec3 p1;
};

/// The segment from p0 to p1 swept by radius.
struct NxCapsule : NxSegment
{
    NxReal radius = 0.0f;
};

enum NxErrorCode
{
    NXE_NO_ERROR = 0,
    NXE_INVALID_PARAMETER = 1,
    NXE_INVALID_OPERATION = 2,
    NXE_OUT_OF_MEMORY = 3,
    NXE_INTERNAL_ERROR = 4,
    NXE_ASSERTION = 5,
    NXE_DB_INFO = 6,
    NXE_DB_WARNING = 7,
    NXE_DB_PRINT = 8,
};

enum NxAssertResponse
{
    NX_AR_CONTINUE = 0,
    NX_AR_IGNORE = 1,
    NX_AR_BREAKPOINT = 2,
};

/// Every byte the kit (and Bullet under it) allocates comes from here. All
/// entries must return 16-byte aligned memory; the kit may call them from
/// any thread that calls it.
class NxUserAllocator
{
public:
    virtual ~NxUserAllocator() = default;
    virtual void* mallocDEBUG(size_t size, const char* fileName, int line) = 0;
    virtual void* mallocDEBUG(size_t size, const char* fileName, int line, const char* className, int type) = 0;
    virtual void* malloc(size_t size) = 0;
    virtual void* malloc(size_t size, int type) = 0;
    virtual void* realloc(void* memory, size_t size) = 0;
    virtual void free(void* memory) = 0;
};

/// Where the kit reports refused calls, invalid descriptions and its warnings.
class NxUserOutputStream
{
public:
    virtual ~NxUserOutputStream() = default;
    virtual void reportError(NxErrorCode code, const char* message, const char* file, int line) = 0;
    virtual NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void print(const char* message) = 0;
};

/// The byte stream cooked meshes are written to and read from. Reads past
/// the end must leave the destination untouched; the kit checks what it
/// reads (a cooked stream carries its own size and checksum).
class NxStream
{
public:
    virtual ~NxStream() = default;
    virtual NxU8 readByte() const = 0;
    virtual NxU16 readWord() const = 0;
    virtual NxU32 readDword() const = 0;
    virtual float readFloat() const = 0;
    virtual double readDouble() const = 0;
    virtual void readBuffer(void* buffer, NxU32 size) const = 0;
    virtual NxStream& storeByte(NxU8 value) = 0;
    virtual NxStream& storeWord(NxU16 value) = 0;
    virtual NxStream& storeDword(NxU32 value) = 0;
    virtual NxStream& storeFloat(float value) = 0;
    virtual NxStream& storeDouble(double value) = 0;
    virtual NxStream& storeBuffer(const void* buffer, NxU32 size) = 0;
};
