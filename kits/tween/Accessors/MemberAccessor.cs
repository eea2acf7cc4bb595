using System;
using System.Collections.Generic;
using System.Reflection;
using System.Reflection.Emit;
using System.Threading;

/// The base of the accessors built at run time: on the first read or write
/// it builds a small class of its own, in an assembly of its own, whose two
/// methods read and write the member directly, and forwards every later
/// read and write to it. A platform without run-time code generation (full
/// ahead-of-time compilation) clears codeGenerationAvailable; the tween
/// plug-ins then reach members by reflection and never come here.
public abstract class MemberAccessor : IMemberAccessor
{
    /// The runtime can build code; an accessor asked to build where it
    /// cannot raises AccessorException.
    public static bool codeGenerationAvailable = true;

    internal const string AssemblyName = "TwineAccessors";
    internal const string ClassPrefix = "Accessor";
    internal const string GetterPrefix = "get_";
    internal const string SetterPrefix = "set_";

    protected Type m_DeclaringType;
    protected string m_MemberName;
    IMemberAccessor m_Implementation;

    static int s_BuiltTypes;
    /// The typed indirect load of each primitive value type.
    protected static readonly Dictionary<Type, OpCode> s_LoadInstructions = new Dictionary<Type, OpCode>
    {
        {typeof(sbyte), OpCodes.Ldind_I1},
        {typeof(bool), OpCodes.Ldind_I1},
        {typeof(byte), OpCodes.Ldind_U1},
        {typeof(short), OpCodes.Ldind_I2},
        {typeof(ushort), OpCodes.Ldind_U2},
        {typeof(char), OpCodes.Ldind_U2},
        {typeof(int), OpCodes.Ldind_I4},
        {typeof(uint), OpCodes.Ldind_U4},
        {typeof(long), OpCodes.Ldind_I8},
        {typeof(ulong), OpCodes.Ldind_I8},
        {typeof(float), OpCodes.Ldind_R4},
        {typeof(double), OpCodes.Ldind_R8},
    };

    protected MemberAccessor(MemberInfo member)
    {
        m_DeclaringType = member.DeclaringType;
        m_MemberName = member.Name;
    }

    /// A PropertyAccessor on the property when there is one, else a FieldAccessor on the field.
    public static MemberAccessor Create(PropertyInfo property, FieldInfo field)
    {
        if (property != null)
            return new PropertyAccessor(property);
        return new FieldAccessor(field);
    }

    public Type declaringType
    {
        get { return m_DeclaringType; }
    }

    public virtual object Get(object target)
    {
        if (!canRead)
            throw new AccessorException("member cannot be read: " + m_MemberName);
        EnsureImplementation();
        return m_Implementation.Get(target);
    }

    public virtual void Set(object target, object value)
    {
        if (!canWrite)
            throw new AccessorException("member cannot be written: " + m_MemberName);
        EnsureImplementation();
        m_Implementation.Set(target, value);
    }

    /// Adds the method that writes the member, Set (object target, object value).
    protected abstract void BuildSetter(TypeBuilder type);
    /// Adds the method that reads the member, Get (object target) → object.
    protected abstract void BuildGetter(TypeBuilder type);
    public abstract Type memberType { get; }
    public abstract bool canWrite { get; }
    public abstract bool canRead { get; }

    void EnsureImplementation()
    {
        if (m_Implementation != null)
            return;
        if (!codeGenerationAvailable)
            throw new AccessorException("run-time code generation is not available: " + m_MemberName);
        string className = ClassPrefix + Interlocked.Increment(ref s_BuiltTypes);
        Assembly built;
        try
        {
            AssemblyBuilder assembly = AppDomain.CurrentDomain.DefineDynamicAssembly(
                new AssemblyName(AssemblyName), AssemblyBuilderAccess.Run);
            ModuleBuilder module = assembly.DefineDynamicModule(AssemblyName);
            TypeBuilder type = module.DefineType(className, TypeAttributes.Public | TypeAttributes.Sealed,
                                                 typeof(object), new Type[] {typeof(IMemberAccessor)});
            type.DefineDefaultConstructor(MethodAttributes.Public);
            BuildGetter(type);
            BuildSetter(type);
            type.CreateType();
            built = assembly;
        }
        catch (NotSupportedException)
        {
            // Full ahead-of-time runtimes refuse to define types.
            throw new AccessorException("run-time code generation is not available: " + m_MemberName);
        }
        m_Implementation = Activator.CreateInstance(built.GetType(className)) as IMemberAccessor;
        if (m_Implementation == null)
            throw new Exception("the accessor built for " + m_MemberName + " does not read or write members");
    }

    /// Starts one of the two interface methods on the type.
    protected static ILGenerator DefineMethod(TypeBuilder type, string name, Type returnType, Type[] parameters)
    {
        const MethodAttributes attributes = MethodAttributes.Public | MethodAttributes.Virtual |
                                            MethodAttributes.Final | MethodAttributes.HideBySig |
                                            MethodAttributes.NewSlot;
        MethodBuilder method = type.DefineMethod(name, attributes, returnType, parameters);
        type.DefineMethodOverride(method, typeof(IMemberAccessor).GetMethod(name));
        return method.GetILGenerator();
    }

    /// Loads argument 1, the target, as the declaring type (its address for a value type).
    protected void EmitTarget(ILGenerator il)
    {
        il.Emit(OpCodes.Ldarg_1);
        if (m_DeclaringType.IsValueType)
            il.Emit(OpCodes.Unbox, m_DeclaringType);
        else
            il.Emit(OpCodes.Castclass, m_DeclaringType);
    }

    /// Loads argument 2, the value, as the member's type.
    protected static void EmitValue(ILGenerator il, Type type)
    {
        il.Emit(OpCodes.Ldarg_2);
        if (!type.IsValueType)
        {
            il.Emit(OpCodes.Castclass, type);
            return;
        }
        il.Emit(OpCodes.Unbox, type);
        OpCode load;
        if (s_LoadInstructions.TryGetValue(type, out load))
            il.Emit(load);
        else
            il.Emit(OpCodes.Ldobj, type);
    }

    /// Boxes a value of the type on the stack (nothing for a reference type).
    protected static void EmitBox(ILGenerator il, Type type)
    {
        if (type.IsValueType)
            il.Emit(OpCodes.Box, type);
    }

    /// Raises the runtime's missing-method error naming the method.
    protected void EmitMissingMethod(ILGenerator il, string methodName)
    {
        il.Emit(OpCodes.Ldstr, m_DeclaringType.FullName + "." + methodName);
        il.Emit(OpCodes.Newobj, typeof(MissingMethodException).GetConstructor(new Type[] {typeof(string)}));
        il.Emit(OpCodes.Throw);
    }
}
