using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// The toolkit's global settings asset: the asset platforms, the table of
/// contents of loadable variants and the platform chosen for this device.
public class Pix2dSystem : ScriptableObject
{
    public const string SystemAssetPath = "pix2d/system";
    public const string ResourcePrefix = "pix2d/res/";

    public Pix2dAssetPlatform[] assetPlatforms = new Pix2dAssetPlatform[] {
        new Pix2dAssetPlatform("1x", 1.0f),
        new Pix2dAssetPlatform("2x", 2.0f),
        new Pix2dAssetPlatform("4x", 4.0f),
    };
    public Pix2dResourceTocEntry[] allResourceEntries = new Pix2dResourceTocEntry[0];

    static Pix2dSystem instance;
    static string currentPlatform = "";

    static Pix2dSystem Load()
    {
        return Resources.Load(SystemAssetPath, typeof(Pix2dSystem)) as Pix2dSystem;
    }

    public static Pix2dSystem Instance
    {
        get
        {
            if (instance == null)
            {
                instance = Load();
                if (instance == null)
                {
                    instance = ScriptableObject.CreateInstance<Pix2dSystem>();
                    instance.assetPlatforms = new Pix2dAssetPlatform[0];
                }
                Object.DontDestroyOnLoad(instance);
            }
            return instance;
        }
    }

    public static Pix2dSystem InstanceNoCreate
    {
        get
        {
            if (instance == null)
                instance = Load();
            return instance;
        }
    }

    public static string CurrentPlatform
    {
        get { return currentPlatform; }
        set
        {
            if (value != currentPlatform)
                currentPlatform = value;
        }
    }

    public static Pix2dAssetPlatform GetAssetPlatform(string name)
    {
        Pix2dSystem system = InstanceNoCreate;
        if (system == null || system.assetPlatforms == null)
            return null;
        foreach (Pix2dAssetPlatform platform in system.assetPlatforms)
            if (platform != null && string.Equals(platform.name, name, StringComparison.Ordinal))
                return platform;
        return null;
    }

    /// The identifier of the current platform's variant among parallel
    /// name and identifier lists: the first identifier when no name matches
    /// or the match has none; null when there is no identifier at all.
    public static string PlatformAssetId(string[] platformNames, string[] platformAssetIds)
    {
        string id = null;
        if (platformNames != null && platformAssetIds != null)
            for (int i = 0; i < platformNames.Length && i < platformAssetIds.Length; ++i)
                if (string.Equals(platformNames[i], currentPlatform, StringComparison.Ordinal))
                {
                    id = platformAssetIds[i];
                    break;
                }
        if (string.IsNullOrEmpty(id))
            id = platformAssetIds != null && platformAssetIds.Length > 0 ? platformAssetIds[0] : null;
        return string.IsNullOrEmpty(id) ? null : id;
    }

    public static T LoadResourceByName<T>(string name) where T : Object
    {
        Pix2dSystem system = Instance;
        if (system == null)
            return null;
        Pix2dResource resource = Resources.Load(ResourcePrefix + name, typeof(Pix2dResource)) as Pix2dResource;
        if (resource == null)
            return null;
        return resource.objectReference as T;
    }

    public static T LoadResourceByGUID<T>(string id) where T : Object
    {
        Pix2dSystem system = Instance;
        if (system.allResourceEntries == null)
            return null;
        foreach (Pix2dResourceTocEntry entry in system.allResourceEntries)
            if (entry != null && string.Equals(entry.assetId, id, StringComparison.Ordinal))
                return LoadResourceByName<T>(entry.resourceName);
        return null;
    }
}
