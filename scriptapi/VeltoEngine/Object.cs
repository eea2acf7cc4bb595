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
            return CompareBaseObjectsInternal(lhs, rhs);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CompareBaseObjectsInternal(Object lhs, Object rhs);

        /// Destroys the object after t seconds; a behaviour stops at once when t is 0.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyObject(Object obj, float t);

        public static void DestroyObject(Object obj)
        {
            DestroyObject(obj, 0.0f);
        }

        /// The live scene objects of the type; null (and an error) for a type
        /// that does not derive from Object.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);

        public static Object FindObjectOfType(Type type)
        {
            Object[] objects = FindObjectsOfType(type);
            return objects.Length > 0 ? objects[0] : null;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindSceneObjectsOfType(Type type);

        /// Assets and inactive objects too.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeIncludingAssets(Type type);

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
