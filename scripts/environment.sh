# What ./test, ./run and bench/run share: packages, the build, and Wine prefixes with their displays.
# shellcheck shell=bash

# Wine maps a page of its own at a fixed address in each new process, and the kernel may put a process's heap anywhere
# in the gigabyte after the program that starts it, that address included. About one start in six thousand found it
# taken and ended at once ("failed to map the shared user data"): a test program without a word of output, or a task
# host or KORVAPP.EXE that could not be created. Without randomization the heap of every process lies in one place,
# clear of it. The processes that Wine starts inherit the setting. Where the system does not allow it, all goes on.
if ((!(0x$(</proc/self/personality) & 0x0040000))) && setarch "$(uname -m)" --addr-no-randomize true 2>/dev/null; then
    exec setarch "$(uname -m)" --addr-no-randomize "$BASH" "$0" "$@"
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build

export LANG=C.UTF-8 LC_ALL=C.UTF-8 WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
# Without the debugger a crash ends its process instead of waiting on a dialog.
export WINEDLLOVERRIDES="mscoree,mshtml,winedbg.exe,winemenubuilder.exe="

install_packages() {
    local package missing=() as_root=()
    while read -r package; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done < <(grep -v '^#' "$root/scripts/packages.txt")
    ((${#missing[@]})) || return 0

    if ((EUID != 0)); then
        as_root=(sudo -n)
        if ! sudo -n true 2>/dev/null; then
            echo "Some packages are missing. Install them with:" >&2
            echo "  sudo sh -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
            exit 1
        fi
    fi
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build_project [TARGET...]
build_project() {
    [[ -f $build/build.ninja ]] || (cd "$root" && cmake --preset release --log-level=WARNING >/dev/null)
    ninja -C "$build" --quiet "$@" | sed '/^ninja: \(Entering\|no work\)/d'
}

# Makes the prefix that every session's prefix is copied from. Nothing ever runs in it afterwards.
make_pristine_prefix() {
    local pristine=$build/wine/pristine
    [[ -d $pristine ]] && return
    echo "Setting up Wine"
    rm -rf "$pristine.new"
    mkdir -p "$pristine.new"
    WINEPREFIX=$pristine.new DISPLAY='' wineboot --init >"$build/wine/setup.log" 2>&1
    WINEPREFIX=$pristine.new wineserver -k || true
    WINEPREFIX=$pristine.new wineserver -w
    # Wine links the user's folders to the real home folder; a sandbox has no business there.
    find "$pristine.new/drive_c/users" -type l -delete -exec mkdir {} \;
    # Debian's Wine does not find its own fonts, and would lay dialogs out in a much wider one than Windows does.
    cp /usr/share/wine/fonts/*.ttf "$pristine.new/drive_c/windows/Fonts"
    mv "$pristine.new" "$pristine"
}

# Makes the folder $session for this command's prefixes, which goes away with all its processes at exit.
begin_session() {
    make_pristine_prefix
    session=$(mktemp -d "$build/wine/session.XXXXXX")
    trap end_session EXIT
    trap 'exit 130' INT TERM
}

end_session() {
    local desk
    for desk in "$session"/*/; do
        (stop_wine "$desk" && [[ -f $desk/xvfb.pid ]] && kill "$(<"$desk/xvfb.pid")") &
    done 2>/dev/null
    wait
    rm -rf "$session"
}

# open_desk FOLDER [DISPLAY]: a desk is a fresh prefix and a display, by default an Xvfb of its own.
open_desk() {
    local desk=$1 display=${2:-}
    mkdir -p "$desk"
    if [[ -z $display ]]; then
        mkfifo "$desk/ready"
        (Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$desk/ready" &>/dev/null &
            echo $! >"$desk/xvfb.pid")
        read -r display <"$desk/ready"
        display=:$display
    fi
    echo "$display" >"$desk/display"
    start_wine "$desk"
}

use_desk() {
    export WINEPREFIX=$1/prefix
    DISPLAY=$(<"$1/display")
    export DISPLAY
}

display_settings() {
    printf '\n[%s]\n"LogPixels"=dword:%08x\n' 'Control Panel\\Desktop' "${TEST_DPI:-96}"
    # Xvfb has no window manager, and Wine would wait two seconds for one whenever a window closes.
    if [[ -f $1/xvfb.pid ]]; then printf '\n[%s]\n"Managed"="N"\n' 'Software\\Wine\\X11 Driver'; fi
}

# Starts the desk's Wine on a new copy of the pristine prefix: the files are hard links, the registry is its own.
start_wine() {
    use_desk "$1"
    rm -rf "$WINEPREFIX"
    cp -al "$build/wine/pristine" "$WINEPREFIX"
    cp --remove-destination "$build/wine/pristine"/*.reg "$WINEPREFIX"
    display_settings "$1" >>"$WINEPREFIX/user.reg"
    wineserver -p </dev/null &>/dev/null
    # The first program starts Wine's own services, which would otherwise hold on to a caller's output.
    wine cmd /c exit </dev/null &>/dev/null
}

stop_wine() {
    WINEPREFIX=${1%/}/prefix wineserver -k || true
    WINEPREFIX=${1%/}/prefix wineserver -w
}

windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
