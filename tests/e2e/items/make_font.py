#!/usr/bin/env python3
"""Writes a small valid TrueType font: one family, two glyphs (.notdef and a square for "A").

Usage: make_font.py OUT FAMILY
"""
import struct
import sys


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def name_table(family):
    names = {1: family, 2: "Regular", 3: family + " 1.0", 4: family, 5: "Version 1.0", 6: family.replace(" ", "")}
    records, strings = b"", b""
    for name_id, text in sorted(names.items()):
        encoded = text.encode("utf-16-be")
        records += struct.pack(">6H", 3, 1, 0x409, name_id, len(encoded), len(strings))
        strings += encoded
    return struct.pack(">3H", 0, len(names), 6 + len(records)) + records + strings


def font(family):
    square = struct.pack(">h4h", 1, 0, 0, 500, 700) + struct.pack(">HH", 3, 0) + bytes([1] * 4)
    square += struct.pack(">4h", 0, 0, 500, 0) + struct.pack(">4h", 0, 700, 0, -700)
    segments = struct.pack(">2H", 0x41, 0xFFFF) + b"\0\0" + struct.pack(">2H", 0x41, 0xFFFF)
    segments += struct.pack(">2h", 1 - 0x41, 1) + struct.pack(">2H", 0, 0)
    cmap4 = struct.pack(">7H", 4, 14 + len(segments), 0, 4, 4, 1, 0) + segments
    tables = {
        b"OS/2": struct.pack(">hHHHh10hh", 1, 500, 400, 5, 0, 650, 700, 0, 140, 650, 700, 0, 480, 50, 250, 0)
        + bytes(10) + struct.pack(">4I", 1, 0, 0, 0) + b"WREN"
        + struct.pack(">3H3hHH2I", 0x40, 0x41, 0x41, 800, -200, 0, 800, 200, 1, 0),
        b"cmap": struct.pack(">2H", 0, 1) + struct.pack(">2HI", 3, 1, 12) + cmap4,
        b"glyf": square,
        b"head": struct.pack(">IIIIHH8x8x4hHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0x000B, 1000,
                             0, 0, 500, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">I3hH3h3h4hhH", 0x10000, 800, -200, 0, 600, 0, 0, 500, 1, 0, 0, 0, 0, 0, 0, 0, 2),
        b"hmtx": struct.pack(">4H", 600, 0, 600, 0),
        b"loca": struct.pack(">3H", 0, 0, len(square) // 2),
        b"maxp": struct.pack(">I14H", 0x10000, 2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        b"name": name_table(family),
        b"post": struct.pack(">IIhhI4I", 0x30000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    count = len(tables)
    offset = 12 + 16 * count
    directory, body = b"", b""
    for tag in sorted(tables):
        data = tables[tag]
        directory += tag + struct.pack(">3I", checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    header = struct.pack(">I4H", 0x10000, count, 128, 3, 16 * count - 128)
    whole = bytearray(header + directory + body)
    head_at = whole.index(b"head")
    head_offset = struct.unpack(">I", whole[head_at + 8:head_at + 12])[0]
    struct.pack_into(">I", whole, head_offset + 8, (0xB1B0AFBA - checksum(bytes(whole))) & 0xFFFFFFFF)
    return bytes(whole)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(font(sys.argv[2]))
