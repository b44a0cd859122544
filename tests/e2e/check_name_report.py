#!/usr/bin/env python3
"""Reads a scan's JSON Lines report as an assessor's own tool would: every
line strict UTF-8 and JSON; a name's raw field, percent-decoded, decodes in
the code page the name was read in (windows-1252 for a file, 437 for a ZIP
member) to the name's text. Prints each find as a JSON array of where,
file, file_raw, member, member_raw and masked (null for a field left out),
ASCII only, one a line.

usage: check_name_report.py REPORT
"""
import json
import sys
import urllib.parse

with open(sys.argv[1], encoding="utf-8", errors="strict") as report:
    for number, line in enumerate(report, 1):
        record = json.loads(line)
        for key, codec in (("file", "cp1252"), ("member", "cp437")):
            if key + "_raw" not in record:
                continue
            decoded = urllib.parse.unquote_to_bytes(record[key + "_raw"]).decode(codec)
            if decoded != record[key]:
                sys.exit("line %d: %s_raw reads %r in %s, %s is %r" % (number, key, decoded, codec, key, record[key]))
        if record["kind"] == "find":
            print(json.dumps([record.get(key) for key in ("where", "file", "file_raw", "member", "member_raw", "masked")]))
