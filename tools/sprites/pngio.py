"""Minimal PNG and ICO writers (standard library only).

Images are lists of rows; each row is a list of (r, g, b, a) tuples or None for transparent.
"""
import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _row_bytes(row, factor):
    out = bytearray()
    for px in row:
        out += (bytes(px) if px else b"\0\0\0\0") * factor
    return bytes(out)


def encode_png(rows, factor=1):
    """RGBA, 8 bits per channel, not interlaced, every pixel enlarged to a factor x factor block.
    Repeated rows use the Up filter so the blocks compress to almost nothing."""
    height = len(rows) * factor
    width = len(rows[0]) * factor
    raw = bytearray()
    for row in rows:
        data = _row_bytes(row, factor)
        raw += b"\x00" + data
        raw += (b"\x02" + bytes(len(data))) * (factor - 1)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + _chunk(b"IEND", b""))


def encode_ico(pngs):
    """An ICO whose entries are PNG images: pngs is a list of (size, png_bytes)."""
    header = struct.pack("<HHH", 0, 1, len(pngs))
    offset = len(header) + 16 * len(pngs)
    entries = b""
    payload = b""
    for size, data in pngs:
        dim = 0 if size >= 256 else size  # 0 means 256 in an ICO directory entry
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        payload += data
    return header + entries + payload
