#pragma once
#include <cstdint>

/// How a quality level samples and scores velocities.
struct AvoidanceSettings
{
    float velocityBias = 0.7f;
    float desiredVelocityWeight = 0.2f;
    float currentVelocityWeight = 0.1f;
    float sideWeight = 0.8f;
    float timeOfImpactWeight = 1.0f;
    float horizonTime = 2.0f;
    uint8_t divisions = 7;
    uint8_t rings = 3;
    uint8_t depth = 3;
};

/// Chooses the velocity a crowd member tries this step: candidates in a
/// polar pattern around the desired velocity, refined around the best,
/// scored against nearby moving circles and wall segments.
class VelocitySampler
{
public:
    static constexpr int kMaxCircles = 8;
    static constexpr int kMaxSegments = 8;

    void reset()
    {
        m_CircleCount = 0;
        m_SegmentCount = 0;
    }
    void addCircle(const float* position, float radius, float weight, const float* velocity,
                   const float* desiredVelocity);
    void addSegment(const float* start, const float* end);
    /// The number of candidates scored.
    int sample(const float* position, float radius, float speedLimit, const float* velocity,
               const float* desiredVelocity, float* outVelocity, const AvoidanceSettings& settings);
    /// The penalty of one candidate against the member the last sample was
    /// prepared for.
    float score(const float* candidate) const;

private:
    // What a candidate's score reads is worked out once a sample, in x-z:
    // the circle's offset from the member, the velocity the pair's relative
    // velocity is taken against, and the constant term of the time of impact.
    struct Circle
    {
        float position[3];
        float velocity[3];
        float radius;
        float weight;
        float desiredVelocity[3];
        float direction[3];
        float sideNormal[3];
        float offset[2];
        float base[2];
        float separation;
    };
    struct Segment
    {
        float start[3];
        float end[3];
        bool touching;
        float edge[2];
        float fromStart[2];
        float crossing;
    };

    // The centre and up to four rings of 32.
    static constexpr int kMaxPatternPoints = 1 + 4 * 32;

    /// The penalties of four candidates (x and z of each).
    void scoreFour(const float* xs, const float* zs, float* penalties) const;
    void prepare(const float* position, float radius, const float* velocity, const float* desiredVelocity,
                 float speedLimit, const AvoidanceSettings& settings);

    AvoidanceSettings m_Settings;
    float m_InverseHorizon = 0.5f;
    float m_InverseSpeedLimit = 1.0f;
    float m_Velocity[2] = {};
    float m_DesiredVelocity[2] = {};
    Circle m_Circles[kMaxCircles] = {};
    Segment m_Segments[kMaxSegments] = {};
    int32_t m_CircleCount = 0;
    int32_t m_SegmentCount = 0;
};
