#!/usr/bin/env python3
"""Checks what the Windows programs carry, with tools of binutils and icoutils:
the .rsrc section that the mingw objdump shows; the resources wrestool lists;
the manifest (the execution level asked for, per-monitor DPI awareness, long
path awareness, common controls 6, the Windows versions known); the version
information of the release; the icon in 16 and 32 pixels as icotool reads it;
and, for a release build, no symbols or debug sections left in the .exe.

    program_resources.py VERSION BUILD_TYPE BINARY_DIR PROGRAM=LEVEL...

PROGRAM is the program's name without .exe; LEVEL its requestedExecutionLevel.
"""

import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

RT_ICON, RT_MESSAGETABLE, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 11, 14, 16, 24
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"

faults = []


def fault(program, text):
    faults.append("%s: %s" % (program, text))


def output(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout


def resource(exe, kind):
    return output("wrestool", "--extract", "--raw", "--type=%d" % kind, exe)


def check_sections(program, exe, release):
    headers = output("x86_64-w64-mingw32-objdump", "-p", exe).decode()
    if "Resource Directory [.rsrc]" not in headers:
        fault(program, "objdump shows no resource directory")
    if not release:
        return
    sections = output("x86_64-w64-mingw32-objdump", "-h", exe).decode().split()
    debug = sorted({name for name in sections if name.startswith(".debug_")})
    if debug:
        fault(program, "a release build keeps the debug sections " + " ".join(debug))
    if "symbols stripped" not in headers:
        fault(program, "a release build keeps its symbol table")
    if ".gnu_debuglink" not in sections or not os.path.isfile(exe + ".debug"):
        fault(program, "no debug link to %s.exe.debug beside it" % program)


def check_manifest(program, exe, level):
    root = ET.fromstring(resource(exe, RT_MANIFEST))
    asked = root.find("%strustInfo/%ssecurity/%srequestedPrivileges/%srequestedExecutionLevel" % ((ASM_V3,) * 4))
    if asked is None or asked.get("level") != level or asked.get("uiAccess") != "false":
        fault(program, "the manifest asks not for %s: %s" % (level, None if asked is None else asked.attrib))
    settings = root.find("%sapplication/%swindowsSettings" % (ASM_V3, ASM_V3))
    if settings is None:
        fault(program, "the manifest has no windowsSettings")
        return
    awareness = settings.findtext(SETTINGS_2016 + "dpiAwareness", "")
    if [part.strip() for part in awareness.split(",")][:1] != ["PerMonitorV2"]:
        fault(program, "dpiAwareness is not PerMonitorV2 first: %r" % awareness)
    if settings.findtext(SETTINGS_2005 + "dpiAware", "") != "true/pm":
        fault(program, "dpiAware for older Windows is not true/pm")
    if settings.findtext(SETTINGS_2016 + "longPathAware", "") != "true":
        fault(program, "the manifest is not longPathAware")
    controls = [identity.attrib for identity in root.iter(ASM_V1 + "assemblyIdentity")
                if identity.get("name") == "Microsoft.Windows.Common-Controls"]
    if [c.get("version") for c in controls] != ["6.0.0.0"]:
        fault(program, "no dependency on the common controls 6: %s" % controls)
    systems = [os_.get("Id") for os_ in root.iter(COMPATIBILITY + "supportedOS")]
    if WINDOWS_10 not in systems:
        fault(program, "the manifest does not name Windows 10 and 11 as supported: %s" % systems)


def version_blocks(data, offset, end):
    """The VS_VERSIONINFO blocks from offset to end: (key, value bytes, is text, children)."""
    while offset + 6 <= end:
        length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
        if length == 0:
            break
        key_end = data.index(b"\0\0", offset + 6)
        while (key_end - offset - 6) % 2:
            key_end = data.index(b"\0\0", key_end + 1)
        key = data[offset + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if is_text else value_length
        children_at = (value_at + value_size + 3) & ~3
        yield key, data[value_at:value_at + value_size], is_text, (children_at, offset + length)
        offset = (offset + length + 3) & ~3


def check_version(program, exe, version):
    data = resource(exe, RT_VERSION)
    (key, fixed, _, (children, end)), = version_blocks(data, 0, len(data))
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    numbers = [int(n) for n in version.split(".")] + [0, 0, 0]
    expected = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
    if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
        fault(program, "the version resource is no VS_VERSION_INFO")
    if (file_ms, file_ls) != expected or (product_ms, product_ls) != expected:
        fault(program, "the version numbers are not those of release %s" % version)
    strings = {}
    for name, _, _, (table_at, table_end) in version_blocks(data, children, end):
        if name != "StringFileInfo":
            continue
        for _, _, _, (entry_at, entry_end) in version_blocks(data, table_at, table_end):
            for text_key, text, _, _ in version_blocks(data, entry_at, entry_end):
                strings[text_key] = text.decode("utf-16-le").rstrip("\0")
    wanted = {"FileVersion": version, "ProductVersion": version, "OriginalFilename": program + ".exe",
              "InternalName": program, "ProductName": "KOV PCI DSS Utility"}
    for text_key, value in wanted.items():
        if strings.get(text_key) != value:
            fault(program, "the version string %s is %r, not %r" % (text_key, strings.get(text_key), value))
    if not strings.get("FileDescription"):
        fault(program, "the version information has no FileDescription")


def check_icon(program, exe):
    with tempfile.TemporaryDirectory() as scratch:
        icon = os.path.join(scratch, "icon.ico")
        output("wrestool", "--extract", "--type=%d" % RT_GROUP_ICON, "--output=" + icon, exe)
        pictures = output("icotool", "--list", icon).decode().split("\n")
    sizes = sorted(line.split("--width=")[1].split()[0] for line in pictures if "--bit-depth=32" in line)
    if sizes != ["16", "32"]:
        fault(program, "the icon holds no 16 and 32 pixel pictures of 32 bits: %s" % pictures)


def main():
    version, build_type, binary_dir = sys.argv[1:4]
    release = build_type in ("Release", "MinSizeRel")
    for argument in sys.argv[4:]:
        program, level = argument.split("=")
        exe = os.path.join(binary_dir, program + ".exe")
        listed = output("wrestool", "--list", exe).decode()
        kinds = {int(line.split("--type=")[1].split()[0]) for line in listed.splitlines()}
        # The message table of the event log shares the section with the others.
        wanted = {RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST}
        if program == "kov_pci_util":
            wanted.add(RT_MESSAGETABLE)
        if not wanted <= kinds:
            fault(program, "wrestool lists no resources of the types %s: %s" % (sorted(wanted - kinds), listed))
        check_sections(program, exe, release)
        if RT_MANIFEST in kinds:
            check_manifest(program, exe, level)
        if RT_VERSION in kinds:
            check_version(program, exe, version)
        if {RT_GROUP_ICON, RT_ICON} <= kinds:
            check_icon(program, exe)
    for line in faults:
        print("FAIL: " + line, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
