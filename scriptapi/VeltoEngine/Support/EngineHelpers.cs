using System;
using System.Globalization;
using System.Reflection;

namespace VeltoEngine
{
    /// A reflection lookup into the engine module, a byte formatter and a few constant answers.
    public static class EngineHelpers
    {
        const string kFixedTypeName = "VeltoEngine.GUIUtility";
        const string kFixedAssemblyName = "VeltoEngine";
        const string kTypeMissing = "EngineHelpers: the type VeltoEngine.GUIUtility could not be loaded.";
        const string kMemberMissing = "EngineHelpers: no public member of VeltoEngine.GUIUtility is called ";
        const string kEightBytesFormat = "{0:x2}{1:x2}{2:x2}{3:x2}-{4:x2}{5:x2}-{6:x2}{7:x2}";
        // Instance, static and public members.
        const BindingFlags kMemberFlags = (BindingFlags)28;

        public static Type LoadTypeFromAssembly(string typeName, string assemblyName)
        {
            Assembly assembly = AppDomain.CurrentDomain.Load(assemblyName);
            return assembly != null ? assembly.GetType(typeName) : null;
        }

        public static MemberInfo FindFixedTypeMember(string name)
        {
            Type type = LoadTypeFromAssembly(kFixedTypeName, kFixedAssemblyName);
            if (type == null)
                throw new InvalidOperationException(kTypeMissing);
            MemberInfo[] members = type.GetMember(name, kMemberFlags);
            if (members.Length == 0)
                throw new InvalidOperationException(kMemberMissing + name);
            return members[0];
        }

        /// The first eight bytes as lower-case hexadecimal pairs; empty for fewer.
        public static string FormatEightBytes(byte[] bytes)
        {
            if (bytes == null || bytes.Length < 8)
                return string.Empty;
            return string.Format(CultureInfo.InvariantCulture, kEightBytesFormat, bytes[0], bytes[1], bytes[2],
                                 bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
        }

        public static bool ConstantQuery1(object a) { return false; }
        public static bool ConstantQuery2(object a, object b) { return false; }
        public static bool ConstantQuery3(object a, object b, object c) { return false; }
        public static bool ConstantQuery4(object a) { return true; }
        public static bool ConstantQuery5(object a, object b) { return true; }
    }
}
