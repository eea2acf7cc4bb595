using System;
using System.Collections.Generic;

namespace VeltoEngine
{
    /// Reflection over script classes that the engine calls by name.
    internal static class AttributeHelperEngine
    {
        public static Type GetParentTypeDisallowingMultipleInclusion(Type type)
        {
            var chain = new Stack<Type>();
            for (Type t = type; t != null && t != typeof(MonoBehaviour); t = t.BaseType)
                chain.Push(t);
            while (chain.Count > 0)
            {
                Type t = chain.Pop();
                if (t.GetCustomAttributes(typeof(DisallowMultipleInclusionAttribute), false).Length != 0)
                    return t;
            }
            return null;
        }

        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> result = null;
            for (Type t = klass; t != null && t != typeof(MonoBehaviour); t = t.BaseType)
            {
                object[] attributes = t.GetCustomAttributes(typeof(RequiredComponentsAttribute), false);
                foreach (object attribute in attributes)
                {
                    var required = (RequiredComponentsAttribute)attribute;
                    if (result == null && attributes.Length == 1 && t.BaseType == typeof(MonoBehaviour))
                        return new Type[] { required.m_Type0, required.m_Type1, required.m_Type2 };
                    if (result == null)
                        result = new List<Type>();
                    if (required.m_Type0 != null)
                        result.Add(required.m_Type0);
                    if (required.m_Type1 != null)
                        result.Add(required.m_Type1);
                    if (required.m_Type2 != null)
                        result.Add(required.m_Type2);
                }
            }
            return result == null ? null : result.ToArray();
        }

        public static bool CheckIsEditorScript(Type klass)
        {
            for (Type t = klass; t != null && t != typeof(MonoBehaviour); t = t.BaseType)
            {
                if (t.GetCustomAttributes(typeof(EditorScriptAttribute), false).Length != 0)
                    return true;
            }
            return false;
        }
    }
}
