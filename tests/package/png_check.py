#!/usr/bin/env python3
"""Reads a PNG the way a strict reader would, with zlib's own CRC-32 and Adler-32:
the signature, every chunk's CRC, IHDR first and IEND last, the image data inflated
whole and of the length its header asks for, and the size given. Exits 1 with the
fault, or 0.

    png_check.py FILE WIDTH HEIGHT
"""
import struct
import sys
import zlib


def check(path: str, width: int, height: int) -> None:
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG signature"
    at, kinds, image_data = 8, [], b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + body) == crc, f"bad CRC in {kind!r}"
        kinds.append(kind)
        if kind == b"IDAT":
            image_data += body
        at += 12 + length
    assert kinds[0] == b"IHDR" and kinds[-1] == b"IEND", f"chunks {kinds}"
    got_width, got_height, depth, colour_type = struct.unpack(">IIBB", data[16:26])
    assert (got_width, got_height) == (width, height), f"{got_width} x {got_height}"
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    if colour_type == 3:
        assert b"PLTE" in kinds, "a palette image without a palette"
    rows = zlib.decompress(image_data)  # raises on a bad Adler-32 or a cut stream
    row_bytes = (width * depth * channels + 7) // 8 + 1
    assert len(rows) == height * row_bytes, f"{len(rows)} bytes of rows, not {height * row_bytes}"
    assert all(rows[row * row_bytes] <= 4 for row in range(height)), "unknown row filter"


if __name__ == "__main__":
    try:
        check(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
    except (AssertionError, zlib.error, struct.error, KeyError) as fault:
        print(f"{sys.argv[1]}: {fault}")
        sys.exit(1)
