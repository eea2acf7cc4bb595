using System;
using System.Reflection;
using System.Reflection.Emit;

/// A field read and written directly by the built code. A constant has no
/// storage: its value is loaded as a literal, and it cannot be written.
public class FieldAccessor : MemberAccessor
{
    readonly FieldInfo m_Field;

    public FieldAccessor(FieldInfo field) : base(field)
    {
        m_Field = field;
    }

    protected override void BuildSetter(TypeBuilder type)
    {
        ILGenerator il = DefineMethod(type, "Set", typeof(void), new Type[] {typeof(object), typeof(object)});
        if (!m_Field.IsStatic)
            EmitTarget(il);
        EmitValue(il, m_Field.FieldType);
        il.Emit(m_Field.IsStatic ? OpCodes.Stsfld : OpCodes.Stfld, m_Field);
        il.Emit(OpCodes.Ret);
    }

    protected override void BuildGetter(TypeBuilder type)
    {
        ILGenerator il = DefineMethod(type, "Get", typeof(object), new Type[] {typeof(object)});
        if (m_Field.IsLiteral)
        {
            EmitConstant(il, m_Field.GetRawConstantValue());
            il.Emit(OpCodes.Ret);
            return;
        }
        if (!m_Field.IsStatic)
            EmitTarget(il);
        il.Emit(m_Field.IsStatic ? OpCodes.Ldsfld : OpCodes.Ldfld, m_Field);
        EmitBox(il, m_Field.FieldType);
        il.Emit(OpCodes.Ret);
    }

    public override Type memberType
    {
        get { return m_Field.FieldType; }
    }

    public override bool canWrite
    {
        get { return !m_Field.IsInitOnly && !m_Field.IsLiteral; }
    }

    public override bool canRead
    {
        get { return true; }
    }

    /// Leaves the constant boxed (as the field's own type) on the stack.
    void EmitConstant(ILGenerator il, object value)
    {
        if (value == null)
        {
            il.Emit(OpCodes.Ldnull);
            return;
        }
        Type constantType = value.GetType();
        if (value is string)
            il.Emit(OpCodes.Ldstr, (string)value);
        else if (value is float)
            il.Emit(OpCodes.Ldc_R4, (float)value);
        else if (value is double)
            il.Emit(OpCodes.Ldc_R8, (double)value);
        else if (value is long)
            il.Emit(OpCodes.Ldc_I8, (long)value);
        else if (value is ulong)
            il.Emit(OpCodes.Ldc_I8, unchecked((long)(ulong)value));
        else if (value is uint)
            il.Emit(OpCodes.Ldc_I4, unchecked((int)(uint)value));
        else
            il.Emit(OpCodes.Ldc_I4, Convert.ToInt32(value));
        // A constant of an enumeration comes as its underlying number.
        EmitBox(il, m_Field.FieldType.IsEnum ? m_Field.FieldType : constantType);
    }
}
