#!/usr/bin/env python3
"""Writes a ZIP archive with member names as DOS-era tools wrote them: each
name given in hex is stored as its bytes with the UTF-8 flag (general
purpose bit 11) unset (it goes in as an ASCII stand-in of its length, then
its bytes replace the stand-in in the local and central headers); a name
given as u:TEXT is stored as Python stores it, UTF-8 with the flag set.
Checks the archive and each flag before it ends.

usage: make_name_archive.py ARCHIVE NAME CONTENT [NAME CONTENT...]
"""
import sys
import zipfile

path, pairs = sys.argv[1], sys.argv[2:]
raw_names = {}
with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as archive:
    for i, (name, content) in enumerate(zip(pairs[0::2], pairs[1::2])):
        if name.startswith("u:"):
            archive.writestr(name[2:], content)
            continue
        raw = bytes.fromhex(name)
        stand_in = (b"%d" % i).rjust(len(raw), b"@")
        raw_names[stand_in] = raw
        archive.writestr(stand_in.decode("ascii"), content)
data = open(path, "rb").read()
for stand_in, raw in raw_names.items():
    if data.count(stand_in) != 2:
        sys.exit("stand-in %r is not in two headers" % stand_in)
    data = data.replace(stand_in, raw)
open(path, "wb").write(data)
with zipfile.ZipFile(path) as archive:
    if archive.testzip() is not None:
        sys.exit("archive does not test whole")
    for info in archive.infolist():
        marked = bool(info.flag_bits & 0x800)
        if marked == (info.filename.encode("cp437", "replace") in raw_names.values()):
            sys.exit("UTF-8 flag %s on %r" % ("set" if marked else "unset", info.filename))
