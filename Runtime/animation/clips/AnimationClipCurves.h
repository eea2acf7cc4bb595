#pragma once
// The records an animation clip keeps its legacy curves and its events in,
// with their serialized forms. Each curve record caches the hash the legacy
// binding computes from its names (0 until computed).

#include "Runtime/core/math/AnimationCurve.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/SerializeTraits.h"

#include <string>
#include <vector>

class MonoScript;
class AnimationState;

/// The curve of one transform path (a rotation, position or scale).
template <class Curve>
struct PathCurve
{
    static const char* GetTypeString();

    std::string path;
    Curve curve;
    mutable unsigned hash = 0;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
        transfer.Align();
    }
};
using QuaternionCurve = PathCurve<AnimationCurveQuat>;
using Vector3Curve = PathCurve<AnimationCurveVec3>;
template <>
inline const char* QuaternionCurve::GetTypeString()
{
    return "QuaternionCurve";
}
template <>
inline const char* Vector3Curve::GetTypeString()
{
    return "Vector3Curve";
}

struct PPtrKeyframe
{
    static const char* GetTypeString() { return "PPtrKeyframe"; }

    float time = 0.0f;
    PPtr<Object> value;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

/// The curve of one property of a component (a float or an object
/// reference), named by path, class, script and attribute.
template <class Curve>
struct PropertyCurve
{
    static const char* GetTypeString();

    Curve curve;
    std::string attribute;
    std::string path;
    int classID = 0;
    PPtr<MonoScript> script;
    mutable unsigned hash = 0;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Align();
        transfer.Transfer(path, "path");
        transfer.Align();
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};
using FloatCurve = PropertyCurve<AnimationCurve>;
using PPtrCurve = PropertyCurve<std::vector<PPtrKeyframe>>;
template <>
inline const char* FloatCurve::GetTypeString()
{
    return "FloatCurve";
}
template <>
inline const char* PPtrCurve::GetTypeString()
{
    return "PPtrCurve";
}

/// A script call a clip asks for at a time. stateSender is set only while
/// the event's function runs.
struct AnimationEvent
{
    static const char* GetTypeString() { return "AnimationEvent"; }

    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    int messageOptions = 0;
    AnimationState* stateSender = nullptr;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Align();
        transfer.Transfer(stringParameter, "data");
        transfer.Align();
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};
