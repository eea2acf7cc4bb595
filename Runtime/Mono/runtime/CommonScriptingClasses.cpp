/*
 * Fills the table of common managed classes and methods in one straight pass. A small lookup
 * helper fixes the DLL and namespace for each kind of entry, so a line of the pass gives little
 * more than a name and, by the helper method it picks, whether a miss is reported. The table is
 * cleared first, and a failed lookup leaves null in its entry without stopping the pass. The
 * assemblies must be loaded before it runs, since the names are searched in them.
 */
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"

#include "Runtime/Mono/runtime/MonoManager.h"

namespace
{
// The engine lookups by DLL pass this name together with kEngineNamespace, so a class that moves
// to another DLL or namespace is no longer found by Required, Optional, Method or OptionalMethod.
constexpr const char* kEngineDll = "VeltoEngine.dll";
constexpr const char* kEngineNamespace = "VeltoEngine";
constexpr const char* kCoreDll = "mscorlib.dll";
// A namespace of its own, not a prefix search: Required("GameCenterPlatform") would ask for
// VeltoEngine.GameCenterPlatform and miss the class.
constexpr const char* kGameCenterNamespace = "VeltoEngine.SocialPlatforms.GameCenter";

/// The lookups of the table, each in the manager's caches.
class CommonClassLookup
{
public:
    // Both members are references into the manager, so the helper owns nothing and must not
    // outlive it. Classes mostly go through the class cache, methods through the manager itself.
    explicit CommonClassLookup(MonoManager& manager) : m_Manager(manager), m_Cache(manager.GetClassCache()) {}

    // For classes the engine is expected to have: a miss is reported and still comes back as null,
    // so the caller of the table has to cope with it either way.
    MonoClass* Required(const char* name) { return m_Cache.GetScriptingClassOrReport(kEngineDll, kEngineNamespace, name); }
    // For classes that may be absent: the same lookup as Required without the report, which makes
    // the null entry the only sign of a miss.
    MonoClass* Optional(const char* name) { return m_Cache.GetScriptingClass(kEngineDll, kEngineNamespace, name); }
    MonoClass* Core(const char* nameSpace, const char* name)
    {
        return m_Cache.GetScriptingClassOrReport(kCoreDll, nameSpace, name);
    }
    // Goes by bare name through the manager, with neither DLL nor namespace given here. Only the
    // attribute classes HideInInspector and SerializePrivateVariables are looked up this way.
    MonoClass* Engine(const char* name) { return m_Manager.GetEngineClass(name, false); }
    /// Any loaded image, no message.
    MonoClass* Anywhere(const char* nameSpace, const char* name) { return m_Manager.GetClass(nullptr, nameSpace, name); }

    // Takes the class by name and not from an entry already filled, so a method's line does not
    // depend on its class having been assigned earlier. Method("Font",
    // "InvokeFontTextureRebuildCallback_Internal") works although the table has no entry for Font.
    ScriptingMethod* Method(const char* className, const char* methodName)
    {
        return m_Manager.GetScriptingMethodOrReport(kEngineDll, kEngineNamespace, className, methodName);
    }
    // Goes with classes found by Optional: where the class is absent its methods are too, and
    // Method would report each of them.
    ScriptingMethod* OptionalMethod(const char* className, const char* methodName)
    {
        return m_Manager.GetScriptingMethod(kEngineDll, kEngineNamespace, className, methodName);
    }
    ScriptingMethod* CoreMethod(const char* nameSpace, const char* className, const char* methodName)
    {
        return m_Manager.GetScriptingMethodOrReport(kCoreDll, nameSpace, className, methodName);
    }

private:
    MonoManager& m_Manager;
    ScriptingClassCache& m_Cache;
};
} // namespace

