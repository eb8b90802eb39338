// A user's hand in a KWin Wayland session for the tests: a click at a point of the screen, or a
// key pressed and released, sent through KWin's fake input interface (which a session started
// with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 grants to any client).
//   kwin_input click X Y      (logical pixels)
//   kwin_input key CODE...    (Linux input key codes: 1 Escape, 28 Enter; several are a chord,
//                             pressed in order and released in reverse: 56 15 is Alt+Tab)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

enum { kLeftButton = 0x110, kReleased = 0, kPressed = 1 };

static struct org_kde_kwin_fake_input* fake_input;

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)data;
  if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
    fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener kRegistryListener = {Global, GlobalRemove};

int main(int argc, char** argv) {
  const int click = argc == 4 && strcmp(argv[1], "click") == 0;
  const int key = argc >= 3 && strcmp(argv[1], "key") == 0;
  if (!click && !key) {
    fputs("usage: kwin_input click X Y | kwin_input key CODE...\n", stderr);
    return 2;
  }
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fputs("kwin_input: no Wayland display\n", stderr);
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, NULL);
  wl_display_roundtrip(display);
  if (fake_input == NULL) {
    fputs("kwin_input: the compositor offers no org_kde_kwin_fake_input 4\n", stderr);
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(fake_input, "tuopora tests", "a user's clicks and keys");
  if (click) {
    // The pointer comes from a pixel away and rests, as a hand's does, so that the compositor has
    // given the window under it the pointer before the button goes down.
    for (int step = 1; step >= 0; --step) {
      org_kde_kwin_fake_input_pointer_motion_absolute(
          fake_input, wl_fixed_from_int(atoi(argv[2]) + step), wl_fixed_from_int(atoi(argv[3])));
      wl_display_roundtrip(display);
      usleep(100 * 1000);
    }
    org_kde_kwin_fake_input_button(fake_input, kLeftButton, kPressed);
    wl_display_roundtrip(display);
    org_kde_kwin_fake_input_button(fake_input, kLeftButton, kReleased);
  } else {
    for (int i = 2; i < argc; ++i) {
      org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)atoi(argv[i]), kPressed);
      wl_display_roundtrip(display);
    }
    for (int i = argc - 1; i >= 2; --i) {
      org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)atoi(argv[i]), kReleased);
      wl_display_roundtrip(display);
    }
  }
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
