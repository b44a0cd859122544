#!/usr/bin/env python3
"""Runs `kov_pci_util -AUTORUN` of the Windows build under Wine and of the
Linux build on copies of one sample drive, and checks that both leave the same
activity log lines and the same bytes: plain files byte for byte, archives
member by member (directory entries and stored bytes, as Python's zipfile
finds them) with the same verdict of `unzip -t`: the archives may differ only
in the time stamps of the members the run wrote.

    same_as_linux.py SOURCE_DIR LINUX_BUILD WINDOWS_BUILD WINE_PREFIX

The Windows run's drive C: is the Wine prefix's own, so nothing else may use
its POS folders meanwhile. The settings are written by the Windows build's
kov_pci_settings.exe; the Linux run gets the same keys.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

POS_FOLDERS = ["bdrive", "ddrive", "pos", "rundir", "Report", "PCITEMP"]
STAMP = re.compile(rb"\d{8} \d\d:\d\d:\d\d ")


def run(command, env=None, stdin=None):
    result = subprocess.run(command, env=env, input=stdin, capture_output=True)
    return result.returncode, result.stdout, result.stderr


def make_writable(root):
    for folder, _, files in os.walk(root):
        os.chmod(folder, 0o755)
        for name in files:
            os.chmod(os.path.join(folder, name), 0o644)


def clear_pos_folders(drive_c):
    for folder in POS_FOLDERS:
        path = os.path.join(drive_c, folder)
        if os.path.exists(path):
            make_writable(path)
            shutil.rmtree(path)


def log_lines(drive):
    """The log's entries without their time stamps; the run's length made 0."""
    data = open(os.path.join(drive, "pos", "KOV_PCI.LOG"), "rb").read()
    lines = []
    for entry in data.split(b"\r\n")[:-1]:
        if not STAMP.match(entry[:18]):
            raise AssertionError("a log entry without its time stamp: %r" % entry)
        lines.append(re.sub(rb"Processing Time: \d+ \d\d:\d\d:\d\d", b"Processing Time: -", entry[18:]))
    return lines


def summed_up(err):
    """Standard error with the run summary's length made 0 and without the
    activity log's host file, which only the Linux run names."""
    err = re.sub(rb"elapsed time \d+ \d\d:\d\d:\d\d", b"elapsed time -", err)
    return re.sub(rb"(activity log c:\\pos\\KOV_PCI\.LOG) \([^)\n]*\)", rb"\1", err)


def files_of(drive):
    """The files of the POS folders but the activity log, by relative path."""
    found = {}
    for top in POS_FOLDERS:
        for folder, _, names in os.walk(os.path.join(drive, top)):
            for name in names:
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, drive)
                if relative != os.path.join("pos", "KOV_PCI.LOG"):
                    found[relative] = path
    return found


def members(path):
    """Each member's directory entry but its time, and its stored bytes as
    they are, so that a member left damaged on purpose compares too."""
    result = []
    with zipfile.ZipFile(path) as archive, open(path, "rb") as raw:
        for info in archive.infolist():
            raw.seek(info.header_offset)
            header = raw.read(30)
            name_length, extra_length = int.from_bytes(header[26:28], "little"), int.from_bytes(header[28:30], "little")
            raw.seek(info.header_offset + 30 + name_length + extra_length)
            result.append((info.filename, info.compress_type, info.CRC, info.file_size, info.external_attr,
                           raw.read(info.compress_size)))
    return result


def unzip_verdict(path):
    status, out, _ = run(["unzip", "-tq", path])
    return status, out.decode(errors="replace").replace(path, "ARCHIVE")


