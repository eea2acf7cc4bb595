using System.Collections.Generic;
using VeltoEngine;

namespace Misc
{
    /// Idle copies of prefabs kept for reuse, oldest recycled first. Copies
    /// are known by one of their components. Spawning a prefab without a pool
    /// gives an untracked copy, which Recycle destroys.
    public class ObjectPool : MonoBehaviour
    {
        const string ObjectName = "ObjectPool";

        static ObjectPool instance;

        Dictionary<Component, List<Component>> pools = new Dictionary<Component, List<Component>>();
        Dictionary<Component, Component> spawned = new Dictionary<Component, Component>();

        public static ObjectPool Instance
        {
            get
            {
                if (instance == null)
                {
                    GameObject holder = new GameObject(ObjectName);
                    holder.transform.localPosition = Vector3.zero;
                    instance = holder.AddComponent<ObjectPool>();
                }
                return instance;
            }
        }

        public static void CreatePool(Component prefab)
        {
            Dictionary<Component, List<Component>> pools = Instance.pools;
            if (!pools.ContainsKey(prefab))
                pools.Add(prefab, new List<Component>());
        }

        public static void CreatePool<T>(T prefab) where T : Component
        {
            CreatePool((Component)prefab);
        }

        public static Component Spawn(Component prefab, Vector3 position, Quaternion rotation)
        {
            ObjectPool pool = Instance;
            List<Component> idle;
            if (!pool.pools.TryGetValue(prefab, out idle))
                return (Component)Object.Instantiate(prefab, position, rotation);
            Component copy = null;
            System.Type wanted = prefab.GetType();
            while (copy == null && idle.Count > 0)
            {
                Component first = idle[0];
                idle.RemoveAt(0);
                if (first != null && wanted.IsInstanceOfType(first))
                    copy = first;
            }
            if (copy != null)
            {
                Transform t = copy.transform;
                t.parent = null;
                t.localPosition = position;
                t.localRotation = rotation;
                copy.gameObject.SetActive(true);
            }
            else
            {
                copy = (Component)Object.Instantiate(prefab, position, rotation);
            }
            pool.spawned[copy] = prefab;
            return copy;
        }

        public static Component Spawn(Component prefab, Vector3 position)
        {
            return Spawn(prefab, position, Quaternion.identity);
        }

        public static Component Spawn(Component prefab)
        {
            return Spawn(prefab, Vector3.zero, Quaternion.identity);
        }

        public static T Spawn<T>(T prefab, Vector3 position, Quaternion rotation) where T : Component
        {
            return (T)Spawn((Component)prefab, position, rotation);
        }

        public static T Spawn<T>(T prefab, Vector3 position) where T : Component
        {
            return (T)Spawn((Component)prefab, position, Quaternion.identity);
        }

        public static T Spawn<T>(T prefab) where T : Component
        {
            return (T)Spawn((Component)prefab, Vector3.zero, Quaternion.identity);
        }

        public static void Recycle(Component copy)
        {
            ObjectPool pool = Instance;
            Component prefab;
            if (pool.spawned.TryGetValue(copy, out prefab))
            {
                pool.pools[prefab].Add(copy);
                pool.spawned.Remove(copy);
                copy.transform.parent = pool.transform;
                copy.gameObject.SetActive(false);
            }
            else
            {
                Object.Destroy(copy.gameObject);
            }
        }

        public static void Recycle<T>(T copy) where T : Component
        {
            Recycle((Component)copy);
        }

        public static int CountPooled(Component prefab)
        {
            List<Component> idle;
            return Instance.pools.TryGetValue(prefab, out idle) ? idle.Count : 0;
        }

        public static int CountPooled<T>(T prefab) where T : Component
        {
            return CountPooled((Component)prefab);
        }

        public static void ClearAll()
        {
            Instance.pools.Clear();
            Instance.spawned.Clear();
        }
    }
}
