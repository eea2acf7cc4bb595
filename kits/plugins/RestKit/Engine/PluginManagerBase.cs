using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

namespace RestKit
{
    /// The base of the plug-in managers: each lives on a child of the kit's
    /// persistent root object, named after its type, which is the name the
    /// native side sends its answers to.
    public class PluginManagerBase : MonoBehaviour
    {
        const string kRootName = "WebRestKitPlugins";

        static MonoBehaviour s_CoroutineHost;
        static MainThreadQueue s_MainThreadQueue;
        static GameObject s_Root;

        public static GameObject GetRootObject()
        {
            if (s_Root != null)
                return s_Root;
            s_Root = GameObject.Find(kRootName);
            if (s_Root == null)
            {
                s_Root = new GameObject(kRootName);
                DontDestroyOnLoad(s_Root);
            }
            return s_Root;
        }

        /// From each concrete manager's static constructor: makes its
        /// receiving object unless one is loaded.
        public static void Initialize(Type managerType)
        {
            if (FindObjectOfType(managerType) is MonoBehaviour)
                return;
            GameObject root = GetRootObject();
            GameObject manager = new GameObject(managerType.ToString());
            manager.AddComponent(managerType);
            manager.transform.parent = root.transform;
            DontDestroyOnLoad(manager);
        }

        protected virtual void Awake()
        {
            gameObject.name = GetType().ToString();
            DontDestroyOnLoad(gameObject);
        }

        public static MonoBehaviour coroutineHost
        {
            get { return GetCoroutineHost(); }
        }

        public static MonoBehaviour GetCoroutineHost()
        {
            if (s_CoroutineHost == null)
                s_CoroutineHost = GetRootObject().AddComponent<CoroutineHost>();
            return s_CoroutineHost;
        }

        public static MainThreadQueue mainThreadQueue
        {
            get { return s_MainThreadQueue; }
        }

        public static MainThreadQueue GetMainThreadQueue()
        {
            if (s_MainThreadQueue != null)
                return s_MainThreadQueue;
            s_MainThreadQueue = FindObjectOfType<MainThreadQueue>();
            if (s_MainThreadQueue == null)
                s_MainThreadQueue = GetRootObject().AddComponent<MainThreadQueue>();
            return s_MainThreadQueue;
        }
    }
}
