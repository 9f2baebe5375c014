#!/usr/bin/env python3
"""Writes the seeds of fuzz_PrintTicketToDevmode and fuzz_StoredDevmode.

The tool itself makes them: in a fresh system root per choice it adds the sample printer, sets the
choice with "ocelctl options --set" (or reads a ticket with "ocelctl ticket --from"), then keeps the
ticket "ocelctl ticket" writes and the devmode it stored as the user's printing preferences (read
from the root's registry database). Damaged copies of both follow: cut, a checksum that no longer
holds, size fields that lie, a private parameter that is no block.

    python3 tools/ocelctl/fuzzseeds/make-seeds.py [build/bin/ocelctl]
"""
import os
import pathlib
import sqlite3
import struct
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
TOOL = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else HERE.parents[2] / 'build/bin/ocelctl')
TICKETS = HERE / 'PrintTicketToDevmode'
DEVMODES = HERE / 'StoredDevmode'
PRINTER = 'LX44'
BLOCK = 4196
PAYLOAD_AT, CHECKSUM1_AT, CHECKSUM2_AT = 888, 104, 4192

# Name, then the choices of "options --set" (the default portrait stores the defaults).
CHOICES = [
    ('default', ['Orientation=Portrait']),
    ('paper-a4', ['Paper size=A4']),
    ('paper-arch-e', ['Paper size=Arch E']),
    ('paper-60x90-landscape', ['Paper size=60 x 90 cm', 'Orientation=Landscape']),
    ('landscape', ['Orientation=Landscape']),
    ('resolution-1200', ['Resolution=1200 dpi']),
    ('resolution-300', ['Resolution=300 dpi']),
    ('black-and-white', ['Color=Black and white']),
    ('grayscale-best-photo', ['Color=Grayscale', 'Print quality=Best', 'Media type=Photo Gloss']),
    ('fit-to-a3', ['Resizing options=Print document on', 'Target paper=A3']),
]

# An application's ticket of six lines asking to fit the page onto a paper no printer has.
APPLICATION_FIT_TO = (
    b'<psf:PrintTicket xmlns:psf="http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework" '
    b'xmlns:psk="http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords" '
    b'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema" '
    b'xmlns:ns0000="http://schemas.corvane.com/ocel/2006/printschema/keywords" version="1">\n'
    b'<psf:Feature name="psk:PageScaling">\n'
    b'<psf:Option name="psk:FitApplicationMediaSizeToPageImageableSize"/>\n'
    b'</psf:Feature>\n'
    b'<psf:Property name="ns0000:QXPDOPaperName"><psf:Value xsi:type="xsd:string">AAAAAA</psf:Value></psf:Property>\n'
    b'</psf:PrintTicket>\n')


def run(root, *args, stdin=None):
    env = dict(os.environ, OCEL_SYSTEM_ROOT=root)
    done = subprocess.run([str(TOOL), *args], env=env, capture_output=True, input=stdin)
    return done.stdout


def stored_devmode(root):
    with sqlite3.connect(os.path.join(root, 'registry.db')) as db:
        row = db.execute('SELECT v.data FROM reg_values v JOIN reg_keys k ON v.key = k.id '
                         'WHERE k.name = ? AND v.name = ?',
                         ('DevModePerUser'.encode('utf-16-le'), PRINTER.encode('utf-16-le'))).fetchone()
    return bytes(row[0])


def with_checksum(devmode):
    """The devmode with its block's checksums made to hold again."""
    data = bytearray(devmode)
    block = len(data) - BLOCK
    payload = struct.unpack_from('<I', data, block + PAYLOAD_AT)[0]
    counted = data[block + PAYLOAD_AT + 4: block + PAYLOAD_AT + 4 + min(payload, 3300)]
    total = (payload + sum(counted)) & 0xFFFFFFFF
    struct.pack_into('<I', data, block + CHECKSUM1_AT, total)
    struct.pack_into('<I', data, block + CHECKSUM2_AT, total)
    return bytes(data)


def made(choices, ticket_in=None):
    with tempfile.TemporaryDirectory() as root:
        run(root, 'printer', 'add', PRINTER)
        if choices:
            run(root, 'options', PRINTER, *[arg for choice in choices for arg in ('--set', choice)])
        if ticket_in is not None:
            path = os.path.join(root, 'in.xml')
            pathlib.Path(path).write_bytes(ticket_in)
            run(root, 'ticket', PRINTER, '--from', path)
        return run(root, 'ticket', PRINTER), stored_devmode(root)


