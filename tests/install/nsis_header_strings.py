"""Prints the strings of an NSIS installer's header, one a line: the texts that
the installer shows (its caption, its branding line, its pages' texts), which
it keeps compressed, where no tool that reads the file as an archive shows
them. Unicode installers (NSIS 3) compressed with LZMA, solid or not.

Usage: nsis_header_strings.py <installer.exe>
"""
import lzma
import struct
import sys

SIGNATURE = b"\xef\xbe\xad\xdeNullsoftInst"


def header(data):
    at = data.find(SIGNATURE)
    if at < 4:
        sys.exit("not an NSIS installer: no first header")
    (header_length,) = struct.unpack_from("<i", data, at + 16)
    start = at + 24
    (length,) = struct.unpack_from("<I", data, start)
    # Not solid: the header's own block, its length with the high bit set when
    # compressed. Solid: one stream for everything, the header's length first.
    solid = not length & 0x80000000
    stream = data[start:] if solid else data[start + 4 : start + 4 + (length & 0x7FFFFFFF)]
    properties = stream[0]
    (dictionary,) = struct.unpack_from("<I", stream, 1)
    decompressor = lzma.LZMADecompressor(
        format=lzma.FORMAT_RAW,
        filters=[
            {
                "id": lzma.FILTER_LZMA1,
                "dict_size": dictionary,
                "lc": properties % 9,
                "lp": properties // 9 % 5,
                "pb": properties // 45,
            }
        ],
    )
    plain = decompressor.decompress(stream[5:], max_length=header_length + 4)
    return plain[4 : 4 + header_length] if solid else plain


def main():
    with open(sys.argv[1], "rb") as installer:
        text = header(installer.read()).decode("utf-16-le", errors="replace")
    for string in text.split("\0"):
        if string.isprintable() and len(string) > 1:
            print(string)


main()
