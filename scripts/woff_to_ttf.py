#!/usr/bin/env python3
"""Turns a WOFF 1.0 file back into the sfnt (TrueType/OpenType) file it wraps.

WOFF 1.0 keeps the sfnt's tables, each either stored as is or zlib-compressed,
behind a header and a table directory; the sfnt is rebuilt with a fresh
offset table and directory, tables 4-byte aligned in directory order.
"""
import struct
import sys
import zlib


def woff_to_sfnt(data: bytes) -> bytes:
    signature, flavor, length, num_tables = struct.unpack(">4sIIH", data[:14])
    if signature != b"wOFF":
        raise ValueError("not a WOFF 1.0 file")

    tables = []
    for i in range(num_tables):
        tag, offset, comp_length, orig_length, checksum = struct.unpack(
            ">4sIIII", data[44 + 20 * i: 64 + 20 * i])
        raw = data[offset: offset + comp_length]
        table = zlib.decompress(raw) if comp_length < orig_length else raw
        if len(table) != orig_length:
            raise ValueError(f"table {tag!r} has the wrong length")
        tables.append((tag, checksum, table))

    entry_selector = max(n for n in range(16) if (1 << n) <= num_tables)
    search_range = (1 << entry_selector) * 16
    range_shift = num_tables * 16 - search_range

    header = struct.pack(">IHHHH", flavor, num_tables, search_range,
                         entry_selector, range_shift)
    offset = 12 + 16 * num_tables
    directory = b""
    body = b""
    for tag, checksum, table in sorted(tables, key=lambda t: t[0]):
        directory += struct.pack(">4sIII", tag, checksum, offset, len(table))
        padded = table + b"\0" * (-len(table) % 4)
        body += padded
        offset += len(padded)
    return header + directory + body


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: woff_to_ttf.py input.woff output.ttf")
    with open(sys.argv[1], "rb") as source:
        sfnt = woff_to_sfnt(source.read())
    with open(sys.argv[2], "wb") as target:
        target.write(sfnt)