def main():
    TICKETS.mkdir(exist_ok=True)
    DEVMODES.mkdir(exist_ok=True)
    tickets = {}
    devmodes = {}
    for name, choices in CHOICES:
        tickets[name], devmodes[name] = made(choices)
    copies = tickets['default'].replace(b'xsd:integer">1<', b'xsd:integer">3<')
    tickets['copies-3'], devmodes['copies-3'] = made([], copies)

    base = tickets['paper-a4']
    value_at = base.index(b'xsd:string">', base.index(b'PrivateDevmodeSnapshot')) + len(b'xsd:string">')
    value_end = base.index(b'<', value_at)
    damaged_tickets = {
        'cut-half': base[:len(base) // 2],
        'cut-in-private-value': base[:value_at + 200],
        'private-checksum-broken': base[:value_at + 140] + (b'B' if base[value_at + 140:value_at + 141] == b'A'
                                                             else b'A') + base[value_at + 141:],
        'private-value-short': base[:value_at + 64] + base[value_end:],
        'private-value-not-base64': base[:value_at] + b'*** not a block ***' + base[value_end:],
        'no-private-value': base[:base.index(b'<psf:ParameterInit name="ns0000:')] +
                            base[base.index(b'</psf:ParameterInit>', value_end) + len(b'</psf:ParameterInit>'):],
        'copies-zero': base.replace(b'xsd:integer">1<', b'xsd:integer">0<'),
        'copies-huge': base.replace(b'xsd:integer">1<', b'xsd:integer">4294967297<'),
        'unknown-option': base.replace(b'psk:Portrait', b'psk:Sideways'),
        'no-namespaces': base.replace(b'xmlns:psk=', b'xmlns:other='),
        'application-fit-to-unnamed-paper': APPLICATION_FIT_TO,
        'fit-to-custom-form': tickets['fit-to-a3'].replace(b'>psk:ISOA3<', b'>ns0000:QX_UserForm_1000<'),
        'scale-150': tickets['fit-to-a3'].replace(
            b'psk:FitApplicationMediaSizeToPageImageableSize"/></psf:Feature>',
            b'psk:CustomSquare"/></psf:Feature><psf:ParameterInit name="psk:PageScalingScale">'
            b'<psf:Value xsi:type="xsd:integer">150</psf:Value></psf:ParameterInit>'),
    }
    for name, text in {**tickets, **damaged_tickets}.items():
        (TICKETS / f'{name}.xml').write_bytes(text)

    good = devmodes['paper-a4']
    block = len(good) - BLOCK

    def patched(at, fmt, *values, fix=False):
        data = bytearray(good)
        struct.pack_into(fmt, data, at, *values)
        return with_checksum(bytes(data)) if fix else bytes(data)

    damaged_devmodes = {
        'checksum-broken': patched(block + PAYLOAD_AT + 40, '<B', good[block + PAYLOAD_AT + 40] ^ 0x55),
        'cut': good[:4000],
        'public-part-only': good[:220],
        'dmsize-zero': patched(68, '<H', 0),
        'driver-extra-short': patched(70, '<H', 4196),
        'driver-extra-long': patched(70, '<H', 0xFFFF),
        'signature-gone': patched(block + 4, '<I', 0),
        'payload-too-long': patched(block + PAYLOAD_AT, '<I', 0xFFFFFFF0, fix=True),
        'data-size-too-long': patched(block + PAYLOAD_AT + 4 + 152, '<I', 0x7FFFFFFF, fix=True),
        'key-count-huge': patched(block + PAYLOAD_AT + 4 + 4, '<I', 0x10000000, fix=True),
        'value-offset-outside': patched(block + PAYLOAD_AT + 4 + 24 + 20, '<I', 0xFFFFFF00, fix=True),
        'paper-and-copies-odd': patched(78, '<hhhhh', -7, -1, -1, 100, -3),
    }
    for name, data in {**devmodes, **damaged_devmodes}.items():
        (DEVMODES / f'{name}.devmode').write_bytes(data)


if __name__ == '__main__':
    main()
