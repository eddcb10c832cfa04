"""Binds keys for the characters the scenarios type that a plain US keymap lacks.

xdotool types such a character by binding it to a spare key for a moment and
undoing that at once; a program that reads the binding too late (a loaded
machine, a sanitizer build) sees nothing. Bound for good before the program
starts, they are ordinary keys to both.
"""

import ctypes
import ctypes.util

# Keysyms: the euro sign, Greek capital omega, u with diaeresis, sharp s.
KEYSYMS = (0x20AC, 0x07D9, 0x00FC, 0x00DF)


def bind_spare_keys(display_name, keysyms=KEYSYMS):
    """Binds each keysym to a key that has none on display_name."""
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    xlib.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_int)]
    xlib.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    for name in ("XDisplayKeycodes", "XFree", "XSync", "XCloseDisplay"):
        getattr(xlib, name).argtypes = None
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open {display_name} to bind keys")
    try:
        low, high = ctypes.c_int(), ctypes.c_int()
        xlib.XDisplayKeycodes(ctypes.c_void_p(display), ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        per_code = ctypes.c_int()
        table = xlib.XGetKeyboardMapping(ctypes.c_void_p(display), low.value, count,
                                         ctypes.byref(per_code))
        width = per_code.value
        spare = [low.value + i for i in range(count)
                 if all(table[i * width + j] == 0 for j in range(width))]
        xlib.XFree(table)
        if len(spare) < len(keysyms):
            raise RuntimeError(f"{display_name} has too few spare keys")
        for code, keysym in zip(reversed(spare), keysyms):
            syms = (ctypes.c_ulong * 1)(keysym)
            xlib.XChangeKeyboardMapping(ctypes.c_void_p(display), code, 1, syms, 1)
        xlib.XSync(ctypes.c_void_p(display), 0)
    finally:
        xlib.XCloseDisplay(ctypes.c_void_p(display))
