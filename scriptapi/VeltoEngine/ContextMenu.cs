using System;

namespace VeltoEngine
{
    /// Offers the method in the component's context menu.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true)]
    public sealed class ContextMenu : Attribute
    {
        string m_ItemName;

        public ContextMenu(string name)
        {
            m_ItemName = name;
        }

        public string menuItem { get { return m_ItemName; } }
    }
}
