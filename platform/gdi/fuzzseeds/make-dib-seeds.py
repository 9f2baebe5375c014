#!/usr/bin/env python3
"""Writes the seeds of fuzz_DibSurface: small device-independent bitmaps (a header with room for a
full colour table, then the pixels) of 24 and 32 bits, bottom-up and top-down, and of 4 and 1 bits
with colour tables."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'DibSurface')


def header(width, height, bits, used=0):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, 0, 0, 0, used, 0)


def table(count):
    return b''.join(struct.pack('<BBBB', i * 40 % 256, i * 80 % 256, i * 120 % 256, 0) for i in range(count))


def padded(info):
    return info + b'\0' * (40 + 1024 - len(info))


def main():
    os.makedirs(HERE, exist_ok=True)
    seeds = {
        'rgb24-bottom-up.dib': padded(header(3, 2, 24)) + bytes(range(24)),
        'rgb32-top-down.dib': padded(header(2, -2, 32)) + bytes(range(16)),
        'index4-table.dib': padded(header(4, 2, 4, 3) + table(3)) + bytes([0x01, 0x21, 0, 0, 0x12, 0x00, 0, 0]),
        'mono.dib': padded(header(9, 1, 1, 2) + table(2)) + bytes([0xA5, 0x80, 0, 0]),
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
