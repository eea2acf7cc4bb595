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

        /// One shortcut by its property name, read on the game object.
        public static Component Shortcut(GameObject target, string name)
        {
            switch (name)
            {
                case "transform": return target.transform;
                case "rigidbody": return target.rigidbody;
                case "rigidbody2D": return target.rigidbody2D;
                case "camera": return target.camera;
                case "light": return target.light;
                case "animation": return target.animation;
                case "constantForce": return target.constantForce;
                case "renderer": return target.renderer;
                case "audio": return target.audio;
                case "guiText": return target.guiText;
                case "networkView": return target.networkView;
                case "guiElement": return target.guiElement;
                case "guiTexture": return target.guiTexture;
                case "collider": return target.collider;
                case "collider2D": return target.collider2D;
                case "hingeJoint": return target.hingeJoint;
                case "particleEmitter": return target.particleEmitter;
                case "particleSystem": return target.particleSystem;
            }
            throw new ArgumentException(name);
        }

        /// The same shortcut read through one of the game object's components.
        public static Component ShortcutThroughComponent(Component from, string name)
        {
            switch (name)
            {
                case "transform": return from.transform;
                case "rigidbody": return from.rigidbody;
                case "rigidbody2D": return from.rigidbody2D;
                case "camera": return from.camera;
                case "light": return from.light;
                case "animation": return from.animation;
                case "constantForce": return from.constantForce;
                case "renderer": return from.renderer;
                case "audio": return from.audio;
                case "guiText": return from.guiText;
                case "networkView": return from.networkView;
                case "guiElement": return from.guiElement;
                case "guiTexture": return from.guiTexture;
                case "collider": return from.collider;
                case "collider2D": return from.collider2D;
                case "hingeJoint": return from.hingeJoint;
                case "particleEmitter": return from.particleEmitter;
                case "particleSystem": return from.particleSystem;
            }
            throw new ArgumentException(name);
        }

        // The engine hands back whatever wrapper the component has: each one
        // must be of the property's class, or a read through it would lie.
        static string Typed<T>(string name, T onGameObject, T throughComponent) where T : Component
        {
            object a = onGameObject;
            object b = throughComponent;
            return (a == null || a is T) && (b == null || b is T) ? "" : name + " ";
        }

        /// The shortcuts whose results are not of their class; empty when all are.
        public static string MistypedShortcuts(GameObject target)
        {
            Component from = target.transform;
            return
                   Typed<Rigidbody>("rigidbody", target.rigidbody, from.rigidbody) +
                   Typed<Rigidbody2D>("rigidbody2D", target.rigidbody2D, from.rigidbody2D) +
                   Typed<Camera>("camera", target.camera, from.camera) +
                   Typed<Light>("light", target.light, from.light) +
                   Typed<Animation>("animation", target.animation, from.animation) +
                   Typed<ConstantForce>("constantForce", target.constantForce, from.constantForce) +
                   Typed<Renderer>("renderer", target.renderer, from.renderer) +
                   Typed<AudioSource>("audio", target.audio, from.audio) +
                   Typed<GUIText>("guiText", target.guiText, from.guiText) +
                   Typed<NetworkView>("networkView", target.networkView, from.networkView) +
                   Typed<GUIElement>("guiElement", target.guiElement, from.guiElement) +
                   Typed<GUITexture>("guiTexture", target.guiTexture, from.guiTexture) +
                   Typed<Collider>("collider", target.collider, from.collider) +
                   Typed<Collider2D>("collider2D", target.collider2D, from.collider2D) +
                   Typed<HingeJoint>("hingeJoint", target.hingeJoint, from.hingeJoint) +
                   Typed<ParticleEmitter>("particleEmitter", target.particleEmitter, from.particleEmitter) +
                   Typed<ParticleSystem>("particleSystem", target.particleSystem, from.particleSystem);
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

        /// value null sends the message without an argument.
        public static string SendWith(GameObject target, string method, object value, int options)
        {
            target.SendMessage(method, value, (SendMessageOptions)options);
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
