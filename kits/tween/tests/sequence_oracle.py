#!/usr/bin/env python3
"""Replays the sequence table and checks the sequences scene's log against it.

    sequence_oracle.py CASES LOG

The replay is tween_oracle.py's, with the table's sequences built in the
model (twine_model.Sequence: the seek of every child to the sequence's
position, the crossing rule of its callback items, its loops): every
child's member per frame within 1e-6, every callback and callback item on
its frame and in its order within each pass, and each sequence's duration.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tween_oracle  # noqa: E402

main = tween_oracle.main

if __name__ == "__main__":
    main()
