#!/usr/bin/env python3
"""drawlet-odds --json read back as a program reads it (Python's json module), against the
figures of the same command's text form; complaints as one JSON object with the text form's
status; and deals answered one by one while the input is still open.

    cli_json_test.py "<drawlet-odds, with the emulator before it if any>"
"""
import json
import re
import shlex
import subprocess
import sys
from fractions import Fraction

tool = shlex.split(sys.argv[1])
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def run(args, stdin=b""):
    done = subprocess.run(tool + args, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # Windows ends lines in CR LF.
    return done.returncode, done.stdout.decode().replace("\r\n", "\n"), done.stderr.decode().replace("\r\n", "\n")


def rounded(value, places):
    """A fraction to `places` decimals, half up, as the text form writes it."""
    scaled = value * 10**places
    whole = scaled.numerator // scaled.denominator
    if (scaled - whole) * 2 >= 1:
        whole += 1
    text = str(whole).rjust(places + 1, "0")
    return text[:-places] + "." + text[-places:] if places else text


def exact(value):
    """An exact value's fraction, checked against its decimal."""
    fraction = Fraction(value["exact"])
    check(abs(Fraction(repr(value["decimal"])) - fraction) < Fraction(1, 10**9), f"decimal of {value}")
    return fraction


# return: the return and each final hand's probability.
for table in ["drawlet", "jacks-9-6"]:
    rc, text, _ = run(["return", "--table", table])
    jrc, out, _ = run(["return", "--table", table, "--json"])
    check(rc == 0 and jrc == 0, f"return --table {table} exited {rc}, {jrc}")
    doc = json.loads(out)
    fraction, percent = re.search(r"^Return (\d+/\d+) = ([\d.]+) %$", text, re.M).groups()
    check(exact(doc["return"]) == Fraction(fraction), f"return of {table}")
    check(rounded(Fraction(fraction) * 100, 4) == percent, f"return percentage of {table}")
    check(doc["table"]["name"] == table, f"table name {doc['table']}")
    check(",".join(map(str, doc["table"]["payouts"])) in run(["--help"])[1], f"payouts of {table}")
    rows = re.findall(r"^(\S.*?)\s+(\d+\.\d{10})\s+(\S+)$", text, re.M)
    check([r[0] for r in rows] == [h["hand"] for h in doc["final_hands"]], "final hands' names")
    for (name, probability, _), hand in zip(rows, doc["final_hands"]):
        check(rounded(exact(hand["probability"]), 10) == probability, f"{table}: {name}")

# hand: every hold with its rank, the cards kept as given, and its value.
for cards in [["as", "ks", "qs", "js", "ad"], ["7C", "3d", "4C", "AH", "5D"]]:
    rc, text, _ = run(["hand"] + cards + ["--table", "jacks-9-6"])
    jrc, out, _ = run(["hand"] + cards + ["--table", "jacks-9-6", "--json"])
    check(rc == 0 and jrc == 0, f"hand {cards} exited {rc}, {jrc}")
    doc = json.loads(out)
    check(doc["cards"] == cards, f"cards as given: {doc['cards']}")
    rows = re.findall(r"^\s*(\d+)([.=]) (.{20})\s+(\d+\.\d{6})  (\d+/\d+)$", text, re.M)
    check(len(rows) == 32 and len(doc["holds"]) == 32, f"32 holds of {cards}")
    for (rank, mark, kept, decimal, fraction), hold in zip(rows, doc["holds"]):
        places = [i for i, word in enumerate(kept.split()) if word != "--"]
        check(hold["rank"] == int(rank) and hold["shared"] == (mark == "="), f"rank of {hold}")
        check(hold["kept"] == [cards[i] for i in places], f"kept {hold['kept']} against '{kept}'")
        check(exact(hold["expected"]) == Fraction(fraction), f"value of {hold}")
        check(rounded(Fraction(fraction), 6) == decimal, f"decimal of {hold}")

# The batch forms: one object a deal, blank lines passed over as in the text form.
deals = b"AS KS QS JS 2D\n\n  5h 6h 7h  8h 8c \r\n2C 7D 9H JS KC"
for command in [["hand", "-"], ["strategy", "-", "--length", "short"]]:
    rc, text, _ = run(command, deals)
    jrc, out, _ = run(command + ["--json"], deals)
    check(rc == 0 and jrc == 0, f"{command} exited {rc}, {jrc}")
    lines, objects = text.splitlines(), [json.loads(line) for line in out.splitlines()]
    check(len(lines) == 3 and len(objects) == 3, f"{command}: {len(lines)} lines, {len(objects)} objects")
    for line, answer in zip(lines, objects):
        fields = line.split(" | ")
        check(answer["cards"] == fields[0].split(), f"cards of {answer}")
        check(answer["kept"] == ([] if fields[1] == "none" else fields[1].split()), f"kept of {answer}")
        check(exact(answer["value"]) == Fraction(fields[2]), f"value of {answer}")
        if command[0] == "strategy":
            check(fields[3] == f"line {answer['line']}", f"line of {answer}")
        else:
            check("line" not in answer, f"hand - names no line: {answer}")

# strategy: each chart's lines and figures.
rc, text, _ = run(["strategy", "--length", "short", "--on", "jacks-9-6"])
jrc, out, _ = run(["strategy", "--length", "short", "--on", "jacks-9-6", "--json"])
check(rc == 0 and jrc == 0, f"strategy exited {rc}, {jrc}")
doc = json.loads(out)
check(doc["played_on"]["name"] == "jacks-9-6" and len(doc["charts"]) == 1, "strategy --on: the table played on")
chart = doc["charts"][0]
rows = re.findall(r"^\s*(\d+)\. (.+?)\s+(\d+\.\d{4})\s+(\d+\.\d{4}) %$", text, re.M)
check(len(rows) == len(chart["lines"]) > 0, f"{len(rows)} lines against {len(chart['lines'])}")
for (number, words, value, decides), line in zip(rows, chart["lines"]):
    check(line["line"] == int(number) and line["hold"] == words, f"line {number}: {line['hold']}")
    check(f"{line['value']:.4f}" == value and f"{line['decides_percent']:.4f}" == decides, f"figures of line {number}")
    check(abs(line["deals"] / 2598960 * 100 - line["decides_percent"]) < 1e-9, f"deals of line {number}")
fraction, percent, best = re.search(r"^Return (\d+/\d+) = ([\d.]+) %; best play ([\d.]+) %$", text, re.M).groups()
check(exact(chart["return"]) == Fraction(fraction), "the chart's return")
check(rounded(exact(chart["best_play"]) * 100, 4) == best, "best play")
loss, misplayed = re.search(r"^Loss ([\d.]+) % of the stake, .*; ([\d.]+) % of deals misplayed$", text, re.M).groups()
check(f"{chart['loss_percent']:.4f}" == loss and f"{chart['misplayed_percent']:.2f}" == misplayed, "loss, misplayed")

# Complaints: one object on standard error, the same status as the text form's.
for args, stdin, part in [
    (["hand", "AS", "KS"], b"", "a hand is five cards, got 2: 'AS KS'"),
    (["hand", "AS", "KS", "QS", "JS", "\u202eHK"], b"", "unknown card '\\u{202E}HK'"),
    (["deal"], b"", "unknown command 'deal'"),
    (["return", "--table", "jacks"], b"", "unknown table 'jacks'"),
    (["hand", "-"], b"AS KS QS JS 2D\nAS KS QS JS 11D\n", "line 2: unknown card '11D'"),
    (["strategy", "--length", "long"], b"", "--length: unknown length 'long'"),
]:
    rc, _, err = run(args, stdin)
    jrc, out, jerr = run(args + ["--json"], stdin)
    check(rc == jrc == 2, f"{args}: status {rc} and {jrc}")
    check(err == "drawlet-odds: " + json.loads(jerr)["error"] + "\n", f"{args}: '{err}' against '{jerr}'")
    complaint = json.loads(jerr)
    check(jerr.count("\n") == 1 and complaint["status"] == 2 and part in complaint["error"], f"{args}: {jerr}")
    check(complaint.get("line") == (2 if stdin else None), f"{args}: the line of {complaint}")
    check(out.count("\n") == (1 if stdin else 0), f"{args}: printed '{out}'")

# Deals answered as they come: each answer arrives while the input is still open.
for form in [[], ["--json"]]:
    talk = subprocess.Popen(tool + ["hand", "-"] + form, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    for deal, kept in [(b"AS KS QS JS 2D", ["AS", "KS", "QS", "JS"]), (b"2C 7D 9H JS KC", ["2C", "KC"])]:
        talk.stdin.write(deal + b"\n")
        talk.stdin.flush()
        answer = talk.stdout.readline().decode().strip()
        got = json.loads(answer)["kept"] if form else answer.split(" | ")[1].split()
        check(got == kept, f"hand - {form} answered '{answer}' to {deal}")
    talk.stdin.close()
    check(talk.stdout.read() == b"" and talk.wait() == 0, f"hand - {form} at the end")

if failures:
    sys.exit(1)
print("ok: drawlet-odds --json")
