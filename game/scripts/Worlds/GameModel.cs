using System;
using System.Collections.Generic;
using Enums;
using Levels;

namespace Worlds
{
    /// The worlds and their mountains with each mountain's medal times,
    /// built on first use. Only worlds 0 and 1 have records.
    public static class GameModel
    {
        public static Dictionary<World, WorldObject> Worlds;

        static readonly Array MountainValues = Enum.GetValues(typeof(Mountain));
        static readonly Array WorldValues = Enum.GetValues(typeof(World));

        public static void Init()
        {
            Worlds = new Dictionary<World, WorldObject>();
            Worlds.Add(World.Valley, new WorldObject(World.Valley));
            Worlds.Add(World.Glacier, new WorldObject(World.Glacier));
        }

        /// 0 for a mountain the model does not hold.
        public static float GetMedalTime(Medal medal, Mountain mountain)
        {
            if (Worlds == null)
                Init();
            WorldObject world;
            if (!Worlds.TryGetValue(WorldOf(mountain), out world))
                return 0f;
            MountainObject record;
            if (!world.Mountains.TryGetValue(mountain, out record))
                return 0f;
            return record.MedalTimes[medal];
        }

        /// World 0 for a mountain the model does not hold.
        public static World WorldOf(Mountain mountain)
        {
            if (Worlds == null)
                Init();
            foreach (KeyValuePair<World, WorldObject> world in Worlds)
                foreach (KeyValuePair<Mountain, MountainObject> record in world.Value.Mountains)
                    if (record.Key == mountain)
                        return record.Value.World;
            return World.Valley;
        }

        public static Mountain ValidMountain(int value)
        {
            foreach (object known in MountainValues)
                if ((int)known == value)
                    return (Mountain)value;
            return Mountain.Mountain11;
        }

        public static World ValidWorld(int value)
        {
            foreach (object known in WorldValues)
                if ((int)known == value)
                    return (World)value;
            return World.Valley;
        }

        public class WorldObject
        {
            public string Name;
            public Dictionary<Mountain, MountainObject> Mountains = new Dictionary<Mountain, MountainObject>();
            public World World;

            static readonly Mountain[] ValleyMountains =
                { Mountain.Mountain11, Mountain.Mountain15, Mountain.Mountain12, Mountain.Mountain13, Mountain.Mountain14 };
            static readonly Mountain[] GlacierMountains =
                { Mountain.Mountain22, Mountain.Mountain24, Mountain.Mountain23, Mountain.Mountain21 };

            public WorldObject(World world)
            {
                Name = world.ToString();
                World = world;
                Mountain[] mountains = world == World.Valley ? ValleyMountains
                                       : world == World.Glacier ? GlacierMountains : new Mountain[0];
                foreach (Mountain mountain in mountains)
                    Mountains.Add(mountain, new MountainObject(mountain, world));
            }

            public string GetName() { return Name; }
            public World GetWorld() { return World; }
        }

        public class MountainObject
        {
            public string Name;
            public Dictionary<Medal, float> MedalTimes;
            public Mountain Mountain;
            public World World;

            public MountainObject(Mountain mountain, World world)
            {
                MedalTimes = new Dictionary<Medal, float>();
                World = world;
                Name = mountain.ToString();
                Mountain = mountain;
                for (int medal = 1; medal <= 3; medal++)
                    MedalTimes[(Medal)medal] = MountainMedalTimes.Get(mountain, (Medal)medal);
            }

            public string GetName() { return Name; }
            public Mountain GetMountain() { return Mountain; }
            public World GetWorld() { return World; }
        }
    }
}
