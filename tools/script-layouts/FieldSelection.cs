using System;
using System.Collections.Generic;
using System.Reflection;

namespace ScriptLayouts
{
    // Which fields of a script class the engine's script transfer writes, in
    // which order and in which form, by the class's metadata alone.
    sealed class FieldSelection
    {
        // From this depth on, class, array and list fields are left out.
        const int DepthLimit = 8;
        const FieldAttributes Skipped = FieldAttributes.Static | FieldAttributes.InitOnly | FieldAttributes.NotSerialized;

        readonly EngineTypes engine;
        readonly HashSet<Assembly> scriptImages;
        public readonly List<string> Errors = new List<string>();

        public FieldSelection(EngineTypes engine, IEnumerable<Assembly> scriptImages)
        {
            this.engine = engine;
            this.scriptImages = new HashSet<Assembly>(scriptImages);
        }

        // The serialized fields of a class walked as a starting class: its
        // bases' first (below the three stop classes), then its own.
        public List<Json> Fields(Type type, int depth)
        {
            var fields = new List<Json>();
            Walk(type, depth, fields);
            return fields;
        }

        void Walk(Type type, int depth, List<Json> into)
        {
            if (!engine.IsStopBase(type.BaseType))
                Walk(type.BaseType, depth, into);
            var declared = type.GetFields(BindingFlags.DeclaredOnly | BindingFlags.Instance | BindingFlags.Static |
                                          BindingFlags.Public | BindingFlags.NonPublic);
            // Metadata order is declaration order.
            Array.Sort(declared, (a, b) => a.MetadataToken.CompareTo(b.MetadataToken));
            foreach (FieldInfo field in declared)
            {
                if (!IsSerialized(type, field, depth))
                    continue;
                Json form = Form(field.FieldType, depth, field.Name, type);
                if (form == null)
                    continue;
                form.Set("name", field.Name);
                form.Set("public", (field.Attributes & FieldAttributes.FieldAccessMask) == FieldAttributes.Public);
                into.Add(form);
            }
        }

        bool IsSerialized(Type declaring, FieldInfo field, int depth)
        {
            if ((field.Attributes & Skipped) != 0)
                return false;
            Type type = field.FieldType;
            if (IsPlainClass(type))
            {
                if (type.IsSubclassOf(typeof(MulticastDelegate)))
                    return false;
                if (type == declaring && !engine.IsEngineObject(type))
                    return false;
            }
            if (depth >= DepthLimit && (IsPlainClass(type) || IsArrayOrList(type)))
                return false;
            if (field.Name.Contains("."))
                return false;
            if ((field.Attributes & FieldAttributes.FieldAccessMask) == FieldAttributes.Public)
                return true;
            if (declaring.IsDefined(engine.SerializePrivateVariables, false))
                return true;
            return field.IsDefined(engine.SerializeField, false);
        }

        // The runtime's "class" element type: a reference type that is
        // neither a string, object, array nor a generic instance.
        static bool IsPlainClass(Type type)
        {
            return type.IsClass && !type.IsArray && type != typeof(string) && type != typeof(object) &&
                   !type.IsGenericType && !type.IsPointer && !type.IsByRef;
        }

        static bool IsSingleArray(Type type)
        {
            return type.IsArray && type == type.GetElementType().MakeArrayType();
        }

        static bool IsArrayOrList(Type type)
        {
            if (IsSingleArray(type))
                return true;
            return type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>);
        }

        static Json Kind(string kind)
        {
            var form = new Json();
            form.Set("kind", kind);
            return form;
        }

        // The stream form of a field of this type; null when it has none.
        Json Form(Type type, int depth, string fieldName, Type declaring)
        {
            if (IsArrayOrList(type))
            {
                Type element = type.IsArray ? type.GetElementType() : type.GetGenericArguments()[0];
                Json elementForm = ElementForm(element, depth, fieldName, declaring);
                if (elementForm == null)
                    return null;
                Json array = Kind("array");
                array.Set("element", elementForm);
                return array;
            }
            Json primitive = Primitive(type);
            if (primitive != null)
                return primitive;
            string value;
            if (engine.ValueTypes.TryGetValue(type, out value))
                return Kind(value);
            if (type.IsEnum)
                return EnumForm(type, depth, fieldName, declaring);
            Json wrapped = Wrapped(type);
            if (wrapped != null)
                return wrapped;
            if (IsPlainClass(type) && engine.IsEngineObject(type))
                return Reference(type);
            if ((type.IsValueType && !type.IsPrimitive && !type.IsGenericType) || IsPlainClass(type))
                return Nested(type, depth);
            return null;
        }

        Json ElementForm(Type element, int depth, string fieldName, Type declaring)
        {
            Json primitive = Primitive(element);
            if (primitive != null)
                return primitive;
            string value;
            if (engine.ValueTypes.TryGetValue(element, out value))
                return Kind(value);
            if (element.IsEnum)
                return EnumForm(element, depth, fieldName, declaring);
            Json wrapped = Wrapped(element);
            if (wrapped != null)
                return wrapped;
            if (IsPlainClass(element) && engine.IsEngineObject(element))
                return Reference(element);
            if ((element.IsValueType && !element.IsPrimitive && !element.IsGenericType) || IsPlainClass(element))
                return Nested(element, depth);
            return null;
        }

        static Json Primitive(Type type)
        {
            if (type.IsEnum)
                return null;
            switch (Type.GetTypeCode(type))
            {
                case TypeCode.Boolean: return Kind("bool");
                case TypeCode.Byte: return Kind("byte");
                case TypeCode.Int32: return Kind("int");
                case TypeCode.Single: return Kind("float");
                case TypeCode.Double: return Kind("double");
                case TypeCode.String: return Kind("string");
            }
            return null;
        }

        Json Wrapped(Type type)
        {
            if (type == engine.AnimationCurve) return Kind("AnimationCurve");
            if (type == engine.Gradient) return Kind("Gradient");
            if (type == engine.RectOffset) return Kind("RectOffset");
            if (type == engine.GUIStyle) return Kind("GUIStyle");
            return null;
        }

        static Json Reference(Type type)
        {
            Json form = Kind("reference");
            form.Set("class", type.FullName);
            return form;
        }

        // An enumeration goes by its backing type: int or byte; any other
        // backing is an error, and the type then counts as a plain struct.
        Json EnumForm(Type type, int depth, string fieldName, Type declaring)
        {
            Type backing = Enum.GetUnderlyingType(type);
            Json form = null;
            if (backing == typeof(int))
                form = Kind("int");
            else if (backing == typeof(byte))
                form = Kind("byte");
            if (form != null)
            {
                form.Set("enum", type.FullName);
                return form;
            }
            Errors.Add(string.Format("Unsupported enum type '{0}' used for field '{1}' in class '{2}'",
                                     type.FullName, fieldName, declaring.FullName));
            return Nested(type, depth);
        }

        bool IsSerializableNested(Type type)
        {
            return (type.Attributes & TypeAttributes.Serializable) != 0 && !type.IsAbstract && !type.IsInterface &&
                   !type.IsGenericParameter && type.Assembly != typeof(object).Assembly &&
                   scriptImages.Contains(type.Assembly);
        }

        Json Nested(Type type, int depth)
        {
            if (!IsSerializableNested(type))
                return null;
            Json form = Kind("nested");
            form.Set("class", type.FullName);
            // An enumeration of another backing has no field the walk takes.
            form.Set("fields", type.IsEnum ? new List<Json>() : Fields(type, depth + 1));
            return form;
        }
    }
}
