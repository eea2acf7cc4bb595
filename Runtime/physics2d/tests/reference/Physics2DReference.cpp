// The 2D reference world: a program of its own that links Box2D and nothing
// of the engine. It reads a scene's data builder source, builds the same
// Box2D world the engine builds by the engine's rules, written out again
// here from their description (the component's mass wins over the shapes,
// triggers count for no mass, friction 0.4 without a material, restitution
// threshold 1, edge lines as two opposed one-sided chains with straight
// ghosts, polygon skins of 0.01), steps it and prints every 50 steps
// "pose <step> <name> <x> <y> <degrees>" for every body, sorted by name: the
// lines the scene's printer script logs in the player.
//
//     physics2d_reference mainData.json [steps]
//
// Scenes it reads are flat (no parents), and their polygons have one reflex
// corner at most, so their convex pieces are forced.

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kSkin = 0.01f;
constexpr float kEdgeWeldSquared = 5.0249997e-5f;

struct Body
{
    std::string name;
    b2Body* body;
    float mass;
};

float Number(const json& fields, const char* name, float fallback)
{
    auto found = fields.find(name);
    return found != fields.end() && found->is_number() ? found->get<float>() : fallback;
}

b2Vec2 Point(const json& value)
{
    return b2Vec2(value.value("x", 0.0f), value.value("y", 0.0f));
}

// A Transform's rotation as the engine keeps it: the stored quaternion made
// unit length (the builder checks it, the loaded Transform checks it again).
struct Rotation
{
    float x, y, z, w;
};

Rotation UnitRotation(const json& rotation)
{
    Rotation q{rotation.value("x", 0.0f), rotation.value("y", 0.0f), rotation.value("z", 0.0f),
               rotation.value("w", 1.0f)};
    for (int pass = 0; pass < 2; ++pass)
    {
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (length >= 1e-5f)
            q = Rotation{q.x / length, q.y / length, q.z / length, q.w / length};
        else
            q = Rotation{0.0f, 0.0f, 0.0f, 1.0f};
    }
    return q;
}

// The rotation matrix of a quaternion, element (row, column), as the engine
// writes it.
struct Matrix3
{
    float m[3][3];
};

Matrix3 RotationMatrix(const Rotation& q)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix3 r;
    r.m[0][0] = 1.0f - (yy + zz);
    r.m[1][0] = xy + wz;
    r.m[2][0] = xz - wy;
    r.m[0][1] = xy - wz;
    r.m[1][1] = 1.0f - (xx + zz);
    r.m[2][1] = yz + wx;
    r.m[0][2] = xz + wy;
    r.m[1][2] = yz - wx;
    r.m[2][2] = 1.0f - (xx + yy);
    return r;
}

// The z Euler angle of the rotation, in [0, 2 pi): the angle a body takes
// from its Transform.
float AngleOf(const json& rotation)
{
    const Matrix3 r = RotationMatrix(UnitRotation(rotation));
    float angle = std::atan2(r.m[1][0], r.m[1][1]);
    if (angle < -0.0001f)
        angle += 6.2831855f;
    else if (angle > 6.2830853f)
        angle -= 6.2831855f;
    return angle;
}

// The scale a collider on its own body builds with: the diagonal of the
// inverse rotation times rotation-and-scale (a root Transform's lossy world
// scale), which rounding keeps from being exactly the stored scale.
b2Vec2 LossyScaleOf(const json& transform)
{
    const Rotation q = UnitRotation(transform.value("m_LocalRotation", json::object()));
    const json scaleSource = transform.value("m_LocalScale", json::object());
    const float scale[3] = {scaleSource.value("x", 1.0f), scaleSource.value("y", 1.0f), scaleSource.value("z", 1.0f)};
    const Matrix3 r = RotationMatrix(q);
    const Matrix3 inverse = RotationMatrix(Rotation{-q.x, -q.y, -q.z, q.w});
    float diagonal[2];
    for (int i = 0; i < 2; ++i)
        diagonal[i] = inverse.m[i][0] * (r.m[0][i] * scale[i]) + inverse.m[i][1] * (r.m[1][i] * scale[i]) +
                      inverse.m[i][2] * (r.m[2][i] * scale[i]);
    return b2Vec2(diagonal[0], diagonal[1]);
}

