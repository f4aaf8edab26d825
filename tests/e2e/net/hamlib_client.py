#!/usr/bin/python3
# A python3-hamlib program as its users write one: NET rigctl (model 2) at
# 127.0.0.1:PORT; sets and reads frequency, mode and AF, reads STRENGTH.
# One line per step: what was asked, the status, what was read.
import sys

import Hamlib


def opened():
    rig = Hamlib.Rig(Hamlib.RIG_MODEL_NETRIGCTL)
    rig.set_conf("rig_pathname", "127.0.0.1:" + sys.argv[1])
    rig.open()
    print("open", rig.error_status)
    return rig


Hamlib.rig_set_debug(Hamlib.RIG_DEBUG_NONE)
rig = opened()
rig.set_freq(Hamlib.RIG_VFO_CURR, 7074000)
print("set_freq", rig.error_status)
print("get_freq", int(rig.get_freq()), rig.error_status)
rig.set_mode(Hamlib.RIG_MODE_USB, 2400)
print("set_mode", rig.error_status)
mode, width = rig.get_mode()
print("get_mode", Hamlib.rig_strrmode(mode), width, rig.error_status)
rig.set_level("AF", 0.5)
print("set_level AF", rig.error_status)
print("get_level AF %.6f" % rig.get_level_f("AF"), rig.error_status)
strength = rig.get_level_i("STRENGTH")
print("get_level STRENGTH", rig.error_status, "in range" if -54 <= strength <= 60 else strength)
rig.close()
# A second program reads what the first one set (no cache of the first).
rig = opened()
print("get_freq", int(rig.get_freq()), rig.error_status)
mode, width = rig.get_mode()
print("get_mode", Hamlib.rig_strrmode(mode), width, rig.error_status)
print("get_level AF %.6f" % rig.get_level_f("AF"), rig.error_status)
rig.close()
