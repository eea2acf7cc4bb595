#pragma once
// The figure the component fuzz targets animate: a root with a child and a
// grandchild, and three legacy clips (a loop on the child's position, a
// once clip on the grandchild's rotation with two events, a ping-pong on
// the child's scale) made once per process.

#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

struct AnimationFuzzScene
{
    GameObject* root = nullptr;
    AnimationClip* clips[3] = {};

    static AnimationFuzzScene& Get()
    {
        static AnimationFuzzScene scene = Make();
        return scene;
    }

private:
    static AnimationClip* MakeClip(const char* name, int wrapMode, const char* path, const char* attribute,
                                   float length)
    {
        AnimationClip* clip = ProduceObject<AnimationClip>();
        clip->Reset();
        clip->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        clip->SetName(name);
        clip->SetWrapMode(wrapMode);
        AnimationCurve curve;
        curve.AddKey(Keyframe(0.0f, 0.0f));
        curve.AddKey(Keyframe(0.5f * length, 1.0f));
        curve.AddKey(Keyframe(length, 0.25f));
        clip->SetCurve(path, ClassID(Transform), PPtr<MonoScript>(), attribute, &curve);
        return clip;
    }

    static AnimationFuzzScene Make()
    {
        AnimationFuzzScene scene;
        scene.root = &animationtest::MakeObject("Root", {});
        GameObject& child = animationtest::MakeObject("Child", {}, scene.root->GetTransformPtr());
        animationtest::MakeObject("Tip", {}, child.GetTransformPtr());
        scene.clips[0] = MakeClip("loop", 2, "Child", "m_LocalPosition.x", 1.0f);
        scene.clips[1] = MakeClip("once", 1, "Child/Tip", "m_LocalRotation.z", 0.75f);
        AnimationEvent hit;
        hit.functionName = "Hit";
        hit.time = 0.25f;
        scene.clips[1]->AddEvent(hit);
        hit.time = 0.75f;
        scene.clips[1]->AddEvent(hit);
        scene.clips[2] = MakeClip("bounce", 4, "Child", "m_LocalScale.y", 0.5f);
        return scene;
    }
};