// The engine's mass rule: the summed shapes give the centre and the shape
// of the inertia, the component's mass the rest.
void ApplyMassRule(b2Body& body, float mass)
{
    float total = 0.0f, inertia = 0.0f;
    b2Vec2 weighted(0.0f, 0.0f);
    for (b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (fixture->IsSensor() || fixture->GetDensity() == 0.0f)
            continue;
        b2MassData piece;
        fixture->GetMassData(&piece);
        total += piece.mass;
        weighted += piece.mass * piece.center;
        inertia += piece.I;
    }
    b2Vec2 centroid(0.0f, 0.0f);
    if (total > 0.0f)
        centroid = (1.0f / total) * weighted;
    else
        total = 1.0f;
    float centroidInertia = 1.0f;
    if (inertia > 0.0f)
        centroidInertia = (inertia - total * b2Dot(centroid, centroid)) * (mass / total);
    b2MassData data;
    data.mass = mass;
    data.center = centroid;
    data.I = centroidInertia + mass * b2Dot(centroid, centroid);
    body.SetMassData(&data);
}

b2FixtureDef Fixture(const json& fields, const std::map<int, json>& objects)
{
    b2FixtureDef definition;
    definition.friction = 0.4f;
    definition.restitution = 0.0f;
    auto material = fields.find("m_Material");
    if (material != fields.end() && material->is_object() && material->contains("id"))
    {
        const json& m = objects.at(material->at("id").get<int>())["fields"];
        definition.friction = std::clamp(Number(m, "friction", 0.4f), 0.0f, 100000.0f);
        definition.restitution = std::clamp(Number(m, "bounciness", 0.0f), 0.0f, 1.0f);
    }
    definition.restitutionThreshold = 1.0f;
    definition.density = 1.0f;
    definition.isSensor = fields.value("m_IsTrigger", false);
    return definition;
}

// Shapes in the frame of the body they hang on. The body carries its
// Transform's pose, so a collider on its own body builds with the scale
// alone; one on the ground builds in world coordinates.
struct Frame
{
    b2Transform pose;
    b2Vec2 scale;
};

b2Vec2 ToFrame(const b2Vec2& point, const Frame& frame)
{
    return b2Mul(frame.pose, b2Vec2(frame.scale.x * point.x, frame.scale.y * point.y));
}

void AddBox(b2Body& body, const json& fields, const std::map<int, json>& objects, const Frame& frame)
{
    const b2Vec2 size = fields.contains("m_Size") ? Point(fields["m_Size"]) : b2Vec2(1.0f, 1.0f);
    const b2Vec2 center = fields.contains("m_Center") ? Point(fields["m_Center"]) : b2Vec2(0.0f, 0.0f);
    const b2Vec2 h(std::max(size.x, 1e-4f) * 0.5f, std::max(size.y, 1e-4f) * 0.5f);
    const b2Vec2 corners[4] = {ToFrame(b2Vec2(center.x - h.x, center.y - h.y), frame),
                               ToFrame(b2Vec2(center.x + h.x, center.y - h.y), frame),
                               ToFrame(b2Vec2(center.x + h.x, center.y + h.y), frame),
                               ToFrame(b2Vec2(center.x - h.x, center.y + h.y), frame)};
    b2PolygonShape shape;
    shape.Set(corners, 4);
    shape.m_radius = kSkin;
    b2FixtureDef definition = Fixture(fields, objects);
    definition.shape = &shape;
    body.CreateFixture(&definition);
}

void AddCircle(b2Body& body, const json& fields, const std::map<int, json>& objects, const Frame& frame)
{
    b2CircleShape shape;
    shape.m_p = ToFrame(fields.contains("m_Center") ? Point(fields["m_Center"]) : b2Vec2(0.0f, 0.0f), frame);
    shape.m_radius = std::clamp(Number(fields, "m_Radius", 0.5f) * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y)),
                                1e-4f, 1e6f);
    b2FixtureDef definition = Fixture(fields, objects);
    definition.shape = &shape;
    body.CreateFixture(&definition);
}

