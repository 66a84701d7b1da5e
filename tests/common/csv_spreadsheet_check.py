"""Reads a CSV log the way a spreadsheet's import does, with nothing to choose by hand.

Usage: csv_spreadsheet_check.py FILE

Fails (status 1, one line why) unless the file is strict UTF-8 with no byte-order mark, its
separator and quoting are the ones guessed without asking (comma, double quote), every row ends
in CR LF and has as many fields as the header, and the first row is taken for a header. Then
prints the fields: unit separator (0x1F) between fields, record separator (0x1E) after each row.
"""

import csv
import io
import sys


def fail(why):
    print(why, file=sys.stderr)
    sys.exit(1)


def main():
    with open(sys.argv[1], "rb") as file:
        raw = file.read()
    if raw.startswith(b"\xef\xbb\xbf"):
        fail("a byte-order mark")
    try:
        text = raw.decode("utf-8", errors="strict")
    except UnicodeDecodeError as error:
        fail(f"not UTF-8: {error}")
    guessed = csv.Sniffer().sniff(text)
    if guessed.delimiter != "," or guessed.quotechar != '"':
        fail(f"guessed separator {guessed.delimiter!r}, quote {guessed.quotechar!r}")
    if not csv.Sniffer().has_header(text):
        fail("the first row is not taken for a header")
    reader = csv.reader(io.StringIO(text, newline=""), dialect="excel", strict=True)
    rows = list(reader)
    if not rows:
        fail("no rows")
    for number, row in enumerate(rows, start=1):
        if len(row) != len(rows[0]):
            fail(f"row {number} has {len(row)} fields, the header {len(rows[0])}")
    # Outside quotes, a line end is CR LF and nothing else (a doubled quote goes in and out).
    quoted = False
    for at, char in enumerate(text):
        if char == '"':
            quoted = not quoted
        elif not quoted and char == "\n" and text[at - 1 : at] != "\r":
            fail(f"a line feed without a CR at {at}")
        elif not quoted and char == "\r" and text[at + 1 : at + 2] != "\n":
            fail(f"a CR without a line feed at {at}")
    if not text.endswith("\r\n"):
        fail("the last row does not end in CR LF")
    for row in rows:
        sys.stdout.write("\x1f".join(row) + "\x1e")


main()
