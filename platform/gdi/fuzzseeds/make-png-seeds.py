#!/usr/bin/env python3
"""Writes the seeds of fuzz_PngPicture: small PNG files of each colour type and bit depth, one
interlaced, one with a palette's transparency and one with a text chunk."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'PngPicture')


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(width, height, depth, colour_type, rows, extra=b'', interlace=0):
    header = struct.pack('>IIBBBBB', width, height, depth, colour_type, 0, 0, interlace)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + extra + chunk(b'IDAT', zlib.compress(rows)) +
            chunk(b'IEND', b''))


def main():
    os.makedirs(HERE, exist_ok=True)
    seeds = {
        'rgb8.png': png(4, 4, 8, 2, b''.join(b'\0' + bytes(c for x in range(4) for c in (x * 60, y * 60, 128))
                                              for y in range(4))),
        'grey1.png': png(8, 2, 1, 0, b'\0\xa5\0\x5a'),
        'grey16.png': png(2, 1, 16, 0, b'\0\x12\x34\xff\xff'),
        'palette2-trns.png': png(4, 1, 2, 3, b'\0\x1b', chunk(b'PLTE', b'\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff') +
                                 chunk(b'tRNS', b'\x80')),
        'grey-alpha.png': png(1, 2, 8, 4, b'\0\x10\x80\0\xf0\x00'),
        'rgba16.png': png(1, 1, 16, 6, b'\0' + b'\x12\x34' * 4),
        'interlaced.png': png(3, 3, 8, 0, b'\0\x01' + b'\0\x02' + b'\0\x03\x04' + b'\0\x05' + b'\0\x06' + b'\0\x07\x08\x09',
                              interlace=1),
        'text.png': png(1, 1, 8, 2, b'\0\1\2\3', chunk(b'tEXt', b'Comment\0a seed')),
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