def compare_drives(linux, windows):
    problems = []
    if log_lines(linux) != log_lines(windows):
        problems.append("the activity logs differ:\n  linux:   %s\n  windows: %s" %
                        (log_lines(linux), log_lines(windows)))
    linux_files, windows_files = files_of(linux), files_of(windows)
    if sorted(linux_files) != sorted(windows_files):
        problems.append("different files: linux %s, windows %s" % (sorted(linux_files), sorted(windows_files)))
    same_bytes = 0
    for relative in sorted(set(linux_files) & set(windows_files)):
        a, b = open(linux_files[relative], "rb").read(), open(windows_files[relative], "rb").read()
        if a == b:
            same_bytes += 1
            continue
        if not relative.lower().endswith(".zip"):
            problems.append("%s differs" % relative)
            continue
        if unzip_verdict(linux_files[relative]) != unzip_verdict(windows_files[relative]):
            problems.append("unzip -t judges %s otherwise: linux %s, windows %s" %
                            (relative, unzip_verdict(linux_files[relative]), unzip_verdict(windows_files[relative])))
        try:
            if members(linux_files[relative]) != members(windows_files[relative]):
                problems.append("%s holds other members" % relative)
        except zipfile.BadZipFile as error:
            problems.append("%s: %s" % (relative, error))
    return problems, same_bytes, len(linux_files)


def main():
    source, linux_build, windows_build, prefix = sys.argv[1:5]
    wine = [os.path.join(source, "scripts", "run-under-wine"), prefix]
    drive_c = os.path.join(prefix, "drive_c")
    work = tempfile.mkdtemp(prefix="kov-wine-compare-")
    env = dict(os.environ, KOV_PCI_SETTINGS="C:\\kov-compare\\settings.ini", DISPLAY="")
    failed = False
    try:
        # The settings, written by the Windows tool; the Linux run reads the same keys.
        shutil.rmtree(os.path.join(drive_c, "kov-compare"), ignore_errors=True)
        settings_tool = wine + [os.path.join(windows_build, "kov_pci_settings.exe")]
        for command, stdin in ((["init"], b""), (["set-password", "1"], b"First\n"), (["set-password", "2"], b"Second\n")):
            status, out, err = run(settings_tool + command, env, stdin)
            if status != 0:
                raise AssertionError("kov_pci_settings.exe %s: %s%s" % (command, out.decode(), err.decode()))
        windows_settings = open(os.path.join(drive_c, "kov-compare", "settings.ini"), "rb").read()
        linux_settings = os.path.join(work, "settings.ini")

        for variant in ([], ["--faults"]):
            name = "sample drive" + (" with faults" if variant else "")
            sample = os.path.join(work, "sample")
            shutil.rmtree(sample, ignore_errors=True)
            status, _, err = run([os.path.join(source, "scripts", "make-sample-drive")] + variant + [sample])
            if status != 0:
                raise AssertionError("make-sample-drive: " + err.decode())

            linux = os.path.join(work, "linux")
            if os.path.exists(linux):
                make_writable(linux)
                shutil.rmtree(linux)
            shutil.copytree(sample, linux)
            fd = os.open(linux_settings, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
            os.write(fd, windows_settings + b"[drives]\nC=" + linux.encode() + b"\n")
            os.close(fd)
            linux_run = run([os.path.join(linux_build, "kov_pci_util"), "-AUTORUN"],
                            dict(env, KOV_PCI_SETTINGS=linux_settings))

            clear_pos_folders(drive_c)
            for folder in os.listdir(sample):
                shutil.copytree(os.path.join(sample, folder), os.path.join(drive_c, folder))
            windows_run = run(wine + [os.path.join(windows_build, "kov_pci_util.exe"), "-AUTORUN"], env)

            problems = []
            if linux_run[0] != windows_run[0]:
                problems.append("exit status: linux %d, windows %d" % (linux_run[0], windows_run[0]))
            if summed_up(linux_run[2]) != summed_up(windows_run[2]):
                problems.append("standard error: linux %r, windows %r" % (linux_run[2], windows_run[2]))
            drive_problems, same, total = compare_drives(linux, drive_c)
            problems += drive_problems
            lines = len(log_lines(linux))
            clear_pos_folders(drive_c)
            if problems:
                failed = True
                print("%s: the Windows run differs from the Linux run:" % name)
                for problem in problems:
                    print("  " + problem)
            else:
                print("%s: same exit status %d, the same %d log lines, %d of %d files the same bytes, "
                      "the other archives the same members" % (name, windows_run[0], lines, same, total))
    finally:
        make_writable(work)
        shutil.rmtree(work)
        shutil.rmtree(os.path.join(drive_c, "kov-compare"), ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
