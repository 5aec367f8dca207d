#!/usr/bin/env python3
"""Prints what a screen reader finds in the companion's windows: one line per showing object
with a name, and per showing scroll bar, "role<TAB>name<TAB>x,y,w,h" (screen coordinates).

Acts as a screen reader does, too:
  --keep-reading            listens to the events a screen reader listens to and reads the whole
                            tree again and again, until it is stopped
  --keep-walking            walks the whole desktop from its root again and again, each walk a
                            new client (a process of its own), until it is stopped
  --walk                    one such walk: every showing object's name, text, description and
                            state
  --action ACTION NAME      does the action named ACTION ("Toggle", "Press", ...) of the first
                            showing object named NAME; prints "done" when it could
  --set-value VALUE NAME    sets the value of the first showing object named NAME
  --focused                 prints "role<TAB>name" of the object that has the keyboard focus"""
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


def showing(node):
    try:
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            return
        yield node
        for child in node:
            if child is not None:
                yield from showing(child)
    except Exception:  # an object that went away meanwhile
        return


def windows(application):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == application:
            for window in app:
                if window is not None:
                    yield window


def named(application, name):
    for window in windows(application):
        for node in showing(window):
            if node.name == name:
                return node
    return None


def read(application):
    out = []
    for window in windows(application):
        walk(window, out)
    return out


def read_deeply(node):
    """What a screen reader asks of every object it comes to, beyond its name and place."""
    try:
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            return
        node.name
        node.description
        node.getRoleName()
        node.getIndexInParent()
        node.getAttributes()
        for relation in node.getRelationSet():
            for i in range(relation.getNTargets()):
                relation.getTarget(i)
        try:
            actions = node.queryAction()
            for i in range(actions.nActions):
                actions.getName(i)
        except NotImplementedError:
            pass
        for child in node:
            if child is not None:
                read_deeply(child)
    except Exception:  # an object that went away meanwhile
        pass


def keep_reading(application):
    """Listens to the events a screen reader listens to, reads what each names, and between
    them reads the whole tree, for ever."""
    from gi.repository import GLib

    def heard(event):
        try:
            source = event.source
            source.name
            source.getRoleName()
            source.getState()
            source.getIndexInParent()
            if source.parent is not None:
                source.parent.name
        except Exception:  # an object that went away meanwhile
            pass

    def again():
        for window in windows(application):
            read_deeply(window)
        return True

    for kind in ("focus:", "object:state-changed", "object:children-changed",
                 "object:property-change", "object:text-changed", "object:value-changed",
                 "window:"):
        pyatspi.Registry.registerEventListener(heard, kind)
    GLib.timeout_add(20, again)
    pyatspi.Registry.start()


def walk_whole():
    """What a reader coming to the desktop afresh asks of every showing object of every
    application: its name, description, state and whole text."""
    for app in pyatspi.Registry.getDesktop(0):
        for window in app if app is not None else ():
            for node in showing(window) if window is not None else ():
                try:
                    node.name
                    node.description
                    node.getState().getStates()
                    node.queryText().getText(0, -1)
                except NotImplementedError:  # no text
                    pass
                except Exception:  # an object that went away meanwhile
                    pass


def keep_walking():
    """A new client for every walk: it knows nothing of the objects and asks for them all."""
    import ctypes
    import signal
    import subprocess

    def end_with_parent():
        ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG: no walk outlives us

    while True:
        subprocess.run([sys.executable, __file__, "--walk"], check=False,
                       preexec_fn=end_with_parent)


def do_action(application, action, name):
    node = named(application, name)
    if node is None:
        return False
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i).lower() == action.lower():
            return actions.doAction(i)
    return False


def set_value(application, value, name):
    node = named(application, name)
    if node is None:
        return False
    node.queryValue().currentValue = float(value)
    return True


def focused(application):
    for window in windows(application):
        for node in showing(window):
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return f"{node.getRoleName()}\t{node.name}"
    return ""


def main():
    arguments = sys.argv[1:]
    application = "chispin"
    if arguments[:1] == ["--keep-reading"]:
        keep_reading(application)
    if arguments[:1] == ["--keep-walking"]:
        keep_walking()
    if arguments[:1] == ["--walk"]:
        walk_whole()
        return
    if arguments[:1] == ["--action"]:
        print("done" if do_action(application, arguments[1], arguments[2]) else "")
        return
    if arguments[:1] == ["--set-value"]:
        print("done" if set_value(application, arguments[1], arguments[2]) else "")
        return
    if arguments[:1] == ["--focused"]:
        print(focused(application))
        return
    print("\n".join(read(application)))


main()
