/*
 * Gives the bridge one flat table of pointers to managed class and method records, so that code
 * needing a common class reads a member instead of searching by name. FillCommonScriptingClasses
 * clears the table and fills it in a single pass; until that has run, the members hold nothing
 * usable. The table only points at records of the runtime and frees none of them. Because class
 * and method entries are mixed, a position alone does not tell an entry's type, and the size check
 * at the end ties the struct to its entry count.
 */
#pragma once
// The managed classes and methods the bridge uses everywhere, looked up once
// after the assemblies load (RunManagedStartup) and valid until the next
// reload. An entry is null where its lookup failed; callers treat null as
// absent. The order is fixed: entry i is the i-th pointer of the table.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/invocation/ScriptingMethod.h"

// A plain aggregate with no default values: a table declared without an initializer holds
// indeterminate pointers until it is filled or value-initialized with {}. Every member must be one
// pointer wide, which is what makes entry i lie at i * sizeof(void*); with 8-byte pointers, event
// at 50 starts at byte 400. A virtual function or a member of another size would break that.
struct CommonScriptingClasses
{
    // A new entry put in anywhere but at the end shifts all those after it, and the numbers beside
    // them with it.
    MonoClass* monoBehaviour;                       // 0
    MonoClass* component;                           // 1
    MonoClass* scriptableObject;                    // 2
    MonoClass* vector2;                             // 3
    MonoClass* vector3;                             // 4
    MonoClass* vector4;                             // 5
    MonoClass* rect;                                // 6
    MonoClass* rectOffset;                          // 7
    MonoClass* quaternion;                          // 8
    MonoClass* matrix4x4;                           // 9
    MonoClass* bounds;                              // 10
    MonoClass* resolution;                          // 11
    MonoClass* particle;                            // 12
    MonoClass* color;                               // 13
    MonoClass* color32;                             // 14
    // Optional here means that a miss is not reported, not that other entries cannot be null. Code
    // that uses any entry has to test it first.
    MonoClass* raycastHit;                          // 15, optional
    MonoClass* raycastHit2D;                        // 16, optional
    MonoClass* animationState;                      // 17, optional
    MonoClass* collider;                            // 18, optional
    MonoClass* camera;                              // 19
    MonoClass* renderTexture;                       // 20
    MonoClass* layerMask;                           // 21
    MonoClass* serializeField;                      // 22
    // Asked of the runtime directly and not by name, unlike its neighbours.
    MonoClass* systemEnum;                          // 23, the runtime's System.Enum
    MonoClass* iEnumerator;                         // 24, mscorlib from here to 35
    // The root of the managed class hierarchy, not to be confused with engineObject at 51, which
    // is the engine's own class of the same short name.
    MonoClass* systemObject;                        // 25
    MonoClass* intPtr;                              // 26
    MonoClass* uInt16;                              // 27
    MonoClass* uInt32;                              // 28
    MonoClass* int16;                               // 29
    MonoClass* multicastDelegate;                   // 30
    MonoClass* byte;                                // 31
    MonoClass* int32;                               // 32
    MonoClass* string;                              // 33
    // System.Single is the type C# calls float; floatArray at 109 is the array class over the same
    // type.
    MonoClass* single;                              // 34
    MonoClass* systemDouble;                        // 35
    MonoClass* waitForSeconds;                      // 36
    MonoClass* waitForFixedUpdate;                  // 37
    MonoClass* waitForEndOfFrame;                   // 38
    MonoClass* characterInfo;                       // 39
    // The first method among the classes. The differing pointer types let the compiler catch a
    // mix-up by member name, but code that goes by position must know which kind it reads.
    ScriptingMethod* fontTextureRebuildCallback;    // 40
    MonoClass* assetBundleCreateRequest;            // 41
    MonoClass* www;                                 // 42, optional
    MonoClass* mesh;                                // 43, optional
    MonoClass* coroutine;                           // 44
    MonoClass* collision;                           // 45, optional
    MonoClass* contactPoint;                        // 46, optional
    MonoClass* controllerColliderHit;               // 47, optional
    MonoClass* collision2D;                         // 48, optional
    MonoClass* contactPoint2D;                      // 49, optional
    MonoClass* event;                               // 50
    MonoClass* engineObject;                        // 51, VeltoEngine.Object
    MonoClass* hideInInspector;                     // 52
    MonoClass* serializePrivateVariables;           // 53
    // The interface and its two methods fill 54 to 56. All three are required, so each one that is
    // missing is reported separately.
    MonoClass* iSerializationCallbackReceiver;      // 54
    ScriptingMethod* onBeforeSerialize;             // 55
    ScriptingMethod* onAfterDeserialize;            // 56
    MonoClass* rpc;                                 // 57, optional to 62
    MonoClass* hostData;                            // 58
    MonoClass* bitStream;                           // 59
    MonoClass* networkPlayer;                       // 60
    MonoClass* networkViewID;                       // 61
    MonoClass* networkMessageInfo;                  // 62
    MonoClass* guiStyle;                            // 63
    MonoClass* textGenerator;                       // 64
    MonoClass* animationCurve;                      // 65
    MonoClass* keyframe;                            // 66
    MonoClass* boneWeight;                          // 67
    ScriptingMethod* invokeMember;                  // 68, SetupCoroutine
    ScriptingMethod* invokeStatic;                  // 69
    ScriptingMethod* checkIsEditorScript;           // 70, AttributeHelperEngine
    ScriptingMethod* extractStackTrace;             // 71, StackTraceUtility
    ScriptingMethod* extractStringFromException;    // 72
    ScriptingMethod* postprocessStacktrace;         // 73
    // This entry and those at 76 and 77 are methods of mscorlib interfaces, though they stand
    // outside the mscorlib range of 24 to 35; callLogCallback between them comes from the engine
    // DLL.
    ScriptingMethod* iEnumeratorMoveNext;           // 74
    ScriptingMethod* callLogCallback;               // 75, Application
    ScriptingMethod* iEnumeratorGetCurrent;         // 76
    ScriptingMethod* iDisposableDispose;            // 77
    // The class of this method and the next, AttributeHelperEngine, has no entry of its own; the
    // same is true of SetupCoroutine and StackTraceUtility. Only their methods are kept.
    ScriptingMethod* getRequiredComponents;         // 78, AttributeHelperEngine
    ScriptingMethod* getParentTypeDisallowingMultipleInclusion; // 79
    ScriptingMethod* beginGUI;                      // 80, GUIUtility
    ScriptingMethod* endGUI;                        // 81
    ScriptingMethod* callWindowDelegate;            // 82, GUI
    MonoClass* terrain;                             // 83, optional to 87
    MonoClass* detailPrototype;                     // 84
    MonoClass* treePrototype;                       // 85
    MonoClass* treeInstance;                        // 86
    MonoClass* splatPrototype;                      // 87
    MonoClass* animationEvent;                      // 88
    MonoClass* assetBundleRequest;                  // 89
    MonoClass* resourceRequest;                     // 90
    MonoClass* asyncOperation;                      // 91
    MonoClass* cacheIndex;                          // 92
    MonoClass* cachedFile;                          // 93, optional
    // Filled by the same lookup as event at 50, yet it is a separate entry and has to stay, or
    // gradient and everything else behind it would move down by one.
    MonoClass* eventAgain;                          // 94, Event looked up again
    MonoClass* imageEffectOpaque;                   // 95, optional
    MonoClass* imageEffectTransformsToLDR;          // 96, optional
    ScriptingMethod* makeMasterEventCurrent;        // 97, Event
    ScriptingMethod* doSendMouseEvents;             // 98, SendMouseEvents
    ScriptingMethod* setProjectFolder;              // 99, StackTraceUtility
    // These two keep the positions after them in place: without them gradient would be entry 100
    // instead of 102. They are void pointers because they stand for neither a class nor a method,
    // and they are null only because the fill clears the table first.
    void* reserved100;                              // 100, stays null
    void* reserved101;                              // 101, stays null
    MonoClass* gradient;                            // 102
    MonoClass* gradientColorKey;                    // 103
    MonoClass* gradientAlphaKey;                    // 104
    MonoClass* proceduralPropertyDescription;       // 105, optional
    MonoClass* animatorStateInfo;                   // 106
    MonoClass* animatorTransitionInfo;              // 107
    MonoClass* animationInfo;                       // 108
    // Made by the runtime from the System.Single class with rank 1, so it matches one-dimensional
    // float arrays only.
    MonoClass* floatArray;                          // 109, System.Single[]
    MonoClass* skeletonBone;                        // 110
    MonoClass* humanBone;                           // 111
    MonoClass* uiVertex;                            // 112
    MonoClass* uiCharInfo;                          // 113
    MonoClass* uiLineInfo;                          // 114
    // These are searched by full namespace across the loaded images, so unlike most engine entries
    // they are not bound to VeltoEngine.dll.
    MonoClass* gameCenterPlatform;                  // 115, any image, no message, to 119
    MonoClass* gcScoreData;                         // 116
    MonoClass* gcAchievementData;                   // 117
    MonoClass* gcAchievementDescriptionData;        // 118
    MonoClass* gcUserProfileData;                   // 119
    MonoClass* webCamDevice;                        // 120, optional
    MonoClass* display;                             // 121
    ScriptingMethod* recreateDisplayList;           // 122, Display
    ScriptingMethod* fireDisplaysUpdated;           // 123, Display
    MonoClass* adBannerView;                        // 124, optional to 128
    MonoClass* adInterstitialAd;                    // 125
    // This method and the next belong to ADBannerView, the one at 128 to ADInterstitialAd. Either
    // group can be null while the other is present.
    ScriptingMethod* fireBannerWasClicked;          // 126
    ScriptingMethod* fireBannerWasLoaded;           // 127
    ScriptingMethod* fireInterstitialWasLoaded;     // 128
};

// Positions run from 0 to 128. Adding or removing a member means changing this number in the same
// step.
constexpr int kCommonScriptingClassCount = 129;
// Compares sizes at compile time: 129 pointers are 1032 bytes with 8-byte pointers and 516 with
// 4-byte ones. A member added or dropped without updating the count stops the build. Two members
// swapped keep the size and still compile, so the order rests on the numbers beside the members.
static_assert(sizeof(CommonScriptingClasses) == kCommonScriptingClassCount * sizeof(void*),
              "the table is 129 pointers in a fixed order");

// A declaration is enough for the reference parameter below, which spares the users of the table
// the manager's header.
class MonoManager;
/// Looks every entry up in its fixed order; each required miss is reported once.
void FillCommonScriptingClasses(MonoManager& manager, CommonScriptingClasses& classes);
