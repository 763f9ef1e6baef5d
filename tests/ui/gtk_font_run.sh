#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs PROGRAM as a GTK desktop whose interface font is POINTS large would: on a private X
# server, through Qt's gtk3 platform theme, with GTK's settings in a private configuration
# folder (the user's own is never read). Usage: gtk_font_run.sh POINTS PROGRAM [ARGUMENTS...]
set -uo pipefail
source "$(dirname "$0")/../xvfb.sh"
points=$1
shift
start_desktop
mkdir -p "$work/config/gtk-3.0"
printf '[Settings]\ngtk-font-name=Sans %s\n' "$points" >"$work/config/gtk-3.0/settings.ini"
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 "$@"
