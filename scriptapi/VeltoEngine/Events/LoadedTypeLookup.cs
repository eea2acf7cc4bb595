using System;
using System.Reflection;

namespace VeltoEngine.Events
{
    /// Finds a type by its assembly-qualified name among the assemblies the
    /// domain has already loaded (the project's and the system's). Type names
    /// come from scene data, which a downloaded bundle may carry, so a name
    /// never makes the runtime load an assembly.
    internal static class LoadedTypeLookup
    {
        /// The type, or null. namesUnloadedAssembly tells whether the name (or
        /// one of its generic arguments) names an assembly that is not loaded.
        public static Type Find(string assemblyQualifiedName, out bool namesUnloadedAssembly)
        {
            namesUnloadedAssembly = false;
            if (string.IsNullOrEmpty(assemblyQualifiedName))
                return null;
            bool unloaded = false;
            Func<AssemblyName, Assembly> assemblyResolver = delegate(AssemblyName name) {
                Assembly found = FindLoadedAssembly(name);
                if (found == null)
                    unloaded = true;
                return found;
            };
            Func<Assembly, string, bool, Type> typeResolver = delegate(Assembly assembly, string name, bool ignoreCase) {
                if (assembly != null)
                    return assembly.GetType(name, false, ignoreCase);
                return FindWithoutAssembly(name, ignoreCase);
            };
            Type type = null;
            try
            {
                type = Type.GetType(assemblyQualifiedName, assemblyResolver, typeResolver, false);
            }
            catch (Exception)
            {
                // A malformed name names no type.
                type = null;
            }
            namesUnloadedAssembly = unloaded;
            return unloaded ? null : type;
        }

        static Assembly FindLoadedAssembly(AssemblyName name)
        {
            if (name == null || string.IsNullOrEmpty(name.Name))
                return null;
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
            {
                if (string.Equals(assembly.GetName().Name, name.Name, StringComparison.OrdinalIgnoreCase))
                    return assembly;
            }
            return null;
        }

        /// A name without an assembly: the engine module, then the core library.
        static Type FindWithoutAssembly(string name, bool ignoreCase)
        {
            Type type = typeof(LoadedTypeLookup).Assembly.GetType(name, false, ignoreCase);
            return type ?? typeof(object).Assembly.GetType(name, false, ignoreCase);
        }
    }
}