void AddEdge(b2Body& body, const json& fields, const std::map<int, json>& objects, const Frame& frame)
{
    std::vector<b2Vec2> points;
    for (const json& point : fields["m_Points"])
    {
        const b2Vec2 p = ToFrame(Point(point), frame);
        if (!points.empty() && b2DistanceSquared(p, points.back()) <= kEdgeWeldSquared)
            continue;
        points.push_back(p);
    }
    if (points.size() < 2)
        return;
    const size_t n = points.size();
    std::vector<b2Vec2> backward(points.rbegin(), points.rend());
    const b2Vec2 before = 2.0f * points[0] - points[1];
    const b2Vec2 after = 2.0f * points[n - 1] - points[n - 2];
    b2ChainShape front, back;
    front.CreateChain(points.data(), static_cast<int32>(n), before, after);
    back.CreateChain(backward.data(), static_cast<int32>(n), after, before);
    front.m_radius = back.m_radius = kSkin;
    for (b2ChainShape* chain : {&front, &back})
    {
        b2FixtureDef definition = Fixture(fields, objects);
        definition.shape = chain;
        body.CreateFixture(&definition);
    }
}

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b)
{
    return b2Cross(a - o, b - o);
}

// A path with at most one reflex corner: convex as it is, or cut from that
// corner to the corner opposite it into its two forced pieces.
void AddPolygon(b2Body& body, const json& fields, const std::map<int, json>& objects, const Frame& frame)
{
    const json& paths = fields["m_Poly"]["m_Paths"];
    if (paths.empty())
        return;
    std::vector<b2Vec2> path;
    for (const json& point : paths[0])
        path.push_back(ToFrame(Point(point), frame));
    const size_t n = path.size();
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i)
        area += b2Cross(path[i], path[(i + 1) % n]);
    if (area < 0.0f)
        std::reverse(path.begin(), path.end());
    std::vector<std::vector<b2Vec2>> pieces;
    size_t reflex = n;
    for (size_t i = 0; i < n; ++i)
    {
        if (Cross(path[(i + n - 1) % n], path[i], path[(i + 1) % n]) < 0.0f)
            reflex = i;
    }
    if (reflex == n)
        pieces.push_back(path);
    else
    {
        const size_t opposite = (reflex + n / 2) % n;
        std::vector<b2Vec2> first, second;
        for (size_t i = reflex;; i = (i + 1) % n)
        {
            first.push_back(path[i]);
            if (i == opposite)
                break;
        }
        for (size_t i = opposite;; i = (i + 1) % n)
        {
            second.push_back(path[i]);
            if (i == reflex)
                break;
        }
        pieces.push_back(first);
        pieces.push_back(second);
    }
    for (const std::vector<b2Vec2>& piece : pieces)
    {
        b2PolygonShape shape;
        shape.Set(piece.data(), static_cast<int32>(piece.size()));
        shape.m_radius = kSkin;
        b2FixtureDef definition = Fixture(fields, objects);
        definition.shape = &shape;
        body.CreateFixture(&definition);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s mainData.json [steps]\n", argv[0]);
        return 2;
    }
    const int steps = argc > 2 ? std::atoi(argv[2]) : 500;
    std::ifstream in(argv[1]);
    const json source = json::parse(in);
    std::map<int, json> objects;
    for (const json& object : source["objects"])
        objects[object["id"].get<int>()] = object;

    b2Vec2 gravity(0.0f, -9.81f);
    float fixedStep = 0.02f;
    int velocityIterations = 8, positionIterations = 3;
    for (const auto& [id, object] : objects)
    {
        const json& fields = object.value("fields", json::object());
        if (object["class"] == "Physics2DSettings")
        {
            if (fields.contains("m_Gravity"))
                gravity = Point(fields["m_Gravity"]);
            velocityIterations = std::max(1, fields.value("m_VelocityIterations", 8));
            positionIterations = std::max(1, fields.value("m_PositionIterations", 3));
        }
        if (object["class"] == "TimeManager")
            fixedStep = Number(fields, "Fixed Timestep", 0.02f);
    }

    b2World world(gravity);
    b2BodyDef groundDefinition;
    b2Body* ground = world.CreateBody(&groundDefinition);

    // The engine activates a loaded scene's game objects in file order; each
    // makes its body, then its colliders' fixtures, in component order.
    std::map<int, Body> bodies;
    for (const auto& [id, gameObject] : objects)
    {
        if (gameObject["class"] != "GameObject")
            continue;
        const json& components = gameObject["fields"]["m_Component"];
        json transform = objects.at(components[0]["second"]["id"].get<int>())["fields"];
        if (!transform.contains("m_LocalPosition"))
            transform["m_LocalPosition"] = json::object();
        if (!transform.contains("m_LocalRotation"))
            transform["m_LocalRotation"] = json::object();
        for (const json& entry : components)
        {
            const json& object = objects.at(entry["second"]["id"].get<int>());
            if (object["class"] != "Rigidbody2D")
                continue;
            const json& fields = object["fields"];
            b2BodyDef definition;
            definition.type = fields.value("m_IsKinematic", false) ? b2_kinematicBody : b2_dynamicBody;
            definition.position = Point(transform["m_LocalPosition"]);
            definition.angle = AngleOf(transform["m_LocalRotation"]);
            definition.linearDamping = Number(fields, "m_LinearDrag", 0.0f);
            definition.angularDamping = Number(fields, "m_AngularDrag", 0.05f);
            definition.gravityScale = Number(fields, "m_GravityScale", 1.0f);
            definition.bullet = fields.value("m_CollisionDetection", 0) == 1;
            Body body{gameObject["fields"]["m_Name"].get<std::string>(), world.CreateBody(&definition),
                      std::clamp(Number(fields, "m_Mass", 1.0f), 0.0001f, 1000000.0f)};
            ApplyMassRule(*body.body, body.mass);
            bodies[id] = body;
        }
        auto owner = bodies.find(id);
        b2Body* body = owner != bodies.end() ? owner->second.body : ground;
        const Frame frame = owner != bodies.end()
                                ? Frame{b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)), LossyScaleOf(transform)}
                                : Frame{b2Transform(Point(transform["m_LocalPosition"]),
                                                    b2Rot(AngleOf(transform["m_LocalRotation"]))),
                                        b2Vec2(1.0f, 1.0f)};
        for (const json& entry : components)
        {
            const json& object = objects.at(entry["second"]["id"].get<int>());
            const std::string cls = object["class"];
            const json& fields = object["fields"];
            if (cls == "BoxCollider2D")
                AddBox(*body, fields, objects, frame);
            else if (cls == "CircleCollider2D")
                AddCircle(*body, fields, objects, frame);
            else if (cls == "EdgeCollider2D")
                AddEdge(*body, fields, objects, frame);
            else if (cls == "PolygonCollider2D")
                AddPolygon(*body, fields, objects, frame);
            else
                continue;
            if (owner != bodies.end())
                ApplyMassRule(*body, owner->second.mass);
        }
    }

    std::vector<const Body*> sorted;
    for (const auto& [id, body] : bodies)
        sorted.push_back(&body);
    std::sort(sorted.begin(), sorted.end(), [](const Body* a, const Body* b) { return a->name < b->name; });
    for (int step = 0; step <= steps; ++step)
    {
        if (step % 50 == 0)
        {
            for (const Body* body : sorted)
                std::printf("pose %d %s %.9g %.9g %.9g\n", step, body->name.c_str(), body->body->GetPosition().x,
                            body->body->GetPosition().y, body->body->GetAngle() * kRadiansToDegrees);
        }
        if (step < steps)
            world.Step(fixedStep, velocityIterations, positionIterations);
    }
    return 0;
}
