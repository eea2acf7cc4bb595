#!/usr/bin/env python3
"""Writes the race rider's body, wheel and joint numbers as a C++ header for
the wheel-step bench, from the generator that builds the shipped rider, so
the bench steps the rider the game ships.

    rider_numbers.py GENERATORS_DIR OUTPUT_HEADER
"""

import os
import sys

sys.path.insert(0, sys.argv[1])
import race_rider  # noqa: E402

NUMBERS = [
    ("kBoardWidth", race_rider.BOARD_SIZE[0]), ("kBoardHeight", race_rider.BOARD_SIZE[1]),
    ("kBoardCentreX", race_rider.BOARD_CENTRE[0]), ("kBoardCentreY", race_rider.BOARD_CENTRE[1]),
    ("kBoardMass", race_rider.BOARD_MASS), ("kWheelRadius", race_rider.WHEEL_RADIUS),
    ("kWheelMass", race_rider.WHEEL_MASS), ("kWheelDrop", race_rider.WHEEL_DROP),
    ("kWheelAX", race_rider.WHEEL_PLACES[0][1]), ("kWheelBX", race_rider.WHEEL_PLACES[1][1]),
    ("kSuspensionAngle", race_rider.SUSPENSION_ANGLE), ("kSuspensionFrequency", race_rider.SUSPENSION_FREQUENCY),
    ("kSuspensionDamping", race_rider.SUSPENSION_DAMPING), ("kMotorSpeed", race_rider.MOTOR_SPEED),
    ("kMotorTorque", race_rider.MOTOR_TORQUE), ("kRideHeight", race_rider.RIDE_HEIGHT),
]

text = "#pragma once\n// Written by bench/rider_numbers.py from game/generators/race_rider.py.\n\nnamespace RiderNumbers\n{\n"
text += "".join("constexpr float %s = %sf;\n" % (name, repr(float(value))) for name, value in NUMBERS)
text += "} // namespace RiderNumbers\n"
os.makedirs(os.path.dirname(os.path.abspath(sys.argv[2])), exist_ok=True)
if not os.path.exists(sys.argv[2]) or open(sys.argv[2]).read() != text:
    with open(sys.argv[2], "w") as out:
        out.write(text)
