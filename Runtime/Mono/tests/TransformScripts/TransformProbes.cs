using System;
using System.Collections;
using System.Globalization;
using VeltoEngine;
using Object = VeltoEngine.Object;

namespace ObjectTests
{
    /// The shared test fixture empties this trace after each test; these
    /// probes record nothing in it.
    public static class Trace
    {
        public static string Take()
        {
            return "";
        }
    }

    /// The script side of the Transform tests: each probe drives the managed
    /// Transform and answers what it saw, as text or as a float array the
    /// test compares with the engine's own values.
    public static class Probes
    {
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

        static string Name(Transform t)
        {
            return t == null ? "null" : t.gameObject.name;
        }

        static string Round(float value)
        {
            float rounded = (float)Math.Round(value, 3);
            if (rounded == 0f)
                rounded = 0f;
            return rounded.ToString(CultureInfo.InvariantCulture);
        }

        static string Text(Vector3 v)
        {
            return "(" + Round(v.x) + "," + Round(v.y) + "," + Round(v.z) + ")";
        }

        static void Append(float[] values, ref int at, Matrix4x4 m)
        {
            for (int i = 0; i < 16; ++i)
                values[at++] = m[i];
        }

        /// Moves, turns and scales parent and child through the script API,
        /// then answers the child's world position, world rotation, both
        /// matrices and the parent's lossy scale.
        public static float[] MoveRotateScale(Transform parent, Transform child)
        {
            parent.position = new Vector3(1f, 2f, 3f);
            parent.Rotate(0f, 90f, 0f);
            parent.localScale = new Vector3(2f, 1f, 1f);
            child.localPosition = new Vector3(1f, 0f, 0f);
            child.Translate(0f, 1f, 0f);
            child.Rotate(new Vector3(1f, 0f, 0f), 30f, Space.World);

            float[] values = new float[3 + 4 + 16 + 16 + 3];
            int at = 0;
            Vector3 p = child.position;
            values[at++] = p.x; values[at++] = p.y; values[at++] = p.z;
            Quaternion q = child.rotation;
            values[at++] = q.x; values[at++] = q.y; values[at++] = q.z; values[at++] = q.w;
            Append(values, ref at, child.localToWorldMatrix);
            Append(values, ref at, child.worldToLocalMatrix);
            Vector3 s = parent.lossyScale;
            values[at++] = s.x; values[at++] = s.y; values[at++] = s.z;
            return values;
        }

        /// The local values written by script read back through the script.
        public static string LocalValues(Transform t)
        {
            t.localPosition = new Vector3(4f, 5f, 6f);
            t.localScale = new Vector3(1f, 2f, 3f);
            t.localEulerAngles = new Vector3(0f, 90f, 0f);
            string text = Text(t.localPosition) + " " + Text(t.localScale) + " " + Text(t.localEulerAngles);
            t.localRotation = new Quaternion(0f, 0f, 0f, 2f);
            text += " " + Round(t.localRotation.w);
            t.localRotation = new Quaternion(0f, 0f, 0f, 0f);
            text += " " + Round(t.localRotation.w);
            t.eulerAngles = new Vector3(0f, 0f, 90f);
            text += " " + Text(t.eulerAngles) + " right=" + Text(t.right) + " up=" + Text(t.up);
            t.forward = new Vector3(1f, 0f, 0f);
            text += " forward=" + Text(t.forward) + " up=" + Text(t.up);
            t.up = new Vector3(0f, 0f, 1f);
            text += " up=" + Text(t.up);
            t.right = new Vector3(0f, 1f, 0f);
            text += " right=" + Text(t.right);
            return text;
        }

        /// Reference spaces: 0 is world for all; 2 is local for Translate but
        /// world for both Rotate forms.
        public static string Spaces(Transform t)
        {
            string text = "";
            foreach (int space in new int[] { 0, 1, 2 })
            {
                t.position = Vector3.zero;
                t.rotation = Quaternion.Euler(0f, 90f, 0f);
                t.Translate(new Vector3(0f, 0f, 1f), (Space)space);
                text += "T" + space + "=" + Text(t.position) + " ";

                t.rotation = Quaternion.Euler(0f, 90f, 0f);
                t.Rotate(new Vector3(90f, 0f, 0f), (Space)space);
                text += "E" + space + "=" + Text(t.forward) + " ";

                t.rotation = Quaternion.Euler(0f, 90f, 0f);
                t.Rotate(new Vector3(1f, 0f, 0f), 90f, (Space)space);
                text += "A" + space + "=" + Text(t.forward) + " ";
            }
            return text.TrimEnd();
        }

