using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using System.Reflection.Emit;

namespace ScriptLayouts
{
    // The script classes a class's code adds or makes at run time: its
    // methods' bodies are walked, and every method they call, hand on as a
    // delegate or may reach by a virtual call in the script assemblies, for
    // AddComponent<T>(), AddComponent(typeof(T)), AddComponent("T"),
    // new GameObject(name, typeof(T), ...) and ScriptableObject.CreateInstance.
    sealed class CreationWalk
    {
        sealed class Body
        {
            public readonly List<MethodBase> Calls = new List<MethodBase>();
            public readonly HashSet<Type> Made = new HashSet<Type>();
        }

        const BindingFlags Declared = BindingFlags.DeclaredOnly | BindingFlags.Instance | BindingFlags.Static |
                                      BindingFlags.Public | BindingFlags.NonPublic;

        readonly EngineTypes engine;
        readonly HashSet<Assembly> followed;
        readonly Dictionary<string, Type> scriptsByName = new Dictionary<string, Type>();
        readonly Dictionary<string, List<MethodBase>> overrides = new Dictionary<string, List<MethodBase>>();
        readonly Dictionary<string, Body> bodies = new Dictionary<string, Body>();
        public readonly List<string> Errors = new List<string>();

        public CreationWalk(EngineTypes engine, IEnumerable<Assembly> followed, IEnumerable<Type> scripts)
        {
            this.engine = engine;
            this.followed = new HashSet<Assembly>(followed);
            foreach (Type script in scripts)
            {
                scriptsByName[script.Name] = script;
                scriptsByName[script.FullName] = script;
            }
            foreach (Assembly assembly in this.followed)
                foreach (Type type in Program.TypesOf(assembly))
                    NoteOverrides(type);
        }

        static string Key(MethodBase method)
        {
            string key = method.Module.ModuleVersionId + ":" + method.MetadataToken;
            if (method.DeclaringType != null && method.DeclaringType.IsGenericType)
                key += "<" + string.Join(",", method.DeclaringType.GetGenericArguments().Select(t => t.ToString())) + ">";
            if (method.IsGenericMethod)
                key += "<<" + string.Join(",", method.GetGenericArguments().Select(t => t.ToString())) + ">>";
            return key;
        }

        // Virtual calls of a method declared in the script assemblies may
        // land on any override or implementation there.
        void NoteOverrides(Type type)
        {
            foreach (MethodInfo method in type.GetMethods(Declared))
            {
                if (!method.IsVirtual)
                    continue;
                MethodInfo root = method.GetBaseDefinition();
                if (root != method && followed.Contains(root.Module.Assembly))
                    Add(Key(root), method);
            }
            if (type.IsInterface)
                return;
            foreach (Type face in type.GetInterfaces())
            {
                if (!followed.Contains(face.Assembly) || face.ContainsGenericParameters)
                    continue;
                InterfaceMapping map;
                try { map = type.GetInterfaceMap(face); }
                catch (ArgumentException) { continue; }
                for (int i = 0; i < map.InterfaceMethods.Length; i++)
                    Add(Key(map.InterfaceMethods[i]), map.TargetMethods[i]);
            }
        }

        void Add(string key, MethodBase method)
        {
            List<MethodBase> list;
            if (!overrides.TryGetValue(key, out list))
                overrides[key] = list = new List<MethodBase>();
            list.Add(method);
        }

        // The script classes made by the code of `type`: its own methods,
        // its bases' below the stop classes, and their nested types'.
        public List<Type> MadeBy(Type type)
        {
            var made = new HashSet<Type>();
            Walk(type, (method, body) => made.UnionWith(body.Made));
            return made.OrderBy(t => t.FullName, StringComparer.Ordinal).ToList();
        }

        // Every call the code of `type` makes, as MadeBy walks it: "CALLER
        // -> CALLEE" (declaring type and method name each), sorted.
        public List<string> CallsOf(Type type)
        {
            var calls = new SortedSet<string>(StringComparer.Ordinal);
            Walk(type, (method, body) =>
            {
                foreach (MethodBase callee in body.Calls)
                    calls.Add(Name(method) + " -> " + Name(callee));
                foreach (Type made in body.Made)
                    calls.Add(Name(method) + " -> " + made.FullName + "..ctor");
            });
            return calls.ToList();
        }

        static string Name(MethodBase method)
        {
            return (method.DeclaringType != null ? method.DeclaringType.FullName : "") + "." + method.Name;
        }

        void Walk(Type type, Action<MethodBase, Body> visit)
        {
            var seen = new HashSet<string>();
            var queue = new Queue<MethodBase>();
            for (Type walked = type; !engine.IsStopBase(walked); walked = walked.BaseType)
                EnqueueType(walked, seen, queue);
            while (queue.Count > 0)
            {
                MethodBase method = queue.Dequeue();
                Body body = BodyOf(method);
                visit(method, body);
                foreach (MethodBase callee in body.Calls)
                {
                    if (!followed.Contains(callee.Module.Assembly))
                        continue;
                    Enqueue(callee, seen, queue);
                    // Compiler-made types (iterators, closures) run through
                    // interfaces and delegates: all their code counts.
                    if (IsCompilerMade(callee.DeclaringType))
                        EnqueueType(callee.DeclaringType, seen, queue);
                    List<MethodBase> targets;
                    if (callee.IsVirtual && overrides.TryGetValue(Key(Definition(callee)), out targets))
                        foreach (MethodBase target in targets)
                            Enqueue(target, seen, queue);
                }
            }
        }

