using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

namespace ObjectTests
{
    public static class GameObjectProbes
    {
        static string Raised(Action action)
        {
            return Probes.Raised(action);
        }

        public static string Constructors()
        {
            var plain = new GameObject();
            var listed = new GameObject("Listed", typeof(Receiver), null, typeof(Camera));
            return plain.name + "|" + plain.activeSelf + "|" + Probes.Names(plain.GetComponents(typeof(Component))) +
                   "|" + Probes.Names(listed.GetComponents(typeof(Component))) + "|" +
                   (object.ReferenceEquals(listed.gameObject, listed));
        }

        public static string ConstructorWithNullList()
        {
            string raised = Raised(() => new GameObject("NullList", (Type[])null));
            return raised + "|" + (GameObject.Find("NullList") != null);
        }

        public static string Find(string path)
        {
            GameObject found = GameObject.Find(path);
            return found == null ? "null" : found.name;
        }

        public static string TagsRoundTrip(GameObject target)
        {
            string before = target.tag;
            target.tag = "Enemy";
            Component transform = target.transform;
            return before + "|" + target.tag + "|" + target.CompareTag("Enemy") + "|" + target.CompareTag("Untagged") +
                   "|" + transform.tag + "|" + transform.CompareTag("Enemy");
        }

        public static string FindWithTag(string tag)
        {
            GameObject first = GameObject.FindWithTag(tag);
            GameObject same = GameObject.FindGameObjectWithTag(tag);
            GameObject[] all = GameObject.FindGameObjectsWithTag(tag);
            string names = "";
            foreach (GameObject each in all)
                names += (names.Length > 0 ? "," : "") + each.name;
            return (first == null ? "null" : first.name) + "|" + (first == same) + "|" + names;
        }

        public static string UndefinedTag(GameObject target, GameObject destroyed)
        {
            return Raised(() => target.tag = "Nope") + "|" + Raised(() => target.CompareTag("Nope")) + "|" +
                   Raised(() => destroyed.CompareTag("Nope")) + "|" + Raised(() => destroyed.CompareTag("Enemy")) +
                   "|" + Raised(() => GameObject.FindWithTag("Nope")) + "|" +
                   Raised(() => GameObject.FindGameObjectsWithTag("Nope")) + "|" + target.tag;
        }

        public static string ReadTag(GameObject target)
        {
            return Raised(() => { string t = target.tag; });
        }

        public static int SetLayer(GameObject target, int layer)
        {
            target.layer = layer;
            return target.layer;
        }

        public static string Activity(GameObject parent, GameObject child)
        {
            string text = "";
            Action note = () => text += "[" + parent.activeSelf + "," + parent.activeInHierarchy + "," +
                                        child.activeSelf + "," + child.activeInHierarchy + "," + child.active +
                                        "," + child.transform.active + "]";
            note();
            parent.SetActive(false);
            note();
            parent.active = true;
            child.transform.active = false;
            note();
            parent.SetActiveRecursively(false);
            note();
            parent.SetActiveRecursively(true);
            note();
            return text;
        }

        public static string Statics(GameObject target)
        {
            target.isStatic = true;
            return target.isStatic + "|" + target.isStaticBatchable;
        }

        public static GameObject Primitive(int type)
        {
            return GameObject.CreatePrimitive((PrimitiveType)type);
        }

        public static void Animations(GameObject target)
        {
            target.PlayAnimation(null);
            target.StopAnimation();
        }

        public static string AddComponents(GameObject target)
        {
            return Probes.Describe(target.AddComponent("Camera")) + "|" +
                   Probes.Describe(target.AddComponent("VeltoEngine.Camera")) + "|" +
                   Probes.Describe(target.AddComponent("Receiver")) + "|" +
                   Probes.Describe(target.AddComponent(typeof(AddedByType))) + "|" +
                   Probes.Describe(target.AddComponent<Silent>()) + "|" +
                   Probes.Describe(target.AddComponent("Nope")) + "|" +
                   Probes.Describe(target.AddComponent(typeof(GameObject))) + "|" +
                   Probes.Describe(target.AddComponent<Transform>()) + "|" +
                   Probes.Describe(target.AddComponent((Type)null));
        }

        public static string DeadGameObject(GameObject destroyed)
        {
            return Raised(() => destroyed.GetComponent(typeof(Transform))) + "|" +
                   Raised(() => destroyed.GetComponentInChildren(typeof(Transform))) + "|" +
                   Raised(() => destroyed.SendMessage("Ping")) + "|" + Raised(() => destroyed.SetActive(true)) + "|" +
                   Raised(() => { int l = destroyed.layer; });
        }
    }
}
