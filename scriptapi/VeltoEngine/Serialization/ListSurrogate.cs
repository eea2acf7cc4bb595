using System;
using System.Collections;
using System.Runtime.Serialization;

namespace VeltoEngine.Serialization
{
    /// A generic list as its count, its elements and a version, the entries
    /// of the core library's own list form.
    public class ListSurrogate : ISerializationSurrogate
    {
        public static readonly ISerializationSurrogate Default = new ListSurrogate();

        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            IList list = (IList)obj;
            info.AddValue("_size", list.Count);
            info.AddValue("_items", ArrayFromGenericList(list));
            info.AddValue("_version", 0);
        }

        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context,
                                    ISurrogateSelector selector)
        {
            IList list = (IList)Activator.CreateInstance(obj.GetType());
            int count = info.GetInt32("_size");
            if (count == 0)
                return list;
            // Fewer elements than the count: the index exception says the file is wrong.
            Array items = (Array)info.GetValue("_items", typeof(Array));
            for (int i = 0; i < count; ++i)
                list.Add(items.GetValue(i));
            return list;
        }

        static Array ArrayFromGenericList(IList list)
        {
            Array items = Array.CreateInstance(list.GetType().GetGenericArguments()[0], list.Count);
            list.CopyTo(items, 0);
            return items;
        }
    }
}
