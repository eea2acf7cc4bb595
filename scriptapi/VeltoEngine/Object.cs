using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The managed face of an engine object. The engine binds it to its
    /// object and clears the cached pointer when the object goes: from then
    /// on the wrapper compares equal to null although the reference remains.
    public class Object
    {
        // Written by the engine only: the instance ID, and the engine object
        // while it lives.
        int m_InstanceID;
        IntPtr m_CachedPtr;

        /// Does nothing: a wrapper made here has no engine object and counts as null.
        public Object()
        {
        }

        public int GetInstanceID()
        {
            return m_InstanceID;
        }

        public override int GetHashCode()
        {
            return m_InstanceID;
        }

        /// An argument that is not an Object counts as null.
        public override bool Equals(object o)
        {
            return CompareBaseObjects(this, o as Object);
        }

        /// Both null or dead, or both alive with the same instance ID.
        static bool CompareBaseObjects(Object lhs, Object rhs)
        {
            // A set cached pointer means a live engine object (the engine
            // clears it when the object goes), so scripts' null checks of
            // live objects are answered here; the rest takes the engine's word.
            bool lhsBound = (object)lhs != null && lhs.m_CachedPtr != IntPtr.Zero;
            if ((object)rhs == null)
            {
                if (lhsBound)
                    return false;
            }
            else if (lhsBound && rhs.m_CachedPtr != IntPtr.Zero)
                return lhs.m_InstanceID == rhs.m_InstanceID;
            return CompareBaseObjectsInternal(lhs, rhs);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CompareBaseObjectsInternal(Object lhs, Object rhs);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object Internal_CloneSingle(Object data);

        static Object Internal_InstantiateSingle(Object data, Vector3 pos, Quaternion rot)
        {
            return INTERNAL_CALL_Internal_InstantiateSingle(data, ref pos, ref rot);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object INTERNAL_CALL_Internal_InstantiateSingle(Object data, ref Vector3 pos, ref Quaternion rot);

        /// A copy of the object (with its whole game object for a game object or
        /// a component), named with "(Clone)", placed at position and rotation.
        public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
        {
            CheckNullArgument(original, "The Object you want to instantiate is null.");
            return Internal_InstantiateSingle(original, position, rotation);
        }

        public static Object Instantiate(Object original)
        {
            CheckNullArgument(original, "The thing you want to instantiate is null.");
            return Internal_CloneSingle(original);
        }

        /// Tests the reference only: a destroyed object passes.
        static void CheckNullArgument(object arg, string message)
        {
            if (arg == null)
                throw new ArgumentException(message);
        }

        /// Destroys the object after t seconds; a behaviour stops at once when t is 0.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0f);
        }

        /// Destroys the object now; null and destroyed objects are ignored.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);

        public static void DestroyImmediate(Object obj)
        {
            DestroyImmediate(obj, false);
        }

        /// The live scene objects of the type; null (and an error) for a type
        /// that does not derive from Object.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);

        public static T[] FindObjectsOfType<T>() where T : Object
        {
            Object[] objects = FindObjectsOfType(typeof(T));
            if (objects == null)
                return null;
            T[] typed = new T[objects.Length];
            for (int i = 0; i < objects.Length; i++)
                typed[i] = (T)objects[i];
            return typed;
        }

        public static Object FindObjectOfType(Type type)
        {
            Object[] objects = FindObjectsOfType(type);
            return objects.Length > 0 ? objects[0] : null;
        }

        public static T FindObjectOfType<T>() where T : Object
        {
            return (T)FindObjectOfType(typeof(T));
        }

        public string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Keeps the object (and what it references) through the next level loads.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DontDestroyOnLoad(Object target);

        public HideFlags hideFlags
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyObject(Object obj, float t);

        public static void DestroyObject(Object obj)
        {
            DestroyObject(obj, 0.0f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindSceneObjectsOfType(Type type);

        /// Assets and inactive objects too.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeIncludingAssets(Type type);

        /// "name (VeltoEngine.Class)"; "null" for a destroyed object.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public override extern string ToString();

        public static implicit operator bool(Object exists)
        {
            return !CompareBaseObjects(exists, null);
        }

        public static bool operator ==(Object x, Object y)
        {
            return CompareBaseObjects(x, y);
        }

        public static bool operator !=(Object x, Object y)
        {
            return !CompareBaseObjects(x, y);
        }
    }
}
