using System;
using System.Collections.Generic;
using System.Reflection;

namespace ScriptLayouts
{
    // The engine module's classes that the field selection compares by
    // identity, found by name in the loaded engine assembly.
    sealed class EngineTypes
    {
        public const string EngineNamespace = "VeltoEngine";

        public readonly Type MonoBehaviour, ScriptableObject, EngineObject, GameObject;
        public readonly Type SerializeField, SerializePrivateVariables;
        public readonly Type AnimationCurve, Gradient, RectOffset, GUIStyle;
        // The math value types under the names the reader knows them by.
        public readonly Dictionary<Type, string> ValueTypes = new Dictionary<Type, string>();

        public EngineTypes(Assembly engine)
        {
            MonoBehaviour = Find(engine, "MonoBehaviour");
            ScriptableObject = Find(engine, "ScriptableObject");
            EngineObject = Find(engine, "Object");
            GameObject = Find(engine, "GameObject");
            SerializeField = Find(engine, "SerializeField");
            SerializePrivateVariables = Find(engine, "SerializePrivateVariables");
            AnimationCurve = Find(engine, "AnimationCurve");
            Gradient = Find(engine, "Gradient");
            RectOffset = Find(engine, "RectOffset");
            GUIStyle = Find(engine, "GUIStyle");
            foreach (string name in new[] { "Vector3", "Vector2", "Vector4", "Rect", "Quaternion", "Matrix4x4",
                                            "Bounds", "Color", "Color32", "LayerMask" })
                ValueTypes[Find(engine, name)] = name;
        }

        static Type Find(Assembly engine, string name)
        {
            Type found = engine.GetType(EngineNamespace + "." + name, false);
            if (found == null)
                throw new InvalidOperationException("the engine module has no class " + EngineNamespace + "." + name);
            return found;
        }

        public bool IsEngineObject(Type type)
        {
            return type.IsClass && (type == EngineObject || type.IsSubclassOf(EngineObject));
        }

        // "MonoBehaviour" or "ScriptableObject" for a script class, else null.
        public string ScriptKind(Type type)
        {
            if (!type.IsClass || type.ContainsGenericParameters)
                return null;
            if (type.IsSubclassOf(MonoBehaviour))
                return "MonoBehaviour";
            if (type.IsSubclassOf(ScriptableObject))
                return "ScriptableObject";
            return null;
        }

        // The walk stops at these bases: their fields are the engine's own.
        public bool IsStopBase(Type type)
        {
            return type == null || type == MonoBehaviour || type == ScriptableObject || type == typeof(object);
        }
    }
}