        /// Translate relative to another Transform, a null one and a destroyed one.
        public static string TranslateRelative(Transform t, Transform reference)
        {
            reference.rotation = Quaternion.Euler(0f, 90f, 0f);
            t.position = Vector3.zero;
            t.Translate(0f, 0f, 1f, reference);
            string text = Text(t.position);
            t.position = Vector3.zero;
            t.Translate(new Vector3(0f, 0f, 1f), (Transform)null);
            text += " " + Text(t.position);
            Object.DestroyImmediate(reference.gameObject);
            t.position = Vector3.zero;
            t.Translate(new Vector3(0f, 0f, 1f), reference);
            return text + " " + Text(t.position);
        }

        /// Degrees for Rotate, radians for the two-argument RotateAround, and
        /// the three-argument RotateAround about a point.
        public static string AxisRotations(Transform t)
        {
            t.rotation = Quaternion.identity;
            t.Rotate(Vector3.up, 90f);
            string text = "deg=" + Text(t.forward);
            t.rotation = Quaternion.identity;
            t.RotateAround(Vector3.up, 90f);
            text += " rad=" + Text(t.forward);
            t.rotation = Quaternion.identity;
            t.RotateAround(Vector3.up, 1.5707964f);
            text += " halfPi=" + Text(t.forward);
            t.rotation = Quaternion.identity;
            t.RotateAround(Vector3.zero, 1f);
            text += " zeroAxis=" + Text(t.forward);
            t.rotation = Quaternion.identity;
            t.RotateAroundLocal(Vector3.up, 1.5707964f);
            text += " local=" + Text(t.forward);

            Vector3 point = new Vector3(5f, 0f, 5f);
            t.rotation = Quaternion.identity;
            t.position = point + new Vector3(1f, 0f, 0f);
            t.RotateAround(point, Vector3.up, 90f);
            return text + " about=" + Text(t.position) + " " + Text(t.forward);
        }

        public static string LookAts(Transform t, Transform target)
        {
            t.position = new Vector3(1f, 1f, 1f);
            t.rotation = Quaternion.Euler(0f, 30f, 0f);
            t.LookAt(t.position);
            string text = "self=" + Text(t.eulerAngles);
            t.LookAt(t.position + new Vector3(0f, 5f, 0f));
            text += " above=" + Text(t.forward);
            target.position = new Vector3(1f, 1f, -4f);
            t.LookAt(target);
            text += " target=" + Text(t.forward) + " up=" + Text(t.up);
            t.LookAt(new Vector3(6f, 1f, 1f), new Vector3(0f, 0f, 1f));
            text += " withUp=" + Text(t.forward) + " " + Text(t.up);
            Vector3 before = t.forward;
            t.LookAt((Transform)null);
            Object.DestroyImmediate(target.gameObject);
            t.LookAt(target, Vector3.up);
            return text + " gone=" + (t.forward == before);
        }

        public static string Conversions(Transform t)
        {
            t.position = new Vector3(1f, 0f, 0f);
            t.rotation = Quaternion.Euler(0f, 90f, 0f);
            t.localScale = new Vector3(2f, 2f, 2f);
            return Text(t.TransformPoint(0f, 0f, 1f)) + " " + Text(t.InverseTransformPoint(new Vector3(3f, 0f, 0f))) +
                   " " + Text(t.TransformDirection(0f, 0f, 1f)) + " " +
                   Text(t.InverseTransformDirection(new Vector3(1f, 0f, 0f)));
        }

        /// parent = a new parent keeps the world position; the answers are the
        /// world and local positions after each step.
        public static string Reparent(Transform t, Transform newParent)
        {
            t.position = new Vector3(1f, 2f, 3f);
            newParent.position = new Vector3(10f, 0f, 0f);
            newParent.rotation = Quaternion.Euler(0f, 90f, 0f);
            t.parent = newParent;
            string text = Name(t.parent) + " " + Text(t.position) + " " + Text(t.localPosition) + " " +
                          Text(t.localEulerAngles) + " root=" + Name(t.root);
            t.parent = null;
            text += " | " + Name(t.parent) + " " + Text(t.position) + " " + Text(t.localPosition) + " root=" +
                    Name(t.root);
            return text;
        }

