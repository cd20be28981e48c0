# Sourced by run.sh and test.sh: a display and a Wine prefix for the project's programs.
#   start_display [force]  - uses $DISPLAY when set (unless "force"), else starts Xvfb
#   start_wine             - creates the prefix once and keeps its server up
#   stop_session           - ends what the two started
# Sourced from the project's root (run.sh, test.sh and stress-test.sh go there first): $0 is
# the sourcing shell's name, not this file's, so the current directory says where we are.
# Every checkout has a prefix of its own, and so a Wine server of its own: programs that
# share one server steal each other's input, and stopping it ends all of them.
project_root="$(pwd)"
export WINEPREFIX="$project_root/build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""

start_display() {
    if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != force ]; then return; fi
    # -displayfd picks a free display number and reports it once the server is ready.
    fifo="$(mktemp -u)"; mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    read -r number <"$fifo"; rm -f "$fifo"
    export DISPLAY=":$number"
}

start_wine() {
    mkdir -p "$WINEPREFIX"
    wineserver -p          # stays up between programs, so each starts fast
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wine wineboot -i >/dev/null 2>&1 || true
    fi
    # With no window manager on the virtual display, Wine waits two seconds for one to
    # withdraw every "managed" window that closes; unmanaged windows close at once.
    if [ -n "$xvfb_pid" ]; then managed=N; else managed=Y; fi
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f >/dev/null 2>&1 || true
    # Wine's own dialog and menu fonts have no Chinese characters; as on Windows, they are
    # linked to a face that has them (the program draws its own windows with such a face).
    for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI"; do
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
            /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 || true
    done
}

stop_session() {
    wineserver -k 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
