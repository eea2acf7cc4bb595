using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Runtime.CompilerServices;
using VeltoEngine;

namespace Json
{
    /// Converters between the engine's value types and JSON objects: one
    /// writer ("From" and the type's name) and one reader ("To" and the
    /// name) per type, and ToJson, which writes any object's public members
    /// through the writer of each member's type. A writer leaves out float
    /// members that are exactly 0 and a reader takes 0 for a missing key.
    public static class JSONTemplates
    {
        /// Objects ToJson has written, by identity, for the life of the process.
        public static readonly HashSet<object> Converted = new HashSet<object>(IdentityComparer.Instance);

        sealed class IdentityComparer : IEqualityComparer<object>
        {
            public static readonly IdentityComparer Instance = new IdentityComparer();
            public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
            public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
        }

        // One key per member name, shared by every type that has the member.
        const string kX = "x", kY = "y", kZ = "z", kW = "w";
        const string kR = "r", kG = "g", kB = "b", kA = "a";
        const string kWidth = "width", kHeight = "height";
        const string kLeft = "left", kRight = "right", kTop = "top", kBottom = "bottom";
        const string kValue = "value";
        const string kTime = "time", kInTangent = "inTangent", kOutTangent = "outTangent";
        const string kPreWrapMode = "preWrapMode", kPostWrapMode = "postWrapMode", kKeys = "keys";

        static readonly string[,] kMatrixKeys = {
            { "m00", "m01", "m02", "m03" },
            { "m10", "m11", "m12", "m13" },
            { "m20", "m21", "m22", "m23" },
            { "m30", "m31", "m32", "m33" },
        };

        static readonly Type[] kWriterArgument = new Type[1];

        public static JSONObject ToJson(object obj)
        {
            if (Converted.Contains(obj))
            {
                VeltoEngine.Debug.LogWarning(Literals.AlreadyConverted);
                return JSONObject.NullNode;
            }
            Converted.Add(obj);
            JSONObject result = JSONObject.EmptyObject;
            System.Type type = obj.GetType();
            foreach (FieldInfo field in type.GetFields(BindingFlags.Public | BindingFlags.Instance))
                AddMember(result, type, field.Name, field.FieldType, field.GetValue(obj));
            foreach (PropertyInfo property in type.GetProperties(BindingFlags.Public | BindingFlags.Instance))
            {
                // Write-only and indexed properties have no one value to write.
                if (property.GetGetMethod() == null || property.GetIndexParameters().Length > 0)
                    continue;
                AddMember(result, type, property.Name, property.PropertyType, property.GetValue(obj, null));
            }
            return result;
        }

        static void AddMember(JSONObject result, System.Type ownerType, string name, System.Type memberType, object value)
        {
            JSONObject node = JSONObject.NullNode;
            if (value != null)
            {
                MethodInfo writer = FindWriter(memberType);
                if (writer != null)
                    node = (JSONObject)writer.Invoke(null, new object[] { value });
                else if (memberType == typeof(string))
                    node = JSONObject.CreateString(JSONObject.EscapeText((string)value));
                else
                    node = JSONObject.Create(Convert.ToString(value, CultureInfo.InvariantCulture), -2, false, false);
            }
            if (node.type != JSONObject.Type.Null)
            {
                result.AddField(name, node);
                return;
            }
            VeltoEngine.Debug.LogWarning(Literals.MemberLeftOutBefore + name + Literals.MemberLeftOutOf + ownerType.Name +
                                         Literals.MemberLeftOutType + memberType.Name);
        }

        static MethodInfo FindWriter(System.Type memberType)
        {
            kWriterArgument[0] = memberType;
            return typeof(JSONTemplates).GetMethod(Literals.ConverterPrefix + memberType.Name,
                                                   BindingFlags.Public | BindingFlags.Static, null, kWriterArgument, null);
        }

        static void AddUnlessZero(JSONObject node, string key, float value)
        {
            if (value != 0)
                node.AddField(key, value);
        }

        static float Read(JSONObject node, string key)
        {
            JSONObject child = node[key];
            return child ? child.number : 0;
        }