        public static string RefusedParents(Transform t, Transform child, Transform dead)
        {
            child.parent = t;
            t.parent = child;
            string text = Name(t.parent) + " " + Name(child.parent);
            t.parent = t;
            text += " " + Name(t.parent);
            child.parent = dead;
            return text + " " + Name(child.parent);
        }

        public static string Children(Transform t)
        {
            string text = t.childCount + "/" + t.GetChildCount() + ":";
            foreach (int index in new int[] { -1, 0, t.childCount - 1, t.childCount })
            {
                string got = "";
                string raised = Raised(() => got = Name(t.GetChild(index)));
                text += " " + (raised == "none" ? got : raised);
            }
            text += " first=" + t.IsChildOf(t) + " ancestor=" + t.GetChild(0).IsChildOf(t) + " reverse=" +
                    t.IsChildOf(t.GetChild(0));
            return text + " null=" + Raised(() => t.IsChildOf(null));
        }

        static string Walk(Transform t, Action<Transform> onEach)
        {
            string text = "";
            foreach (Transform child in t)
            {
                text += child.gameObject.name;
                if (onEach != null)
                    onEach(child);
            }
            return text;
        }

        /// The enumerator reads the count anew at each step.
        public static string Enumerate(Transform t)
        {
            string text = "all=" + Walk(t, null);
            IEnumerator e = t.GetEnumerator();
            text += " before=" + Raised(() => { object o = e.Current; });
            while (e.MoveNext())
            {
            }
            text += " after=" + Raised(() => { object o = e.Current; });
            e.Reset();
            text += " reset=" + Raised(() => { object o = e.Current; }) + " again=" + e.MoveNext();
            text += " added=" + Walk(t, child => {
                if (child.gameObject.name == "A")
                    new GameObject("E").transform.parent = t;
            });
            text += " destroyed=" + Walk(t, child => {
                if (child.gameObject.name == "A")
                    Object.DestroyImmediate(t.GetChild(1).gameObject);
            });
            text += " detached=" + Walk(t, child => child.parent = null);
            return text + " left=" + t.childCount;
        }

        public static string Siblings(Transform child, int index)
        {
            child.SetSiblingIndex(index);
            return child.GetSiblingIndex() + ":" + Order(child.parent);
        }

        public static string FirstLast(Transform child)
        {
            child.SetAsFirstSibling();
            string text = Order(child.parent);
            child.SetAsLastSibling();
            return text + " " + Order(child.parent) + " root=" + child.root.GetSiblingIndex();
        }

        static string Order(Transform parent)
        {
            string text = "";
            for (int i = 0; i < parent.childCount; ++i)
                text += parent.GetChild(i).gameObject.name;
            return text;
        }

        public static string Find(Transform t, string path)
        {
            Transform found = t.Find(path);
            Transform child = t.FindChild(path);
            return found == child ? Name(found) : "differs";
        }

        public static string DetachAll(Transform t)
        {
            t.DetachChildren();
            return t.childCount.ToString();
        }

        public static string HasChanged(Transform t, Transform child)
        {
            string text = "" + child.hasChanged;
            t.hasChanged = false;
            child.hasChanged = false;
            text += " " + child.hasChanged;
            t.position = t.position + new Vector3(1f, 0f, 0f);
            text += " " + child.hasChanged + " " + t.hasChanged;
            child.hasChanged = false;
            child.parent = null;
            return text + " " + child.hasChanged;
        }

        /// Every kind of member on a Transform whose engine object is gone, and on null.
        public static string DeadReceivers(Transform dead)
        {
            Transform none = null;
            return Raised(() => { Vector3 p = dead.position; }) + " | " + Raised(() => dead.Translate(1f, 0f, 0f)) +
                   " | " + Raised(() => dead.LookAt(Vector3.one)) + " | " + Raised(() => { int c = dead.childCount; }) +
                   " | " + Raised(() => dead.parent = null) + " | " + Raised(() => { Vector3 p = none.position; }) +
                   " | " + Raised(() => none.Rotate(Vector3.up, 1f));
        }
    }
}
