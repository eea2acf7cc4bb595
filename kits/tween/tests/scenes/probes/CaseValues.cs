using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using VeltoEngine;

/// Case-table values as engine values, and members read back as JSON.
public static class CaseValues
{
    static float F(List<object> list, int index)
    {
        return (float)(double)list[index];
    }

    /// The table's form of a value of the type: a number, a text, or a list
    /// of components (a Quaternion as Euler angles when it has three).
    public static object Make(string type, object value)
    {
        if (value == null)
            return null;
        List<object> list = value as List<object>;
        switch (type)
        {
            case "float":
                return (float)(double)value;
            case "int":
                return (int)(double)value;
            case "string":
                return (string)value;
            case "Vector2":
                return new Vector2(F(list, 0), F(list, 1));
            case "Vector3":
                return new Vector3(F(list, 0), F(list, 1), F(list, 2));
            case "Vector4":
                return new Vector4(F(list, 0), F(list, 1), F(list, 2), F(list, 3));
            case "Euler":
                return new Vector3(F(list, 0), F(list, 1), F(list, 2));
            case "Quaternion":
                if (list.Count == 3)
                    return Quaternion.Euler(F(list, 0), F(list, 1), F(list, 2));
                return new Quaternion(F(list, 0), F(list, 1), F(list, 2), F(list, 3));
            case "Color":
                return new Color(F(list, 0), F(list, 1), F(list, 2), F(list, 3));
            case "Color32":
                return new Color32((byte)(double)list[0], (byte)(double)list[1], (byte)(double)list[2],
                                   (byte)(double)list[3]);
            case "Rect":
                return new Rect(F(list, 0), F(list, 1), F(list, 2), F(list, 3));
            case "Vector3[]":
                Vector3[] points = new Vector3[list.Count];
                for (int i = 0; i < list.Count; ++i)
                    points[i] = (Vector3)Make("Vector3", list[i]);
                return points;
        }
        throw new ArgumentException("no case value of type " + type);
    }

    public static string Json(object value)
    {
        if (value == null)
            return "null";
        if (value is float)
            return ProbeLog.List((float)value);
        if (value is int)
            return "[" + ((int)value).ToString(CultureInfo.InvariantCulture) + "]";
        if (value is string)
            return ProbeLog.Quoted((string)value);
        if (value is Vector2)
        {
            Vector2 v = (Vector2)value;
            return ProbeLog.List(v.x, v.y);
        }
        if (value is Vector3)
        {
            Vector3 v = (Vector3)value;
            return ProbeLog.List(v.x, v.y, v.z);
        }
        if (value is Vector4)
        {
            Vector4 v = (Vector4)value;
            return ProbeLog.List(v.x, v.y, v.z, v.w);
        }
        if (value is Quaternion)
        {
            Quaternion q = (Quaternion)value;
            return ProbeLog.List(q.x, q.y, q.z, q.w);
        }
        if (value is Color)
        {
            Color c = (Color)value;
            return ProbeLog.List(c.r, c.g, c.b, c.a);
        }
        if (value is Color32)
        {
            Color32 c = (Color32)value;
            return "[" + c.r + ", " + c.g + ", " + c.b + ", " + c.a + "]";
        }
        if (value is Rect)
        {
            Rect r = (Rect)value;
            return ProbeLog.List(r.x, r.y, r.width, r.height);
        }
        throw new ArgumentException("no JSON form for " + value.GetType());
    }

    const BindingFlags Public = BindingFlags.Public | BindingFlags.Instance;

    public static object Read(object target, string member)
    {
        PropertyInfo property = target.GetType().GetProperty(member, Public);
        if (property != null)
            return property.GetValue(target, null);
        return target.GetType().GetField(member, Public).GetValue(target);
    }

    public static void Write(object target, string member, object value)
    {
        PropertyInfo property = target.GetType().GetProperty(member, Public);
        if (property != null)
            property.SetValue(target, value, null);
        else
            target.GetType().GetField(member, Public).SetValue(target, value);
    }
}
