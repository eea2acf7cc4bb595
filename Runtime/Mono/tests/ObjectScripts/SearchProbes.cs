using System;
using VeltoEngine;

namespace ObjectTests
{
    public static class SearchProbes
    {
        public static Component First(GameObject target, Type type)
        {
            return target.GetComponent(type);
        }

        public static Component FirstThroughComponent(Component target, Type type)
        {
            return target.GetComponent(type);
        }

        public static string NullType(GameObject target)
        {
            return Probes.Raised(() => target.GetComponent((Type)null)) + "|" +
                   Probes.Raised(() => target.transform.GetComponent((Type)null)) + "|" +
                   Probes.Names(target.GetComponents((Type)null));
        }

        /// Every list form with the type, one line each.
        public static string Lists(GameObject target, Type type)
        {
            return Probes.Names(target.GetComponents(type)) + "|" + Probes.Names(target.GetComponentsInChildren(type)) +
                   "|" + Probes.Names(target.GetComponentsInChildren(type, true)) + "|" +
                   Probes.Names(target.GetComponentsInParent(type)) + "|" +
                   Probes.Names(target.GetComponentsInParent(type, true)) + "|" +
                   Probes.Describe(target.GetComponentInChildren(type)) + "|" +
                   Probes.Describe(target.GetComponentInParent(type));
        }

        public static string TypedLists(GameObject target)
        {
            Receiver[] typed = target.GetComponents<Receiver>();
            Component[] untyped = target.GetComponents(typeof(Receiver));
            Receiver[] fromComponent = target.transform.GetComponents<Receiver>();
            IGreeter[] greeters = target.GetComponentsInChildren<IGreeter>(true);
            return typed.GetType().Name + "|" + untyped.GetType().Name + "|" + Probes.Names(typed) + "|" +
                   Probes.Names(untyped) + "|" + Probes.Names(fromComponent) + "|" + greeters.Length + "|" +
                   Probes.Describe(target.GetComponent<Receiver>()) + "|" +
                   Probes.Describe(target.transform.GetComponentInChildren<SecondReceiver>()) + "|" +
                   Probes.Describe(target.GetComponent<IGreeter>() as Component);
        }

        public static Component ByName(GameObject target, string name)
        {
            return target.GetComponent(name);
        }

        public static string Shortcuts(GameObject target)
        {
            Component transform = target.transform;
            return Probes.Describe(transform) + "|" + Probes.Describe(target.camera) + "|" +
                   Probes.Describe(transform.transform) + "|" + Probes.Describe(transform.camera) + "|" +
                   (transform.gameObject == target);
        }

        /// A component that belongs to no game object.
        public static string Detached(Component detached)
        {
            return Probes.Raised(() => { Transform t = detached.transform; }) + "|" +
                   (detached.gameObject == null) + "|" + detached.active + "|" +
                   Probes.Raised(() => detached.GetComponent(typeof(Transform))) + "|" +
                   Probes.Raised(() => detached.GetComponents<Transform>()) + "|" +
                   Probes.Raised(() => { string t = detached.tag; }) + "|" +
                   Probes.Raised(() => detached.SendMessage("Ping")) + "|" +
                   Probes.Raised(() => detached.GetComponentInChildren(typeof(Transform)));
        }
    }

    public static class MessageProbes
    {
        public static string Send(GameObject target, string method, int options)
        {
            target.SendMessage(method, (SendMessageOptions)options);
            return Trace.Take();
        }

        public static string SendValue(Component target, string method, object value)
        {
            target.SendMessage(method, value);
            return Trace.Take();
        }

        public static string Broadcast(GameObject target, string method)
        {
            target.BroadcastMessage(method, SendMessageOptions.DontRequireReceiver);
            return Trace.Take();
        }

        public static string Upwards(GameObject target, string method)
        {
            target.SendMessageUpwards(method, SendMessageOptions.DontRequireReceiver);
            return Trace.Take();
        }

        /// The default options of each walk ask for a receiver.
        public static string DefaultsRequireReceivers(GameObject target)
        {
            target.SendMessage("Missing");
            target.BroadcastMessage("Missing");
            target.SendMessageUpwards("Missing", null);
            target.transform.SendMessage("Missing", SendMessageOptions.DontRequireReceiver);
            target.transform.BroadcastMessage("Missing");
            return Trace.Take();
        }
    }
}
