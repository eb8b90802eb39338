#!/usr/bin/env bash
# The Windows installer under Wine: a silent install puts the program, the DLLs and plugins it
# needs and a Start-menu entry in place; the program starts from there and closes with Alt+F4;
# the window tests, run from the install folder with nothing but what was installed (and Qt's
# test library), compute the worked runs; a silent uninstall leaves nothing behind. Run with
# WINEPREFIX and an X display set (script/windows does both). Every installed file, the uninstaller
# too, has its licence text.
#   windows_installer_test.sh INSTALLER.exe forms_test.exe Qt6Test.dll
set -euo pipefail
installer=$(realpath "$1") forms_test=$(realpath "$2") testlib=$(realpath "$3")
drive_c=$WINEPREFIX/drive_c
folder=$drive_c/Tuopora
fail() {
  echo "windows_installer_test: $*" >&2
  exit 1
}
registry_has() { wine reg query "$1" >/dev/null 2>&1; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tuopora'

wine "$installer" /S '/D=C:\Tuopora'
wineserver --wait
for file in tuopora.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
  libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll \
  Uninstall.exe; do
  [ -f "$folder/$file" ] || fail "not installed: $file"
done
shortcut=$(find "$drive_c" -name 'Tuopora 1.3.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start-menu entry"
registry_has "$uninstall_key" || fail "not registered for uninstalling"
[ ! -e "$folder/styles" ] || fail "a style plugin is installed, which the program never uses"
echo "ok: installed, with a Start-menu entry: ${shortcut#"$drive_c"/}"

# Stripped: debug information is most of an unstripped DLL's size, and no use to a user.
for file in "$folder"/tuopora.exe "$folder"/*.dll "$folder"/*/*.dll; do
  ! x86_64-w64-mingw32-objdump -h "$file" | grep -q '\.debug_' ||
    fail "installed with debug information: ${file#"$folder"/}"
done
echo "ok: the program and its DLLs are installed stripped"

# What was installed, the uninstaller too, against the table of file and licence.
python3 "$(dirname "$0")/../../package/windows/check_licences.py" "$folder" ||
  fail "a file is installed without its licence text"

# The installed program: its window appears, and Alt+F4 ends it with exit 0.
(cd "$folder" && WINEPATH= wine tuopora.exe) &
program=$!
timeout 60 xdotool search --sync --onlyvisible --name '^Tuopora 1.3$' >/dev/null ||
  fail "the installed program shows no window"
# Wine may give the window a new X window while it settles (Wine 10 did, within a second of the
# first start in a new prefix): Alt+F4 goes to the one shown now, again until the program ends.
for _ in $(seq 30); do
  window=$(xdotool search --onlyvisible --name '^Tuopora 1.3$' | head -n 1)
  [ -z "$window" ] || xdotool key --window "$window" alt+F4 2>/dev/null || true
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 "$program" 2>/dev/null || break 2
    sleep 0.1
  done
done
! kill -0 "$program" 2>/dev/null || fail "the installed program did not end on Alt+F4"
wait "$program" || fail "the installed program ended with $?"
echo "ok: the installed program starts, and closes with Alt+F4"

cp "$forms_test" "$testlib" "$folder/"
(cd "$folder" && WINEPATH= LANG=fi_FI.UTF-8 wine forms_test.exe >/dev/null) ||
  fail "the window tests failed with the installed DLLs"
rm "$folder/forms_test.exe" "$folder/Qt6Test.dll"
echo "ok: worked runs computed with only the installed files"

wine "$folder/Uninstall.exe" /S
wineserver --wait
[ ! -e "$folder" ] || fail "left behind: $(find "$folder" | head -n 5)"
[ -z "$(find "$drive_c" -name 'Tuopora 1.3.lnk')" ] || fail "the Start-menu entry is left"
! registry_has "$uninstall_key" || fail "the uninstall entry is left in the registry"
! registry_has 'HKLM\Software\Tuopora' || fail "the install key is left in the registry"
echo "windows_installer_test: passed"
