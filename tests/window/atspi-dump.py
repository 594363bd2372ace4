#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# What a screen reader finds in a running program, through AT-SPI (python3-pyatspi):
#   atspi-dump.py PROGRAM
# prints one line per named control of the application named PROGRAM, depth first:
# "role<TAB>name<TAB>description" (the dialogs and boxes it has open included). Exit status 1 when
# the application is not on the accessibility bus.
import sys

import pyatspi

SHOWN_ROLES = {"label", "text", "push button", "image", "alert", "dialog", "file chooser"}


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    try:
        role = node.getRoleName()
        name = node.name or ""
        description = node.description or ""
    except Exception:  # a control that went away meanwhile
        return
    if role in SHOWN_ROLES and (name or description):
        print(f"{role}\t{name}\t{description}".replace("\n", " "))
    for index in range(node.childCount):
        try:
            walk(node.getChildAtIndex(index), depth + 1)
        except Exception:
            continue


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == sys.argv[1]:
            walk(application)
            return 0
    return 1


sys.exit(main())
