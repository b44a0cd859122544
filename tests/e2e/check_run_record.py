#!/usr/bin/env python3
"""Checks a run record and its metrics against the fields the man page
documents, then prints what they hold, a "name value" line each, for the
test to compare.

usage: check_run_record.py MANPAGE RECORD [TEXTFILE]
"""
import datetime
import json
import re
import sys

from prometheus_client.parser import text_string_to_metric_families


def documented(man, subsection):
    """The names of the .TP/.B items of a subsection of the man page."""
    text = man.split('.SS "%s"\n' % subsection, 1)[1]
    text = re.split(r"\n\.S[SH] ", text, 1)[0]
    return re.findall(r"^\.TP\n\.B (\S+)$", text, re.M)


def flat_names(record):
    names = []
    for key, value in record.items():
        names.append(key)
        if isinstance(value, dict):
            names += ["%s.%s" % (key, inner) for inner in value]
        if isinstance(value, list):
            for item in value:
                names += ["%s[].%s" % (key, inner) for inner in item]
    return names


def fail(message):
    sys.exit("run record: " + message)


def check_record(man, path):
    with open(path, "rb") as file:
        record = json.loads(file.read().decode("utf-8"))
    names = flat_names(record)
    fields = documented(man, "The JSON record")
    missing_docs = [n for n in names if n not in fields]
    if missing_docs:
        fail("fields the man page does not document: %s" % sorted(set(missing_docs)))
    top = [n for n in fields if "." not in n]
    if list(record) != top:
        fail("fields %s, the man page documents %s" % (list(record), top))
    for key in ("format", "started_unix", "ended_unix", "status", "archives", "files", "lost_log_entries"):
        if type(record[key]) is not int:
            fail("%s is not an integer" % key)
    for key in ("started", "ended"):
        moment = datetime.datetime.fromisoformat(record[key])
        if moment.tzinfo is None or int(moment.timestamp()) != record[key + "_unix"]:
            fail("%s %s does not say %s_unix %d" % (key, record[key], key, record[key + "_unix"]))
    if record["format"] != 1 or record["program"] != "kov_pci_util" or not 0 <= record["status"] <= 5:
        fail("format, program or status out of range")
    if not record["started_unix"] <= record["ended_unix"]:
        fail("ended before it started")
    if record["last_success_unix"] is not None and type(record["last_success_unix"]) is not int:
        fail("last_success_unix is neither null nor an integer")
    for key in ("errors", "skipped"):
        for item in record[key]:
            if sorted(item) != ["reason", "where"] or not all(isinstance(v, str) for v in item.values()):
                fail("an item of %s is not a where and a reason" % key)
    if record["scan"] is not None:
        if sorted(record["scan"]) != sorted(n[5:] for n in fields if n.startswith("scan.")):
            fail("scan holds %s" % sorted(record["scan"]))
    print("status", record["status"])
    print("status_meaning", record["status_meaning"])
    for key in ("archives", "files", "lost_log_entries", "ended_unix", "last_success_unix"):
        print(key, "null" if record[key] is None else record[key])
    for key in ("errors", "skipped"):
        for item in record[key]:
            print(key[:-1] if key == "errors" else "skipped", item["where"], "|", item["reason"])
    print("scan", "null" if record["scan"] is None else record["scan"]["clear_numbers"])


def check_textfile(man, path):
    with open(path, encoding="utf-8") as file:
        families = list(text_string_to_metric_families(file.read()))
    fields = documented(man, "The metrics for node_exporter")
    for family in families:
        if family.name not in fields:
            fail("metric %s is not documented" % family.name)
        if family.type != "gauge" or not family.documentation:
            fail("metric %s has no HELP or is no gauge" % family.name)
        for sample in family.samples:
            print("metric", sample.name, int(sample.value))
    named = [f.name for f in families]
    if named != [f for f in fields if f in named]:
        fail("metrics %s are not in the order documented" % named)


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        man = file.read()
    check_record(man, sys.argv[2])
    if len(sys.argv) > 3:
        check_textfile(man, sys.argv[3])


main()
