#!/usr/bin/env python3
"""Prints what a screen reader finds in the companion's windows: one line per showing object
with a name, and per showing scroll bar, "role<TAB>name<TAB>x,y,w,h" (screen coordinates)."""
import sys

import pyatspi


def walk(node, out):
    try:
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return
        name = node.name
        if name or node.getRole() == pyatspi.ROLE_SCROLL_BAR:
            x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            out.append(f"{node.getRoleName()}\t{name}\t{x},{y},{w},{h}")
        for child in node:
            if child is not None:
                walk(child, out)
    except Exception:  # an object that went away meanwhile
        pass


def main():
    application = sys.argv[1] if len(sys.argv) > 1 else "chispin"
    out = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == application:
            for window in app:
                if window is not None:
                    walk(window, out)
    print("\n".join(out))


main()
