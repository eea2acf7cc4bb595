using System;
using System.Reflection;
using System.Reflection.Emit;

/// A property read and written through its get and set methods, called
/// directly by the built code. A method the declaring type lacks makes the
/// built code raise the runtime's missing-method error.
public class PropertyAccessor : MemberAccessor
{
    readonly Type m_MemberType;
    readonly bool m_CanRead;
    readonly bool m_CanWrite;

    public PropertyAccessor(PropertyInfo property) : base(property)
    {
        m_MemberType = property.PropertyType;
        m_CanRead = property.CanRead;
        m_CanWrite = property.CanWrite;
    }

    protected override void BuildSetter(TypeBuilder type)
    {
        ILGenerator il = DefineMethod(type, "Set", typeof(void), new Type[] {typeof(object), typeof(object)});
        MethodInfo setter = FindMethod(SetterPrefix + m_MemberName);
        if (setter == null)
        {
            EmitMissingMethod(il, SetterPrefix + m_MemberName);
            return;
        }
        if (!setter.IsStatic)
            EmitTarget(il);
        EmitValue(il, setter.GetParameters()[0].ParameterType);
        il.Emit(setter.IsStatic || m_DeclaringType.IsValueType ? OpCodes.Call : OpCodes.Callvirt, setter);
        il.Emit(OpCodes.Ret);
    }

    protected override void BuildGetter(TypeBuilder type)
    {
        ILGenerator il = DefineMethod(type, "Get", typeof(object), new Type[] {typeof(object)});
        MethodInfo getter = FindMethod(GetterPrefix + m_MemberName);
        if (getter == null)
        {
            EmitMissingMethod(il, GetterPrefix + m_MemberName);
            return;
        }
        if (!getter.IsStatic)
            EmitTarget(il);
        il.Emit(getter.IsStatic || m_DeclaringType.IsValueType ? OpCodes.Call : OpCodes.Callvirt, getter);
        EmitBox(il, getter.ReturnType);
        il.Emit(OpCodes.Ret);
    }

    public override Type memberType
    {
        get { return m_MemberType; }
    }

    public override bool canWrite
    {
        get { return m_CanWrite; }
    }

    public override bool canRead
    {
        get { return m_CanRead; }
    }

    MethodInfo FindMethod(string name)
    {
        return m_DeclaringType.GetMethod(name, BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance |
                                                   BindingFlags.Static | BindingFlags.DeclaredOnly);
    }
}