        static bool IsCompilerMade(Type type)
        {
            for (; type != null; type = type.DeclaringType)
                if (type.Name.StartsWith("<", StringComparison.Ordinal))
                    return true;
            return false;
        }

        void EnqueueType(Type type, HashSet<string> seen, Queue<MethodBase> queue)
        {
            foreach (MethodBase method in type.GetMethods(Declared).Cast<MethodBase>().Concat(type.GetConstructors(Declared)))
                Enqueue(method, seen, queue);
            foreach (Type nested in type.GetNestedTypes(BindingFlags.Public | BindingFlags.NonPublic))
                EnqueueType(nested, seen, queue);
        }

        static void Enqueue(MethodBase method, HashSet<string> seen, Queue<MethodBase> queue)
        {
            if (seen.Add(Key(method)))
                queue.Enqueue(method);
        }

        static MethodBase Definition(MethodBase method)
        {
            var info = method as MethodInfo;
            if (info == null)
                return method;
            MethodInfo root = info.GetBaseDefinition();
            if (root.DeclaringType != null && root.DeclaringType.IsGenericType)
                return root;
            return root.IsGenericMethod ? root.GetGenericMethodDefinition() : root;
        }

        Body BodyOf(MethodBase method)
        {
            string key = Key(method);
            Body body;
            if (bodies.TryGetValue(key, out body))
                return body;
            bodies[key] = body = new Body();
            // A method of a generic instance is walked in its definition's
            // body, its tokens resolved with the instance's type arguments.
            MethodBase definition;
            try { definition = method.Module.ResolveMethod(method.MetadataToken); }
            catch (ArgumentException) { return body; }
            MethodBody il = definition.GetMethodBody();
            if (il == null)
                return body;
            Type[] typeArguments = method.DeclaringType != null && method.DeclaringType.IsGenericType
                ? method.DeclaringType.GetGenericArguments() : null;
            Type[] methodArguments = method.IsGenericMethod ? method.GetGenericArguments() : null;
            var pendingTypes = new List<Type>();
            var pendingNames = new List<string>();
            List<IlInstruction> instructions;
            try { instructions = IlInstructions.Decode(il.GetILAsByteArray()); }
            catch (InvalidOperationException error)
            {
                Errors.Add(method.DeclaringType.FullName + "." + method.Name + ": " + error.Message);
                return body;
            }
            foreach (IlInstruction instruction in instructions)
            {
                OperandType operand = instruction.Code.OperandType;
                if (instruction.Code == OpCodes.Ldstr)
                {
                    pendingNames.Add(method.Module.ResolveString(instruction.Token));
                    continue;
                }
                if (operand == OperandType.InlineTok)
                {
                    MemberInfo member = Resolve(() => method.Module.ResolveMember(instruction.Token, typeArguments, methodArguments));
                    if (member is Type)
                        pendingTypes.Add((Type)member);
                    continue;
                }
                if (operand != OperandType.InlineMethod)
                    continue;
                var callee = Resolve(() => method.Module.ResolveMethod(instruction.Token, typeArguments, methodArguments));
                if (callee == null)
                    continue;
                if (callee.DeclaringType == typeof(Type) && callee.Name == "GetTypeFromHandle")
                    continue;
                if (!NoteCreation(callee, pendingTypes, pendingNames, body))
                    body.Calls.Add(callee);
                pendingTypes.Clear();
                pendingNames.Clear();
            }
            return body;
        }

        static T Resolve<T>(Func<T> resolve) where T : class
        {
            try { return resolve(); }
            catch (ArgumentException) { return null; }
            catch (TypeLoadException) { return null; }
            catch (MissingMemberException) { return null; }
        }

        // Records what a creation call makes; false for any other call.
        bool NoteCreation(MethodBase callee, List<Type> types, List<string> names, Body body)
        {
            bool adds = callee.DeclaringType == engine.GameObject && (callee.Name == "AddComponent" || callee.IsConstructor);
            bool makes = callee.DeclaringType == engine.ScriptableObject && callee.Name == "CreateInstance";
            if (!adds && !makes)
                return false;
            if (callee.IsGenericMethod)
            {
                Type made = callee.GetGenericArguments()[0];
                if (!made.IsGenericParameter)
                    body.Made.Add(made);
                return true;
            }
            ParameterInfo[] parameters = callee.GetParameters();
            Type last = parameters.Length > 0 ? parameters[parameters.Length - 1].ParameterType : null;
            if (last == typeof(Type) || last == typeof(Type[]))
                body.Made.UnionWith(types);
            else if (last == typeof(string) && !callee.IsConstructor)
                foreach (string name in names)
                {
                    Type made;
                    if (scriptsByName.TryGetValue(name, out made))
                        body.Made.Add(made);
                }
            return true;
        }
    }
}
