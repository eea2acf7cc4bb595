using System;
using System.Collections.Generic;
using Signals;
using VeltoEngine;

namespace GameProbes
{
    /// Plays the signal bus's delivery rules, one step per frame (so objects
    /// destroyed in a step's set-up are gone by its sends). Each step logs
    /// "SignalBus step NAME", its listeners log what they hear, and
    /// "SignalBus count NAME N" gives the entries left; the checker holds
    /// the log against its table of expected deliveries and errors.
    public class SignalBusProbe : MonoBehaviour
    {
        struct Step
        {
            public string name;
            public Action setUp;
            public Action send;
        }

        readonly List<Step> m_Steps = new List<Step>();
        int m_Next;
        Signal m_Signal;

        GameObject Listener(string name, bool active = true)
        {
            GameObject listener = new GameObject(name);
            listener.AddComponent<SignalRecorder>();
            listener.SetActive(active);
            return listener;
        }

        void Add(string name, Action setUp, Action send)
        {
            m_Steps.Add(new Step { name = name, setUp = setUp, send = send });
        }

        void Awake()
        {
            GameObject a = null, b = null, c = null, d = null;
            Add("empty", () => m_Signal = new Signal(), () => { m_Signal.Send(); m_Signal.Send(3); });
            Add("typed-empty", () => m_Signal = new Signal(typeof(int)), () => m_Signal.Send("wrong"));
            Add("persistent", () =>
            {
                m_Signal = new Signal();
                a = Listener("A");
                b = Listener("B");
                m_Signal.AddListener(a, "Hear");
                m_Signal.AddListener(b, "Hear");
                m_Signal.AddListener(a, "Hear");
            }, () => { m_Signal.Send(); m_Signal.Send(); });
            Add("one-shots", () =>
            {
                m_Signal = new Signal();
                m_Signal.AddOneShotListener(a, "Hear");
                m_Signal.AddOneShotListener(b, "Hear");
            }, () => { m_Signal.Send(); m_Signal.Send(); });
            Add("one-shot-over-persistent", () =>
            {
                m_Signal = new Signal();
                m_Signal.AddListener(a, "Hear");
                m_Signal.AddOneShotListener(a, "Hear");
            }, () => { m_Signal.Send(); m_Signal.Send(); });
            Add("inactive", () =>
            {
                m_Signal = new Signal();
                c = Listener("C", false);
                d = Listener("D", false);
                m_Signal.AddListener(a, "Hear");
                m_Signal.AddListener(c, "Hear");
                m_Signal.AddOneShotListener(d, "Hear");
            }, () =>
            {
                m_Signal.Send();
                c.SetActive(true);
                d.SetActive(true);
                m_Signal.Send();
                m_Signal.Send();
            });
            Add("destroy-set-up", () =>
            {
                m_Signal = new Signal();
                m_Signal.AddListener(a, "Hear");
                m_Signal.AddListener(c, "Hear");
                m_Signal.AddListener(b, "Hear");
                Destroy(c);
            }, () => { });
            Add("destroyed", () => { }, () =>
            {
                Debug.Log("SignalBus has-destroyed " + m_Signal.HasListener(c, "Hear"));
                m_Signal.Send();
            });
            Add("remove-destroyed", () =>
            {
                m_Signal = new Signal();
                m_Signal.AddListener(a, "Hear");
                m_Signal.AddListener(d, "Hear");
                m_Signal.AddListener(d, "HearInt");
                Destroy(d);
            }, () => { });
            Add("removed", () => m_Signal.RemoveListener(null, "Hear"), () => m_Signal.Send());
            Add("appended", () =>
            {
                m_Signal = new Signal();
                a.GetComponent<SignalRecorder>().signal = m_Signal;
                a.GetComponent<SignalRecorder>().other = b;
                m_Signal.AddListener(a, "AppendOther");
            }, () => m_Signal.Send());
            Add("self-removing", () =>
            {
                m_Signal = new Signal();
                a.GetComponent<SignalRecorder>().signal = m_Signal;
                m_Signal.AddListener(a, "RemoveSelf");
                m_Signal.AddListener(b, "Hear");
            }, () => { m_Signal.Send(); m_Signal.Send(); });
            Add("untyped-argument", () =>
            {
                m_Signal = new Signal();
                m_Signal.AddListener(a, "Hear");
            }, () => m_Signal.Send(5));
            Add("typed", () =>
            {
                m_Signal = new Signal(typeof(int));
                m_Signal.AddListener(a, "HearInt");
                m_Signal.AddOneShotListener(b, "HearInt");
            }, () => { m_Signal.Send(7); m_Signal.Send(8); });
            Add("mismatch", () =>
            {
                m_Signal = new Signal(typeof(int));
                c = Listener("E", false);
                d = Listener("F");
                m_Signal.AddListener(a, "HearInt");
                m_Signal.AddOneShotListener(b, "HearInt");
                m_Signal.AddListener(c, "HearInt");
                m_Signal.AddListener(d, "HearInt");
                Destroy(d);
            }, () => { });
            Add("mismatched", () => { }, () => { m_Signal.Send("seven"); m_Signal.Send(7.0f); });
            Add("generic", () =>
            {
                m_Signal = new Signal(typeof(List<int>));
                m_Signal.AddListener(a, "HearList");
            }, () => { m_Signal.Send(new List<string> { "x" }); m_Signal.Send(new List<int> { 1, 2 }); });
            Add("typed-null", () =>
            {
                m_Signal = new Signal(typeof(int));
                m_Signal.AddListener(a, "HearInt");
                m_Signal.AddListener(b, "HearInt");
            }, () => m_Signal.Send(null));
            Add("no-receiver", () =>
            {
                m_Signal = new Signal();
                m_Signal.AddListener(a, "Missing");
                m_Signal.AddListener(b, "Hear");
            }, () => m_Signal.Send());
            Add("last-created", () =>
            {
                m_Signal = new Signal();
                new Signal(typeof(int));
                m_Signal.AddListener(a, "Hear");
                Debug.Log("SignalBus last-is-untyped " + (Signal.lastCreated == m_Signal));
                Signal.ResetLast();
            }, () => m_Signal.Send());
        }

        void Update()
        {
            if (m_Next >= m_Steps.Count)
            {
                if (m_Next++ == m_Steps.Count)
                    Debug.Log("SignalBus done");
                return;
            }
            Step step = m_Steps[m_Next++];
            step.setUp();
            Debug.Log("SignalBus step " + step.name);
            step.send();
            Debug.Log("SignalBus count " + step.name + " " + m_Signal.listeners.Count);
        }
    }
}