        /// Walks the keys in order, so a later duplicate wins.
        static void ReadEach(JSONObject node, Action<string, float> set)
        {
            if (node.keys == null || node.children == null)
                return;
            int count = Math.Min(node.keys.Count, node.children.Count);
            for (int i = 0; i < count; i++)
                if (node.children[i])
                    set(node.keys[i], node.children[i].number);
        }

        public static JSONObject FromVector2(Vector2 v)
        {
            JSONObject node = JSONObject.EmptyObject;
            AddUnlessZero(node, kX, v.x);
            AddUnlessZero(node, kY, v.y);
            return node;
        }

        public static Vector2 ToVector2(JSONObject node)
        {
            return new Vector2(Read(node, kX), Read(node, kY));
        }

        public static JSONObject FromVector3(Vector3 v)
        {
            JSONObject node = JSONObject.EmptyObject;
            AddUnlessZero(node, kX, v.x);
            AddUnlessZero(node, kY, v.y);
            AddUnlessZero(node, kZ, v.z);
            return node;
        }

        public static Vector3 ToVector3(JSONObject node)
        {
            return new Vector3(Read(node, kX), Read(node, kY), Read(node, kZ));
        }

        public static JSONObject FromVector4(Vector4 v)
        {
            JSONObject node = JSONObject.EmptyObject;
            AddUnlessZero(node, kX, v.x);
            AddUnlessZero(node, kY, v.y);
            AddUnlessZero(node, kZ, v.z);
            AddUnlessZero(node, kW, v.w);
            return node;
        }

        public static Vector4 ToVector4(JSONObject node)
        {
            return new Vector4(Read(node, kX), Read(node, kY), Read(node, kZ), Read(node, kW));
        }

        public static JSONObject FromMatrix4x4(Matrix4x4 m)
        {
            JSONObject node = JSONObject.EmptyObject;
            for (int row = 0; row < 4; row++)
                for (int column = 0; column < 4; column++)
                    AddUnlessZero(node, kMatrixKeys[row, column], m[row, column]);
            return node;
        }

        public static Matrix4x4 ToMatrix4x4(JSONObject node)
        {
            Matrix4x4 m = new Matrix4x4();
            for (int row = 0; row < 4; row++)
                for (int column = 0; column < 4; column++)
                    m[row, column] = Read(node, kMatrixKeys[row, column]);
            return m;
        }

        public static JSONObject FromQuaternion(Quaternion q)
        {
            JSONObject node = JSONObject.EmptyObject;
            AddUnlessZero(node, kW, q.w);
            AddUnlessZero(node, kX, q.x);
            AddUnlessZero(node, kY, q.y);
            AddUnlessZero(node, kZ, q.z);
            return node;
        }

        public static Quaternion ToQuaternion(JSONObject node)
        {
            return new Quaternion(Read(node, kX), Read(node, kY), Read(node, kZ), Read(node, kW));
        }

        public static JSONObject FromColor(Color c)
        {
            JSONObject node = JSONObject.EmptyObject;
            AddUnlessZero(node, kR, c.r);
            AddUnlessZero(node, kG, c.g);
            AddUnlessZero(node, kB, c.b);
            AddUnlessZero(node, kA, c.a);
            return node;
        }

        /// Missing components stay 0, alpha included.
        public static Color ToColor(JSONObject node)
        {
            Color c = new Color(0, 0, 0, 0);
            ReadEach(node, (key, value) => {
                if (key == kR)
                    c.r = value;
                else if (key == kG)
                    c.g = value;
                else if (key == kB)
                    c.b = value;
                else if (key == kA)
                    c.a = value;
            });
            return c;
        }

        /// Always written, 0 included.
        public static JSONObject FromLayerMask(LayerMask mask)
        {
            JSONObject node = JSONObject.EmptyObject;
            node.AddField(kValue, mask.value);
            return node;
        }

        public static LayerMask ToLayerMask(JSONObject node)
        {
            LayerMask mask = new LayerMask();
            mask.value = (int)Read(node, kValue);
            return mask;
        }

