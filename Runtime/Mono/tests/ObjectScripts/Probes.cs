using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

namespace ObjectTests
{
    /// The script side of the tests: each probe runs script API calls and
    /// answers what it saw as text.
    public static class Probes
    {
        /// The exception an action raises, as "Type: message", or "none".
        public static string Raised(Action action)
        {
            try
            {
                action();
                return "none";
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        public static string Names(Component[] components)
        {
            if (components == null)
                return "null";
            string text = "";
            foreach (Component component in components)
                text += (text.Length > 0 ? "," : "") + Describe(component);
            return text;
        }

        /// "<game object>.<class>", or "null".
        public static string Describe(Component component)
        {
            if (component == null)
                return "null";
            return component.gameObject.name + "." + component.GetType().Name;
        }

        // Null and equality.

        public static string DestroyedObjectReadsAsNull()
        {
            var live = new GameObject("Live");
            var doomed = new GameObject("Doomed");
            int id = doomed.GetInstanceID();
            Object sameDoomed = doomed;
            DestroyImmediate(doomed);
            var blank = new Object();
            bool converted = doomed;
            return string.Join(" ", new string[] {
                "null=" + (doomed == null),
                "bool=" + converted,
                "id=" + (doomed.GetInstanceID() == id),
                "deadPair=" + (doomed == sameDoomed),
                "liveNull=" + (live == null),
                "liveSelf=" + (live == (Object)live.transform.gameObject),
                "liveOther=" + (live == (Object)live.transform),
                "deadEqualsString=" + doomed.Equals("text"),
                "liveEqualsString=" + live.Equals("text"),
                "blankNull=" + (blank == null),
                "blankText=" + blank.ToString(),
                "deadText=" + doomed.ToString(),
                "liveText=" + live.ToString(),
                "name=" + Raised(() => { string n = doomed.name; }),
                "tag=" + Raised(() => { string t = doomed.tag; }),
            });
        }

        public static string NamesAndHideFlags()
        {
            var gameObject = new GameObject("Before");
            gameObject.name = "After";
            gameObject.hideFlags = HideFlags.HideAndDontSave;
            return gameObject.name + " " + (int)gameObject.hideFlags + " " + gameObject.transform.name;
        }

        // Copies.

        public static Object InstantiateObject(Object source)
        {
            return Object.Instantiate(source);
        }

        public static Object InstantiateAt(Object source)
        {
            return Object.Instantiate(source, new Vector3(1, 2, 3), new Quaternion(0, 0, 0, 1));
        }

        public static string InstantiateRefusals()
        {
            var doomed = new GameObject("Doomed");
            DestroyImmediate(doomed);
            return Raised(() => Object.Instantiate(null)) + " | " + Raised(() => Object.Instantiate(doomed)) +
                   " | " + Raised(() => Object.Instantiate(null, Vector3.zero, Quaternion.identity));
        }

        // Destruction.

        public static GameObject DestroyLater(float delay)
        {
            var gameObject = new GameObject("Later", typeof(Receiver));
            Destroy(gameObject, delay);
            return gameObject;
        }

        public static string DestroyNullAndDead()
        {
            var doomed = new GameObject("Doomed");
            DestroyImmediate(doomed);
            return Raised(() => {
                Destroy(null);
                Destroy(doomed);
                DestroyImmediate(null);
                DestroyImmediate(doomed);
                DestroyObject(null, 1.0f);
                DontDestroyOnLoad(null);
                DontDestroyOnLoad(doomed);
            });
        }

        static void DestroyImmediate(Object target)
        {
            Object.DestroyImmediate(target);
        }

        static void Destroy(Object target)
        {
            Object.Destroy(target);
        }

        static void Destroy(Object target, float delay)
        {
            Object.Destroy(target, delay);
        }

        static void DestroyObject(Object target, float delay)
        {
            Object.DestroyObject(target, delay);
        }

        static void DontDestroyOnLoad(Object target)
        {
            Object.DontDestroyOnLoad(target);
        }

        public static string FindOneOfType()
        {
            return (Object.FindObjectOfType(typeof(Silent)) == null) + " " +
                   (Object.FindObjectsOfType<Silent>().Length);
        }
    }
}
