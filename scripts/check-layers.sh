#!/bin/sh
# Checks that the layers include downwards only. Run from the project root; prints
# file:line and the include line of every include a layer may not make, and exits with 1
# when there is one. tests/, bench/ and tools/ are not checked.
#
# Bottom to top: platform/runtime, platform/skinkit, resources, tipwindow, mainwindow;
# recordfile sits on platform/runtime alone, and mainwindow uses it.

# The folders a layer may include from: its own and those below it.
allowed_includes() {
    case "$1" in
        platform/runtime) echo "platform/runtime" ;;
        platform/skinkit) echo "platform/runtime platform/skinkit" ;;
        recordfile) echo "platform/runtime recordfile" ;;
        resources) echo "platform/runtime platform/skinkit resources" ;;
        tipwindow) echo "platform/runtime platform/skinkit resources tipwindow" ;;
        mainwindow) echo "platform/runtime platform/skinkit resources tipwindow recordfile mainwindow" ;;
    esac
}

status=0
for layer in platform/runtime platform/skinkit recordfile resources tipwindow mainwindow; do
    # Only includes with a folder in them name another file of the project; "Name.h"
    # beside the includer and <system headers> are fine anywhere.
    find "$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -exec awk -v allowed="$(allowed_includes "$layer")" '
        /^[ \t]*#[ \t]*include[ \t]*"[^"]*\// {
            path = $0
            sub(/^[^"]*"/, "", path)
            sub(/".*/, "", path)
            count = split(allowed, folders, " ")
            for (i = 1; i <= count; i++)
                if (index(path, folders[i] "/") == 1) next
            printf "%s:%d: %s\n", FILENAME, FNR, $0
            found = 1
        }
        END { exit found }
    ' {} + || status=1
done
exit $status
