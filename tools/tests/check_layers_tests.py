#!/usr/bin/env python3
"""The layer check against small trees: what it refuses, with file and line,
and what it lets through."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layers")

# Headers every tree has, so includes of them resolve.
HEADERS = [
    "Runtime/core/utilities/LogReport.h",
    "Runtime/core/memory/MemoryManager.h",
    "Runtime/objects/model/Object.h",
    "Runtime/player/loop/PlayerLoop.h",
    "Runtime/platform/ios/prefs/PlayerPrefs.h",
    "Runtime/bindings/objects/VeltoEngineObject.h",
    "Host/Foundation/HostFoundation.h",
    "Classes/VeltoAppController.h",
    "Runtime/animation/sarvel/memory/SarvelMemory.h",
]


def run_check(files, links=None, managed=None):
    with tempfile.TemporaryDirectory() as root:
        for path in HEADERS:
            write(root, path, "#pragma once\n")
        for path, text in files.items():
            write(root, path, textwrap.dedent(text))
        command = [sys.executable, CHECK, "--root", root]
        if links is not None:
            links_file = os.path.join(root, "links.txt")
            write(root, "links.txt", links)
            command += ["--links", links_file]
        if managed is not None:
            write(root, "managed.txt", managed)
            command += ["--managed", os.path.join(root, "managed.txt")]
        result = subprocess.run(command, capture_output=True, text=True)
        return result.returncode, result.stdout.replace(root + os.sep, "")


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)


class CheckLayersTest(unittest.TestCase):
    def test_refused_arrows_name_the_file_and_line(self):
        cases = [
            ("an upward include",
             {"Runtime/core/utilities/Bad.cpp": '#include "Runtime/core/utilities/LogReport.h"\n#include "Runtime/player/loop/PlayerLoop.h"\n'},
             "Runtime/core/utilities/Bad.cpp:2: core may not include player (Runtime/player/loop/PlayerLoop.h)"),
            ("the platform from the object model",
             {"Runtime/objects/model/Bad.h": '#pragma once\n#include "Runtime/platform/ios/prefs/PlayerPrefs.h"\n'},
             "Runtime/objects/model/Bad.h:2: objects may not include platform"),
            ("a stand-in from the player",
             {"Runtime/player/loop/Bad.h": '#include "Host/Foundation/HostFoundation.h"\n'},
             "Runtime/player/loop/Bad.h:1: player may not include Host"),
            ("the shell from the platform",
             {"Runtime/platform/ios/Bad.cpp": '\n\n#include "Classes/VeltoAppController.h"\n'},
             "Runtime/platform/ios/Bad.cpp:3: platform may not include Classes"),
            ("the bindings from the bridge",
             {"Runtime/Mono/Bad.cpp": '#include "Runtime/bindings/objects/VeltoEngineObject.h"\n'},
             "Runtime/Mono/Bad.cpp:1: Mono may not include bindings"),
            ("more of the core than the log and path helpers from a stand-in",
             {"Host/Foundation/Bad.cpp": '#include "Runtime/core/utilities/LogReport.h"\n#include "Runtime/core/memory/MemoryManager.h"\n'},
             "Host/Foundation/Bad.cpp:2: Host may not include core"),
            ("GL outside the graphics device",
             {"Runtime/player/loop/Bad.cpp": "#include <GLES2/gl2.h>\n"},
             "Runtime/player/loop/Bad.cpp:1: only the graphics device includes GL headers"),
            ("the object model from the animation runtime, which the animation module may use",
             {"Runtime/animation/sarvel/clip/Bad.cpp": '#include "Runtime/animation/sarvel/memory/SarvelMemory.h"\n#include "Runtime/objects/model/Object.h"\n'},
             "Runtime/animation/sarvel/clip/Bad.cpp:2: Runtime/animation/sarvel/ may include only Runtime/core/ and Runtime/animation/sarvel/"),
            ("the game from the shell",
             {"game/native/GameHook.h": "#pragma once\n", "Classes/Bad.cpp": '#include "game/native/GameHook.h"\n'},
             "Classes/Bad.cpp:1: Classes may not include game (game/native/GameHook.h)"),
            ("Box2D in a header",
             {"Runtime/physics2d/Body.h": "#include <box2d/b2_body.h>\n"},
             "Runtime/physics2d/Body.h:1: Box2D is included only by the 2D physics module's .cpp files"),
            ("Bullet in the 3D physics module",
             {"Runtime/physics/Body.cpp": "#include <btBulletDynamicsCommon.h>\n"},
             "Runtime/physics/Body.cpp:1: Bullet is included only by the physics kit's own files"),
            ("Bullet in the physics kit's public headers",
             {"Host/PhysicsKit/include/PhysicsKit/NxBody.h": "#pragma once\n#include <LinearMath/btVector3.h>\n"},
             "Host/PhysicsKit/include/PhysicsKit/NxBody.h:2: Bullet is included only by"),
            ("Bullet in a test other than the reference program",
             {"Runtime/physics/tests/Body_tests.cpp": "#include <BulletCollision/btBulletCollisionCommon.h>\n"},
             "Runtime/physics/tests/Body_tests.cpp:1: Bullet is included only by"),
            ("ENet in the transport kit's private header",
             {"Host/TransportKit/KitPeer.h": "#pragma once\n#include <enet/enet.h>\n"},
             "Host/TransportKit/KitPeer.h:2: ENet is included only by the transport kit's .cpp files"),
            ("ENet in a kit test",
             {"Host/TransportKit/tests/Kit_tests.cpp": "#include <enet/enet.h>\n"},
             "Host/TransportKit/tests/Kit_tests.cpp:1: ENet is included only by"),
            ("more than the core from the module interfaces, which every layer may include",
             {"Runtime/player/modules/ModuleInterfaces.h": '#pragma once\n#include "Runtime/objects/model/Object.h"\n'},
             "Runtime/player/modules/ModuleInterfaces.h:2: Runtime/player/modules/ModuleInterfaces.h may include only Runtime/core/"),
            ("another stand-in from the 3D physics",
             {"Runtime/physics/Body.cpp": '#include "Host/Foundation/HostFoundation.h"\n'},
             "Runtime/physics/Body.cpp:1: physics may not include Host"),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                code, output = run_check(files)
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)

    def test_downward_arrows_and_programs_pass(self):
        files = {
            "Runtime/player/loop/Good.cpp": '#include "Runtime/objects/model/Object.h"\n#include "Runtime/core/memory/MemoryManager.h"\n',
            "Runtime/platform/ios/Good.cpp": '#include "Host/Foundation/HostFoundation.h"\n#include "Runtime/player/loop/PlayerLoop.h"\n',
            "Runtime/gfxdevice/Good.cpp": "#include <GLES3/gl3.h>\n",
            "Runtime/physics2d/Body.cpp": "#include <box2d/b2_body.h>\n",
            "Host/PhysicsKit/include/PhysicsKit/NxScene.h": "#pragma once\n",
            "Host/PhysicsKit/KitScene.cpp": "#include <btBulletDynamicsCommon.h>\n",
            "Host/PhysicsKit/KitInternal.h": "#pragma once\n#include <LinearMath/btTransform.h>\n",
            "Runtime/physics/Scene.cpp": '#include "Host/PhysicsKit/include/PhysicsKit/NxScene.h"\n',
            "Runtime/physics/tests/reference/PhysicsReference.cpp": "#include <btBulletDynamicsCommon.h>\n",
            "Host/TransportKit/KitPeer.cpp": "#include <enet/enet.h>\n",
            "Runtime/network/tests/reference/NetReference.cpp": "#include <enet/enet.h>\n",
            "Host/Foundation/Good.cpp": '#include "Runtime/core/utilities/LogReport.h"\n',
            # Tests are programs on top of every layer.
            "Runtime/core/utilities/tests/Any_tests.cpp": '#include "Classes/VeltoAppController.h"\n',
            "Classes/Good.cpp": '#include "Runtime/bindings/objects/VeltoEngineObject.h"\n',
            "Runtime/animation/sarvel/clip/Good.cpp": '#include "Runtime/core/memory/MemoryManager.h"\n#include "Runtime/animation/sarvel/memory/SarvelMemory.h"\n',
            "Runtime/animation/clips/Good.cpp": '#include "Runtime/objects/model/Object.h"\n',
            # A lower module reaches a higher one through the module interfaces.
            "Runtime/player/modules/ModuleInterfaces.h": '#pragma once\n#include "Runtime/core/memory/MemoryManager.h"\n',
            "Runtime/renderers/skinned/Good.cpp": '#include "Runtime/player/modules/ModuleInterfaces.h"\n',
            # The game is the top layer.
            "game/native/Good.cpp": '#include "Classes/VeltoAppController.h"\n',
        }
        code, output = run_check(files)
        self.assertEqual((code, output), (0, ""))

    def test_links_that_point_up_or_round_are_refused(self):
        links = ("velto_core Runtime/core Threads::Threads velto_player\n"
                 "velto_objects Runtime/objects velto_core\n"
                 "velto_player Runtime/player velto_objects\n"
                 "velto_shell Classes velto_shell_ui\n"
                 "velto_shell_ui Classes velto_shell\n")
        code, output = run_check({}, links)
        self.assertEqual(code, 1, output)
        self.assertIn("links.txt:1: velto_core (core) may not link velto_player (player)", output)
        self.assertIn("link cycle velto_core -> velto_player -> velto_objects -> velto_core", output)
        self.assertIn("link cycle velto_shell -> velto_shell_ui -> velto_shell", output)

    def test_downward_links_pass(self):
        links = ("velto_core Runtime/core Threads::Threads\n"
                 "velto_objects Runtime/objects velto_core PkgConfig::LZMA\n"
                 "velto_test_writer Runtime/objects/tests velto_shell\n"
                 "velto_shell Classes velto_objects host_uikit\n"
                 "host_uikit Host/UIKit velto_core\n"
                 "host_physicskit Host/PhysicsKit velto_core PkgConfig::BULLET\n"
                 "velto_physics Runtime/physics velto_objects host_physicskit\n")
        self.assertEqual(run_check({}, links), (0, ""))

    def test_kits_reference_the_engine_module_and_the_class_libraries_only(self):
        managed = ("VeltoEngine.dll scriptapi System.dll System.Core.dll\n"
                   "Twine.dll kits VeltoEngine.dll System.dll System.Core.dll mscorlib.dll\n"
                   "Other.dll kits VeltoEngine.dll Twine.dll\n"
                   "Probe.exe kits/tween/tests Twine.dll Other.dll\n"
                   "Game.dll game Twine.dll Other.dll\n")
        code, output = run_check({}, managed=managed)
        self.assertEqual(code, 1, output)
        self.assertIn("managed.txt:3: the kit Other.dll (kits) may reference only VeltoEngine.dll and the class "
                      "libraries, not Twine.dll", output)
        self.assertEqual(output.count("may reference only"), 1, output)
        code, output = run_check({}, managed="VeltoEngine.dll scriptapi Twine.dll\nTwine.dll kits VeltoEngine.dll\n")
        self.assertIn("managed.txt:1: the engine module may not reference the kit Twine.dll", output)

    def test_the_physics_kit_is_the_only_stand_in_the_3d_physics_links(self):
        links = ("velto_core Runtime/core\n"
                 "host_uikit Host/UIKit velto_core\n"
                 "velto_physics Runtime/physics velto_core host_uikit\n")
        code, output = run_check({}, links)
        self.assertEqual(code, 1, output)
        self.assertIn("links.txt:3: velto_physics (physics) may not link host_uikit (Host)", output)


if __name__ == "__main__":
    unittest.main(verbosity=2)