        public static JSONObject FromRect(Rect r)
        {
            JSONObject node = JSONObject.EmptyObject;
            AddUnlessZero(node, kX, r.x);
            AddUnlessZero(node, kY, r.y);
            AddUnlessZero(node, kHeight, r.height);
            AddUnlessZero(node, kWidth, r.width);
            return node;
        }

        public static Rect ToRect(JSONObject node)
        {
            Rect r = new Rect(0, 0, 0, 0);
            ReadEach(node, (key, value) => {
                if (key == kX)
                    r.x = value;
                else if (key == kY)
                    r.y = value;
                else if (key == kHeight)
                    r.height = value;
                else if (key == kWidth)
                    r.width = value;
            });
            return r;
        }

        public static JSONObject FromRectOffset(RectOffset offset)
        {
            JSONObject node = JSONObject.EmptyObject;
            if (offset.bottom != 0)
                node.AddField(kBottom, offset.bottom);
            if (offset.left != 0)
                node.AddField(kLeft, offset.left);
            if (offset.right != 0)
                node.AddField(kRight, offset.right);
            if (offset.top != 0)
                node.AddField(kTop, offset.top);
            return node;
        }

        /// A new offset; each member the child's number truncated toward zero.
        public static RectOffset ToRectOffset(JSONObject node)
        {
            RectOffset offset = new RectOffset();
            ReadEach(node, (key, value) => {
                if (key == kBottom)
                    offset.bottom = (int)value;
                else if (key == kLeft)
                    offset.left = (int)value;
                else if (key == kRight)
                    offset.right = (int)value;
                else if (key == kTop)
                    offset.top = (int)value;
            });
            return offset;
        }

        public static JSONObject FromKeyframe(Keyframe key)
        {
            JSONObject node = JSONObject.EmptyObject;
            AddUnlessZero(node, kInTangent, key.inTangent);
            AddUnlessZero(node, kOutTangent, key.outTangent);
            AddUnlessZero(node, kTime, key.time);
            AddUnlessZero(node, kValue, key.value);
            return node;
        }

        public static Keyframe ToKeyframe(JSONObject node)
        {
            Keyframe key = new Keyframe(Read(node, kTime), Read(node, kValue));
            if (node.HasField(kInTangent))
                key.inTangent = Read(node, kInTangent);
            if (node.HasField(kOutTangent))
                key.outTangent = Read(node, kOutTangent);
            return key;
        }

        /// The wrap modes by name; the keys, when there are any, last.
        public static JSONObject FromAnimationCurve(AnimationCurve curve)
        {
            JSONObject node = JSONObject.EmptyObject;
            node.AddField(kPreWrapMode, curve.preWrapMode.ToString());
            node.AddField(kPostWrapMode, curve.postWrapMode.ToString());
            Keyframe[] keys = curve.keys;
            if (keys.Length > 0)
            {
                JSONObject array = JSONObject.EmptyArray;
                foreach (Keyframe key in keys)
                    array.Add(FromKeyframe(key));
                node.AddField(kKeys, array);
            }
            return node;
        }

        /// A wrap mode is read as its name (the written form) or its number.
        public static AnimationCurve ToAnimationCurve(JSONObject node)
        {
            AnimationCurve curve = new AnimationCurve();
            if (node.HasField(kKeys))
            {
                JSONObject keys = node.GetField(kKeys);
                if (keys.children != null)
                    foreach (JSONObject key in keys.children)
                        curve.AddKey(ToKeyframe(key));
            }
            if (node.HasField(kPreWrapMode))
                curve.preWrapMode = ReadWrapMode(node.GetField(kPreWrapMode));
            if (node.HasField(kPostWrapMode))
                curve.postWrapMode = ReadWrapMode(node.GetField(kPostWrapMode));
            return curve;
        }

        static WrapMode ReadWrapMode(JSONObject child)
        {
            if (!child.IsString)
                return (WrapMode)(int)child.number;
            string name = JSONObject.UnescapeText(child.text);
            try
            {
                return (WrapMode)Enum.Parse(typeof(WrapMode), name);
            }
            catch (ArgumentException)
            {
                VeltoEngine.Debug.LogWarning(Literals.UnknownWrapMode + name);
                return WrapMode.Default;
            }
        }
    }
}
