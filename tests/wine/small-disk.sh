#!/bin/sh
# A file system of 1 MiB of its own at FOLDER for the tests that fill their
# disk (a CTest fixture of the Windows build around test_full_disk).
#   small-disk.sh mount FOLDER | unmount FOLDER
# Mounting needs the right to mount (root, as the test run on CI has).
set -eu
folder=$2
case $1 in
mount)
    mkdir -p "$folder"
    if mountpoint -q "$folder"; then umount "$folder"; fi
    if ! mount -t tmpfs -o size=1m,mode=0700 qvx-full-disk "$folder"; then
        echo "no small file system could be mounted at $folder (it needs root):" \
            "the full-disk tests cannot run" >&2
        exit 1
    fi
    ;;
unmount)
    if mountpoint -q "$folder"; then umount "$folder" || umount -l "$folder"; fi
    ;;
*)
    echo "usage: small-disk.sh mount|unmount FOLDER" >&2
    exit 2
    ;;
esac
