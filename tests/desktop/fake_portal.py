"""A desktop portal that prefers dark windows: it owns the portal's name on the session bus and
answers each read of a setting with 1 (dark), ANSWER_MS after it was asked.
    fake_portal.py ANSWER_MS"""
import sys

from gi.repository import Gio, GLib

SETTINGS = Gio.DBusNodeInfo.new_for_xml("""
<node><interface name="org.freedesktop.portal.Settings">
  <method name="Read">
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/>
  </method>
</interface></node>""").interfaces[0]


def answer(invocation):
    invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", GLib.Variant("u", 1)),)))
    return False


def called(connection, sender, path, interface, method, parameters, invocation):
    GLib.timeout_add(int(sys.argv[1]), answer, invocation)


def bus_acquired(connection, name):
    connection.register_object("/org/freedesktop/portal/desktop", SETTINGS, called, None, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, bus_acquired, None, None)
GLib.MainLoop().run()
