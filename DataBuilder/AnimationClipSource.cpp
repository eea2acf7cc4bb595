/*
 * Turns one JSON "clip" entry into the curves, events and muscle data of an AnimationClip.
 * FillAnimationClipFromSource is the way in and hands the work to Fill, which sets the sample rate
 * before anything else because Euler baking and the muscle clip read it back from the clip. The
 * helpers stop at the first bad value by throwing a SourceFault, which the entry point turns into
 * error text, as it does a JSON library exception. References to scripts and objects go through
 * the caller's resolver, and only the instance ID it yields is stored. The clip is written while
 * the entry is read, so after a failure it can hold part of the source.
 */
#include "DataBuilder/AnimationClipSource.h"

#include "DataBuilder/sarvel/SarvelSources.h"
#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/clips/CurveEditing.h"
#include "Runtime/core/animationbinding/AnimationBindingCache.h"
#include "Runtime/core/utilities/LogReport.h"

#include <zlib.h>

#include <cmath>
#include <limits>

using nlohmann::json;

namespace
{
constexpr float kDegreesToRadians = 0.017453292519943295f;

// Every malformed entry throws this with the reason; the fill catches it.
struct SourceFault
{
    // The bare reason; the catch in FillAnimationClipFromSource puts "clip" in front of it.
    std::string message;
};

// Being noreturn, it lets callers use a value straight after the check, as Member does with its
// iterator.
[[noreturn]] void Fail(const std::string& message)
{
    throw SourceFault{message};
}

// The result refers into object, so object must outlive it. A value that is not a JSON object
// finds nothing and gets the same "missing" message.
const json& Member(const json& object, const char* key)
{
    const json::const_iterator found = object.find(key);
    if (found == object.end())
        Fail(FormatString("missing \"%s\"", key));
    return *found;
}

// JSON has no literal for infinity, hence the two string spellings.
float Number(const json& value, const char* what)
{
    if (value.is_string())
    {
        const std::string text = value.get<std::string>();
        if (text == "inf")
            return std::numeric_limits<float>::infinity();
        if (text == "-inf")
            return -std::numeric_limits<float>::infinity();
    }
    // Any other string ends up here as well, so "1.5" in quotes is refused, not converted.
    if (!value.is_number())
        Fail(FormatString("%s must be a number or \"inf\"", what));
    return value.get<float>();
}

// The fallback stands in for a missing key only. A key that is present with the wrong type, null
// included, makes get throw a json::exception, which FillAnimationClipFromSource reports.
template <class T>
T Optional(const json& object, const char* key, T fallback)
{
    const json::const_iterator found = object.find(key);
    return found == object.end() ? fallback : found->get<T>();
}

/// The components of a key value: a number for floats, an array otherwise.
template <class T>
T Value(const json& value, const char* what)
{
    // The components are written through a pointer into result, so one body serves floats, vectors
    // and quaternions.
    T result = CurveValueTraits<T>::Zero();
    float* components = CurveValueTraits<T>::Components(result);
    constexpr int count = CurveValueTraits<T>::kComponents;
    if constexpr (count == 1)
        components[0] = Number(value, what);
    else
    {
        // The length must match exactly: a rotation key with three numbers is an error, not a
        // quaternion with one component left at its start value.
        if (!value.is_array() || value.size() != static_cast<size_t>(count))
            Fail(FormatString("%s must be an array of %d numbers", what, count));
        for (int c = 0; c < count; ++c)
            components[c] = Number(value[static_cast<size_t>(c)], what);
    }
    return result;
}

/// The keys of a curve; smooth tangents when no key gives slopes.
template <class T>
void ReadKeys(const json& keys, TypedAnimationCurve<T>& curve)
{
    // A range-for over a JSON object would quietly walk its values, so anything but an array is
    // turned away first.
    if (!keys.is_array())
        Fail("\"keys\" must be an array");
    // Decided for the curve as a whole: a single "in" or "out" on one key turns smoothing off for
    // all of them, and keys without slopes then keep what the keyframe's constructor gave them.
    bool anySlope = false;
    for (const json& key : keys)
    {
        TypedKeyframe<T> frame(Number(Member(key, "t"), "t"), Value<T>(Member(key, "v"), "v"));
        const bool hasIn = key.contains("in");
        const bool hasOut = key.contains("out");
        anySlope = anySlope || hasIn || hasOut;
        if (hasIn)
            frame.inSlope = Value<T>(key["in"], "in");
        if (hasOut)
            frame.outSlope = Value<T>(key["out"], "out");
        // A negative index means the curve did not take the key, which is reported as a repeated
        // time.
        if (curve.AddKey(frame) < 0)
            Fail(FormatString("two keys at time %g", static_cast<double>(frame.time)));
    }
    // Smoothing waits until all keys are in, because a tangent depends on the neighbouring keys.
    if (!anySlope)
    {
        for (int k = 0; k < curve.GetKeyCount(); ++k)
            CalculateSmoothTangent(curve, k, 0.0f);
    }
}

// Sets both ends even if the source names neither; an omitted "pre" or "post" means 8.
template <class T>
void ReadWrapModes(const json& source, TypedAnimationCurve<T>& curve)
{
    curve.SetPreInfinity(Optional<int>(source, "pre", 8));
    curve.SetPostInfinity(Optional<int>(source, "post", 8));
}

/// Euler keys (degrees) sampled at the sample rate into quaternion keys.
void BakeEulerCurve(const json& source, float sampleRate, AnimationCurveQuat& curve)
{
    // Interpolation happens on the angles, before conversion. A turn from 0 to 360 degrees
    // therefore survives as many small steps, whereas quaternions made from its two end keys alone
    // would describe the same orientation twice.
    AnimationCurveVec3 euler;
    ReadKeys(Member(source, "euler"), euler);
    if (euler.GetKeyCount() == 0)
        return;
    const float start = euler.GetKey(0).time;
    const float stop = euler.GetKey(euler.GetKeyCount() - 1).time;
    // Keys from 0 to 0.5 s at 60 per second give ceil(29.9999) = 30 intervals and 31 samples. The
    // small subtraction keeps a product such as 30.00001 from rounding up to an extra interval. A
    // lone key has length zero, and max raises its count to 1.
    const int frames = std::max(1, static_cast<int>(std::ceil((stop - start) * sampleRate - 1e-4f)));
    for (int frame = 0; frame <= frames; ++frame)
    {
        // The last sample sits on the final key, not on the grid: a curve of 0.52 s at 10 per
        // second is sampled at 0, 0.1 and so on to 0.5, then at 0.52 instead of 0.6.
        const float time = frame == frames ? stop : start + static_cast<float>(frame) / sampleRate;
        const Vector3f degrees = euler.EvaluateClamped(time);
        curve.AddKey(TypedKeyframe<Quaternionf>(time, EulerToQuaternion(degrees * kDegreesToRadians)));
    }
    // A quaternion and its negative are the same rotation, but blending between opposite signs
    // takes the long way round. This compares neighbours, so it runs once all samples are in.
    EnsureQuaternionContinuity(curve);
}

// A missing or null "script" is valid and gives an empty pointer; only a reference the resolver
// refuses is an error.
PPtr<MonoScript> ReadScript(const json& source, const ClipReferenceResolver& resolve)
{
    PPtr<MonoScript> script;
    const json::const_iterator found = source.find("script");
    if (found == source.end() || found->is_null())
        return script;
    int instanceID = 0;
    std::string error;
    if (!resolve(*found, "MonoScript", instanceID, error))
        Fail("script: " + error);
    script.SetInstanceID(instanceID);
    return script;
}

// Null is an accepted empty reference, so an object key may hold "v": null, though "v" itself must
// be there. The what argument names the field in the error text.
PPtr<Object> ReadObject(const json& reference, const ClipReferenceResolver& resolve, const char* what)
{
    PPtr<Object> object;
    if (reference.is_null())
        return object;
    int instanceID = 0;
    std::string error;
    if (!resolve(reference, "Object", instanceID, error))
        Fail(std::string(what) + ": " + error);
    object.SetInstanceID(instanceID);
    return object;
}

// An absent list adds nothing, and records are appended to whatever the clip already holds.
template <class Records>
void ReadVectorCurves(const json& entry, const char* key, Records& records)
{
    const json::const_iterator list = entry.find(key);
    if (list == entry.end())
        return;
    for (const json& source : *list)
    {
        records.emplace_back();
        records.back().path = Member(source, "path").get<std::string>();
        ReadKeys(Member(source, "keys"), records.back().curve);
        ReadWrapModes(source, records.back().curve);
    }
}

/// A property curve's names: path, attribute, class and script.
template <class Record>
Record ReadPropertyCurve(const json& source, const ClipReferenceResolver& resolve)
{
    // Here "path" may be left out, unlike in position, scale and rotation curves; "attribute" and
    // "classID" are required.
    Record record;
    record.path = Optional<std::string>(source, "path", "");
    record.attribute = Member(source, "attribute").get<std::string>();
    record.classID = Member(source, "classID").get<int>();
    record.script = ReadScript(source, resolve);
    return record;
}

// Hashes the raw bytes without a terminator, so names that differ only in case get different
// values.
unsigned Crc32(const std::string& text)
{
    return static_cast<unsigned>(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// Class and custom type decide how the attribute is encoded: a hash, a value set by a custom
// binding, or a small Transform code.
GenericBinding ReadBinding(const json& source, const ClipReferenceResolver& resolve)
{
    GenericBinding binding{};
    binding.path = Crc32(Optional<std::string>(source, "path", ""));
    const int classID = Member(source, "classID").get<int>();
    binding.classID = static_cast<UInt16>(classID);
    binding.customType = static_cast<UInt8>(Optional<int>(source, "customType", 0));
    binding.isPPtrCurve = Optional<bool>(source, "pptr", false) ? 1 : 0;
    binding.script = ReadScript(source, resolve).GetInstanceID();
    const std::string attribute = Member(source, "attribute").get<std::string>();
    // This case must precede the general custom-type test, which a muscle binding would match too
    // and so be looked up in the binding cache.
    if (classID == ClassID(Animator) && binding.customType == kMuscleCustomType)
        // A muscle or motion curve of the animator: the slot table, not the
        // attribute, places it; the attribute's hash only names it.
        binding.attribute = Crc32(attribute);
    else if (binding.customType != 0)
    {
        // The custom binding is handed the binding itself to fill in, and also the pptr flag, so
        // that flag has to be read before this point.
        IAnimationBinding* custom = GetAnimationBindingCache().GetCustomBinding(binding.customType);
        if (custom == nullptr || !custom->ParseAttribute(attribute, binding.isPPtrCurve != 0, binding))
            Fail(FormatString("custom type %d does not know the attribute \"%s\"", binding.customType,
                              attribute.c_str()));
    }
    else if (classID == ClassID(Transform))
    {
        // Transform attributes are stored as codes 1 to 3, not hashes, so another name cannot be
        // passed on and is an error.
        if (attribute == "m_LocalPosition")
            binding.attribute = 1;
        else if (attribute == "m_LocalRotation")
            binding.attribute = 2;
        else if (attribute == "m_LocalScale")
            binding.attribute = 3;
        else
            Fail("a Transform binding animates m_LocalPosition, m_LocalRotation or m_LocalScale");
    }
    else
        binding.attribute = Crc32(attribute);
    return binding;
}

// Builds the muscle constant and its bindings side by side and hands both over at the end. The
// constant is built with the local allocator, so it must not be used once this function returns.
void ReadMuscleClip(const json& source, AnimationClip& clip, const ClipReferenceResolver& resolve)
{
    const float start = Optional<float>(source, "start", 0.0f);
    const float stop = Optional<float>(source, "stop", 1.0f);
    const std::vector<sarvelsources::CurveSource> curves = sarvelsources::ReadCurves(source);
    sarvel::memory::ChainedAllocator allocator(4096);
    sarvel::ClipMuscleConstant* muscle =
        sarvelsources::BuildClip(curves, start, stop, clip.GetSampleRate(), allocator);
    if (muscle == nullptr)
        Fail("the muscle clip could not be built");
    AnimationClipBindingConstant bindings;
    for (const json& binding : Member(source, "bindings"))
        bindings.genericBindings.push_back(ReadBinding(binding, resolve));
    // Bindings carry no curve number and claim curves in order. A position and a rotation take 3 +
    // 4 = 7, so seven sources must exist; a wrong total would leave curves attached to the wrong
    // property.
    const size_t bound = GetBoundCurveCount(bindings.genericBindings);
    if (bound != curves.size())
        Fail(FormatString("the bindings take %zu curves of %zu", bound, curves.size()));
    if (const json::const_iterator slots = source.find("slots"); slots != source.end())
    {
        // Slots index the sampled curves, whose order is the source's only
        // when every curve is streamed.
        for (const sarvelsources::CurveSource& curve : curves)
            if (curve.kind != sarvelsources::CurveKind::kStreamed)
                Fail("a clip with \"slots\" has streamed curves only");
        if (!slots->is_object())
            Fail("\"slots\" maps slot numbers to curve numbers");
        // A std::exception is not a SourceFault, so it is rethrown through Fail to reach the entry
        // point's handler with its text.
        try
        {
            sarvelsources::SetMotionSlots(*muscle, curves, *slots, source);
        }
        catch (const std::exception& failure)
        {
            Fail(failure.what());
        }
    }
    if (const json::const_iterator mapping = source.find("pptrCurveMapping"); mapping != source.end())
        for (const json& reference : *mapping)
            bindings.pptrCurveMapping.push_back(ReadObject(reference, resolve, "pptrCurveMapping"));
    clip.SetMuscleClip(*muscle, bindings, Optional<int>(source, "type", AnimationClip::kGeneric));
}

// Each section is optional, and a missing one leaves that part of the clip alone.
void Fill(AnimationClip& clip, const json& entry, const ClipReferenceResolver& resolve)
{
    clip.SetSampleRate(Optional<float>(entry, "sampleRate", 60.0f));
    clip.SetWrapMode(Optional<int>(entry, "wrapMode", 0));
    clip.SetCompressed(Optional<bool>(entry, "compressed", false));

    ReadVectorCurves(entry, "positions", clip.GetPositionCurves());
    ReadVectorCurves(entry, "scales", clip.GetScaleCurves());
    if (const json::const_iterator rotations = entry.find("rotations"); rotations != entry.end())
    {
        for (const json& source : *rotations)
        {
            QuaternionCurve record;
            record.path = Member(source, "path").get<std::string>();
            // When a rotation has both "euler" and "keys", the Euler keys win and the others are
            // not read.
            if (source.contains("euler"))
                BakeEulerCurve(source, clip.GetSampleRate(), record.curve);
            else
                ReadKeys(Member(source, "keys"), record.curve);
            ReadWrapModes(source, record.curve);
            clip.GetRotationCurves().push_back(std::move(record));
        }
    }
    if (const json::const_iterator floats = entry.find("floats"); floats != entry.end())
    {
        for (const json& source : *floats)
        {
            FloatCurve record = ReadPropertyCurve<FloatCurve>(source, resolve);
            ReadKeys(Member(source, "keys"), record.curve);
            ReadWrapModes(source, record.curve);
            clip.GetFloatCurves().push_back(std::move(record));
        }
    }
    if (const json::const_iterator pptrs = entry.find("pptrs"); pptrs != entry.end())
    {
        for (const json& source : *pptrs)
        {
            PPtrCurve record = ReadPropertyCurve<PPtrCurve>(source, resolve);
            // Object keys are stored in source order, without the repeated-time check that
            // ReadKeys makes.
            for (const json& key : Member(source, "keys"))
            {
                PPtrKeyframe frame;
                frame.time = Number(Member(key, "t"), "t");
                frame.value = ReadObject(Member(key, "v"), resolve, "v");
                record.curve.push_back(frame);
            }
            clip.GetPPtrCurves().push_back(std::move(record));
        }
    }
    if (const json::const_iterator events = entry.find("events"); events != entry.end())
    {
        // Events are gathered first and set in one call, so a bad event leaves the clip's event
        // list as it was.
        AnimationClip::Events list;
        for (const json& source : *events)
        {
            AnimationEvent event;
            event.time = Number(Member(source, "time"), "time");
            event.functionName = Member(source, "function").get<std::string>();
            event.stringParameter = Optional<std::string>(source, "string", "");
            event.floatParameter = Optional<float>(source, "float", 0.0f);
            event.intParameter = Optional<int>(source, "int", 0);
            event.messageOptions = Optional<int>(source, "options", 0);
            if (const json::const_iterator object = source.find("object"); object != source.end())
                event.objectReferenceParameter = ReadObject(*object, resolve, "object");
            list.push_back(event);
        }
        clip.SetEvents(list);
    }
    if (const json::const_iterator muscle = entry.find("muscle"); muscle != entry.end())
        ReadMuscleClip(*muscle, clip, resolve);
}
} // namespace

// error is written only when the result is false; on success it keeps its earlier content.
bool FillAnimationClipFromSource(AnimationClip& clip, const json& entry, const ClipReferenceResolver& resolve,
                                 std::string& error)
{
    try
    {
        Fill(clip, entry, resolve);
        return true;
    }
    catch (const SourceFault& fault)
    {
        error = "\"clip\": " + fault.message;
    }
    catch (const json::exception& exception)
    {
        error = std::string("\"clip\": ") + exception.what();
    }
    return false;
}