// There is no early exit and no result: if WWW is missing, entry 42 stays null and the pass goes
// on with Mesh for entry 43. Entries are assigned by member name, so it is the struct, not the
// order of these lines, that decides an entry's position.
void FillCommonScriptingClasses(MonoManager& manager, CommonScriptingClasses& c)
{
    CommonClassLookup find(manager);
    // Clears the whole table before the first lookup. The two reserved entries depend on it, as no
    // line below assigns them, and after a reload no pointer from the earlier load is left behind.
    c = CommonScriptingClasses{};

    c.monoBehaviour = find.Required("MonoBehaviour");
    c.component = find.Required("Component");
    c.scriptableObject = find.Required("ScriptableObject");
    c.vector2 = find.Required("Vector2");
    c.vector3 = find.Required("Vector3");
    c.vector4 = find.Required("Vector4");
    c.rect = find.Required("Rect");
    c.rectOffset = find.Required("RectOffset");
    c.quaternion = find.Required("Quaternion");
    c.matrix4x4 = find.Required("Matrix4x4");
    c.bounds = find.Required("Bounds");
    c.resolution = find.Required("Resolution");
    c.particle = find.Required("Particle");
    c.color = find.Required("Color");
    c.color32 = find.Required("Color32");
    c.raycastHit = find.Optional("RaycastHit");
    c.raycastHit2D = find.Optional("RaycastHit2D");
    c.animationState = find.Optional("AnimationState");
    c.collider = find.Optional("Collider");
    c.camera = find.Required("Camera");
    c.renderTexture = find.Required("RenderTexture");
    c.layerMask = find.Required("LayerMask");
    c.serializeField = find.Required("SerializeField");
    // Taken straight from the Mono runtime, which holds its own System.Enum class, so no name
    // lookup can fail here.
    c.systemEnum = mono_get_enum_class();

    // These come from mscorlib and need their namespace spelled out, since it varies:
    // System.Collections here, System for the rest of the group.
    c.iEnumerator = find.Core("System.Collections", "IEnumerator");
    c.systemObject = find.Core("System", "Object");
    c.intPtr = find.Core("System", "IntPtr");
    c.uInt16 = find.Core("System", "UInt16");
    c.uInt32 = find.Core("System", "UInt32");
    c.int16 = find.Core("System", "Int16");
    c.multicastDelegate = find.Core("System", "MulticastDelegate");
    c.byte = find.Core("System", "Byte");
    c.int32 = find.Core("System", "Int32");
    c.string = find.Core("System", "String");
    c.single = find.Core("System", "Single");
    c.systemDouble = find.Core("System", "Double");

    c.waitForSeconds = find.Required("WaitForSeconds");
    c.waitForFixedUpdate = find.Required("WaitForFixedUpdate");
    c.waitForEndOfFrame = find.Required("WaitForEndOfFrame");
    c.characterInfo = find.Required("CharacterInfo");
    c.fontTextureRebuildCallback = find.Method("Font", "InvokeFontTextureRebuildCallback_Internal");
    c.assetBundleCreateRequest = find.Required("AssetBundleCreateRequest");
    c.www = find.Optional("WWW");
    c.mesh = find.Optional("Mesh");
    c.coroutine = find.Required("Coroutine");
    c.collision = find.Optional("Collision");
    c.contactPoint = find.Optional("ContactPoint");
    c.controllerColliderHit = find.Optional("ControllerColliderHit");
    c.collision2D = find.Optional("Collision2D");
    c.contactPoint2D = find.Optional("ContactPoint2D");
    c.event = find.Required("Event");
    c.engineObject = find.Required("Object");
    c.hideInInspector = find.Engine("HideInInspector");
    c.serializePrivateVariables = find.Engine("SerializePrivateVariables");
    c.iSerializationCallbackReceiver = find.Required("ISerializationCallbackReceiver");
    // This record and the next belong to the interface itself, not to a class that implements it.
    // Which body runs depends on the object the method is called on.
    c.onBeforeSerialize = find.Method("ISerializationCallbackReceiver", "OnBeforeSerialize");
    c.onAfterDeserialize = find.Method("ISerializationCallbackReceiver", "OnAfterDeserialize");

    c.rpc = find.Optional("RPC");
    c.hostData = find.Optional("HostData");
    c.bitStream = find.Optional("BitStream");
    c.networkPlayer = find.Optional("NetworkPlayer");
    c.networkViewID = find.Optional("NetworkViewID");
    c.networkMessageInfo = find.Optional("NetworkMessageInfo");
    c.guiStyle = find.Required("GUIStyle");
    c.textGenerator = find.Required("TextGenerator");
    c.animationCurve = find.Required("AnimationCurve");
    c.keyframe = find.Required("Keyframe");
    c.boneWeight = find.Required("BoneWeight");

    c.invokeMember = find.Method("SetupCoroutine", "InvokeMember");
    c.invokeStatic = find.Method("SetupCoroutine", "InvokeStatic");
    c.checkIsEditorScript = find.Method("AttributeHelperEngine", "CheckIsEditorScript");
    c.extractStackTrace = find.Method("StackTraceUtility", "ExtractStackTrace");
    c.extractStringFromException = find.Method("StackTraceUtility", "ExtractStringFromExceptionInternal");
    c.postprocessStacktrace = find.Method("StackTraceUtility", "PostprocessStacktrace");
    // IEnumerator and IDisposable are mscorlib interfaces, so their methods need CoreMethod;
    // Method would search VeltoEngine.dll for them.
    c.iEnumeratorMoveNext = find.CoreMethod("System.Collections", "IEnumerator", "MoveNext");
    c.callLogCallback = find.Method("Application", "CallLogCallback");
    c.iEnumeratorGetCurrent = find.CoreMethod("System.Collections", "IEnumerator", "get_Current");
    c.iDisposableDispose = find.CoreMethod("System", "IDisposable", "Dispose");
    c.getRequiredComponents = find.Method("AttributeHelperEngine", "GetRequiredComponents");
    c.getParentTypeDisallowingMultipleInclusion =
        find.Method("AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion");
    c.beginGUI = find.Method("GUIUtility", "BeginGUI");
    c.endGUI = find.Method("GUIUtility", "EndGUI");
    c.callWindowDelegate = find.Method("GUI", "CallWindowDelegate");

    c.terrain = find.Optional("Terrain");
    c.detailPrototype = find.Optional("DetailPrototype");
    c.treePrototype = find.Optional("TreePrototype");
    c.treeInstance = find.Optional("TreeInstance");
    c.splatPrototype = find.Optional("SplatPrototype");
    c.animationEvent = find.Required("AnimationEvent");
    c.assetBundleRequest = find.Required("AssetBundleRequest");
    c.resourceRequest = find.Required("ResourceRequest");
    c.asyncOperation = find.Required("AsyncOperation");
    c.cacheIndex = find.Required("CacheIndex");
    c.cachedFile = find.Optional("CachedFile");
    // Entry 94 is a second slot for the class in c.event. It needs its own lookup, because the
    // clearing at the top left it null and nothing copies entry 50 into it.
    c.eventAgain = find.Required("Event");
    c.imageEffectOpaque = find.Optional("ImageEffectOpaque");
    c.imageEffectTransformsToLDR = find.Optional("ImageEffectTransformsToLDR");
    c.makeMasterEventCurrent = find.Method("Event", "Internal_MakeMasterEventCurrent");
    c.doSendMouseEvents = find.Method("SendMouseEvents", "DoSendMouseEvents");
    c.setProjectFolder = find.Method("StackTraceUtility", "SetProjectFolder");

    c.gradient = find.Required("Gradient");
    c.gradientColorKey = find.Required("GradientColorKey");
    c.gradientAlphaKey = find.Required("GradientAlphaKey");
    c.proceduralPropertyDescription = find.Optional("ProceduralPropertyDescription");
    c.animatorStateInfo = find.Required("AnimatorStateInfo");
    c.animatorTransitionInfo = find.Required("AnimatorTransitionInfo");
    c.animationInfo = find.Required("AnimationInfo");
    // Array classes have no entry by name in an assembly; the runtime builds them from an element
    // class and a rank. Rank 1 over System.Single gives float[], while rank 2 would give float[,],
    // a different class.
    c.floatArray = mono_array_class_get(mono_get_single_class(), 1);
    c.skeletonBone = find.Required("SkeletonBone");
    c.humanBone = find.Required("HumanBone");
    c.uiVertex = find.Required("UIVertex");
    c.uiCharInfo = find.Required("UICharInfo");
    c.uiLineInfo = find.Required("UILineInfo");

    // These five lie outside kEngineNamespace, and the null image name leaves open which assembly
    // holds them. A miss stays silent, so each may be null.
    c.gameCenterPlatform = find.Anywhere(kGameCenterNamespace, "GameCenterPlatform");
    c.gcScoreData = find.Anywhere(kGameCenterNamespace, "GcScoreData");
    c.gcAchievementData = find.Anywhere(kGameCenterNamespace, "GcAchievementData");
    c.gcAchievementDescriptionData = find.Anywhere(kGameCenterNamespace, "GcAchievementDescriptionData");
    c.gcUserProfileData = find.Anywhere(kGameCenterNamespace, "GcUserProfileData");

    c.webCamDevice = find.Optional("WebCamDevice");
    c.display = find.Required("Display");
    c.recreateDisplayList = find.Method("Display", "RecreateDisplayList");
    c.fireDisplaysUpdated = find.Method("Display", "FireDisplaysUpdated");
    c.adBannerView = find.Optional("ADBannerView");
    c.adInterstitialAd = find.Optional("ADInterstitialAd");
    // Without ADBannerView, entry 124 and its two methods at 126 and 127 are null together; the
    // same holds for ADInterstitialAd at 125 and its method at 128.
    c.fireBannerWasClicked = find.OptionalMethod("ADBannerView", "FireBannerWasClicked");
    c.fireBannerWasLoaded = find.OptionalMethod("ADBannerView", "FireBannerWasLoaded");
    c.fireInterstitialWasLoaded = find.OptionalMethod("ADInterstitialAd", "FireInterstitialWasLoaded");
}
