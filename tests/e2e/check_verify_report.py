#!/usr/bin/env python3
"""Checks a scan's report file with Python's own parsers; prints what is
wrong on standard error and ends 1, else ends 0.

usage: check_verify_report.py header REPORT DRIVE_C_FOLDER SETTINGS
       check_verify_report.py html PAGE       (prints the page's text, a line each)
       check_verify_report.py png IMAGE WIDTH HEIGHT
"""
import datetime
import html.parser
import json
import socket
import struct
import sys
import zlib

problems = []


def check(condition, problem):
    if not condition:
        problems.append(problem)


def moment(text):
    try:
        return datetime.datetime.fromisoformat(text)
    except (TypeError, ValueError):
        problems.append("not an RFC 3339 time: %r" % (text,))
        return None


def check_header(report, drive_c, settings):
    with open(report, encoding="utf-8") as f:
        records = [json.loads(line) for line in f]
    header, summary = records[0], records[-1]
    check(header.get("kind") == "header", "the first record is no header: %r" % header)
    check(summary.get("kind") == "summary", "the last record is no summary: %r" % summary)
    check(sum(r.get("kind") == "header" for r in records) == 1, "more than one header")
    check(header.get("program") == "kov_pci_util", "program: %r" % header.get("program"))
    check(bool(header.get("release")), "no release")
    build = header.get("build", {})
    for name in ("version", "commit", "compiler", "platform"):
        check(name in build, "build has no %s" % name)
    check(build.get("version", "").startswith("Software Version "), "build version: %r" % build.get("version"))
    check(header.get("host") == socket.gethostname(),
          "host %r, the machine is %r" % (header.get("host"), socket.gethostname()))
    check(header.get("drives") == {"C": drive_c}, "drives: %r" % header.get("drives"))
    check(header.get("settings") == settings, "settings: %r" % header.get("settings"))
    check(header.get("scope") == "job places", "scope: %r" % header.get("scope"))
    check("c:\\ddrive\\B*.zip" in header.get("places", []), "places: %r" % header.get("places"))
    check(header.get("prediction") is False, "prediction: %r" % header.get("prediction"))
    started, ended = moment(header.get("started")), moment(summary.get("ended"))
    if started and ended:
        check(started <= ended, "ended %s before it started %s" % (ended, started))


VOID = {"meta", "br", "hr", "img", "input", "link", "col", "wbr", "area", "base", "source"}


class PageCheck(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.text = []

    def handle_starttag(self, tag, attrs):
        check(tag not in ("script", "iframe", "object", "embed", "link", "img"), "a <%s> element" % tag)
        for name, value in attrs:
            check(not name.startswith("on"), "an event handler %s" % name)
            if name in ("src", "href") and value:
                check(not value.lower().startswith(("http://", "https://", "//")),
                      "an external resource %s=%s" % (name, value))
        if tag not in VOID:
            self.open.append(tag)

    def handle_endtag(self, tag):
        check(self.open and self.open[-1] == tag,
              "</%s> closes <%s>" % (tag, self.open[-1] if self.open else "nothing"))
        if self.open and self.open[-1] == tag:
            self.open.pop()

    def handle_data(self, data):
        self.text.append(data)


def check_html(page):
    with open(page, "rb") as f:
        content = f.read().decode("utf-8")
    check(content.startswith("<!DOCTYPE html>"), "no doctype")
    parser = PageCheck()
    parser.feed(content)
    parser.close()
    check(not parser.open, "never closed: %r" % parser.open)
    sys.stdout.write("\n".join(parser.text) + "\n")


def check_png(image, width, height):
    with open(image, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG")
    at, idat, size = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    check(size == (width, height), "%r pixels, not %dx%d" % (size, width, height))
    # A blank page is one colour: a rendered report shows many.
    pixels = zlib.decompress(idat)
    check(len(set(pixels)) > 16, "the picture is blank (%d byte values)" % len(set(pixels)))


def main():
    mode = sys.argv[1]
    if mode == "header":
        check_header(*sys.argv[2:5])
    elif mode == "html":
        check_html(sys.argv[2])
    elif mode == "png":
        check_png(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
