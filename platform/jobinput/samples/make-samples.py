#!/usr/bin/env python3
"""Writes the sample print jobs of this folder, all made here from nothing but this script:
cad-roll.pdf, a line drawing (a floor plan) on a 36-inch roll; poster.png, a made-up landscape
picture for a poster; text-page.txt, a page of text in the job text form.

    python3 platform/jobinput/samples/make-samples.py [FOLDER]
"""
import math
import os
import struct
import sys
import zlib


def pdf(objects):
    """A PDF of the given object bodies (object 1 is the catalog)."""
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def stream(content, compress=True):
    data = zlib.compress(content, 9) if compress else content
    head = b"<< /Length %d%s >>\nstream\n" % (len(data), b" /Filter /FlateDecode" if compress else b"")
    return head + data + b"\nendstream"


def cad_drawing():
    """A floor plan at 1:50 on a roll 914 mm wide and 1200 mm long, in millimetres."""
    mm = 72 / 25.4
    width, height = 914, 1200
    c = []
    c.append("%.4f 0 0 %.4f 0 0 cm" % (mm, mm))  # millimetres from here on
    # The frame and a grid of thin grey lines every 50 mm.
    c.append("0.2 w 0.75 G")
    for x in range(50, width, 50):
        c.append("%d 20 m %d %d l" % (x, x, height - 20))
    for y in range(50, height, 50):
        c.append("20 %d m %d %d l" % (y, width - 20, y))
    c.append("S 0 G 1 w 20 20 %d %d re S" % (width - 40, height - 40))
    # Walls: thick black rectangles, then rooms as thinner outlines.
    c.append("4 w 2 j 100 300 700 800 re S")
    c.append("1.5 w 100 700 m 500 700 l 500 1100 l S 500 500 m 800 500 l S 350 300 m 350 700 l S")
    # Doors: an opening arc (a quarter circle as a Bezier curve) in each room.
    k = 0.5523
    for (x, y) in [(350, 600), (500, 900), (650, 500)]:
        r = 40
        c.append("0.5 w %d %d m %d %d l S" % (x, y, x + r, y))
        c.append("[2 1] 0 d %d %d m %.2f %.2f %.2f %.2f %d %d c S [] 0 d" %
                 (x + r, y, x + r, y + r * k, x + r * k, y + r, x, y + r))
    # Columns: filled circles.
    c.append("0.3 g")
    for (x, y) in [(100, 300), (800, 300), (100, 1100), (800, 1100), (500, 700)]:
        r = 8
        c.append("%d %d m %.2f %.2f %.2f %.2f %d %d c %.2f %.2f %.2f %.2f %d %d c "
                 "%.2f %.2f %.2f %.2f %d %d c %.2f %.2f %.2f %.2f %d %d c f" %
                 (x + r, y, x + r, y + r * k, x + r * k, y + r, x, y + r,
                  x - r * k, y + r, x - r, y + r * k, x - r, y,
                  x - r, y - r * k, x - r * k, y - r, x, y - r,
                  x + r * k, y - r, x + r, y - r * k, x + r, y))
    # Dimension lines in blue with ticks, and dash-dot centre lines in red.
    c.append("0 0 0.8 RG 0.35 w 100 260 m 800 260 l S")
    for x in (100, 350, 500, 800):
        c.append("%d 250 m %d 270 l S" % (x, x))
    c.append("0.8 0 0 RG 0.25 w [12 3 2 3] 0 d 450 280 m 450 1120 l S 80 700 m 820 700 l S [] 0 d")
    # Title block with text.
    c.append("0 G 0.7 w 614 40 280 120 re S 614 100 m 894 100 l S")
    c.append("BT /F1 8 Tf 624 130 Td (GROUND FLOOR PLAN) Tj ET")
    c.append("BT /F1 4 Tf 624 110 Td (Scale 1:50   Sheet A0-R   Rev C) Tj ET")
    c.append("BT /F1 4 Tf 624 70 Td (Dimensions in millimetres) Tj ET")
    c.append("0 0 0.8 rg BT /F1 5 Tf 210 240 Td (12 500) Tj 230 0 Td (7 500) Tj 210 0 Td (15 000) Tj ET")
    content = "\n".join(c).encode()
    w, h = width * mm, height * mm
    return pdf([
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>" % (w, h),
        stream(content),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ])


def png(width, height, pixel):
    """An RGB PNG at 150 dpi, pixel(x, y) giving (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    per_metre = round(150 / 0.0254)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"pHYs", struct.pack(">IIB", per_metre, per_metre, 1)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def landscape(x, y, width=360, height=240):
    """A made-up photograph: evening sky, a sun, hills and a lake."""
    u, v = x / width, y / height
    sky = (int(255 - 90 * v), int(150 + 60 * v), int(90 + 150 * v))
    sun = math.hypot(u - 0.7, v - 0.35) * width
    if sun < 22:
        return (255, 236, 170)
    glow = max(0.0, 1 - sun / 90)
    colour = tuple(min(255, int(c + 80 * glow)) for c in sky)
    hill1 = 0.55 + 0.08 * math.sin(u * 7.0) + 0.03 * math.sin(u * 23.0)
    hill2 = 0.66 + 0.05 * math.sin(u * 4.0 + 1.0)
    if v > 0.78:  # the lake mirrors the sky, darker
        depth = (v - 0.78) / 0.22
        ripple = 8 * math.sin(y * 1.7 + 3 * math.sin(x * 0.05))
        return (int(60 + 40 * (1 - depth) + ripple), int(90 + 30 * (1 - depth) + ripple), int(140 + ripple))
    if v > hill2:
        shade = (v - hill2) / 0.2
        return (int(40 + 30 * shade), int(90 - 20 * shade), int(40))
    if v > hill1:
        return (int(90 - 30 * (v - hill1) * 5), int(110 - 20 * (v - hill1) * 5), int(120))
    return colour


TEXT_PAGE = '''# A page of text: an A4 letter in the job text form.
units mm
page 210 297
fill #1f4e79 rect 0 0 210 18
text 20 12 6mm #ffffff "Hartwell Surveying Ltd"
text 20 40 3.5mm #000000 "12 March 2026"
text 20 52 3.5mm #000000 "Dear Ms Lindqvist,"
'''
BODY = [
    "Please find enclosed the ground floor plan of the library extension at a scale of",
    "1:50, printed on a 36-inch roll. The dimensions are in millimetres; the centre lines",
    "of the columns are drawn dash-dotted in red and the openings of the doors dashed.",
    "",
    "The second sheet, with the elevations and sections, follows next week once the",
    "structural engineer has confirmed the spans over the reading room. Should you want",
    "the drawings as a poster for the public consultation, we can print them at 36 by 48",
    "inches with the photograph of the site that your office sent us.",
    "",
    "With kind regards,",
]


def text_page():
    lines = [TEXT_PAGE]
    y = 64
    for line in BODY:
        if line:
            lines.append('text 20 %d 3.5mm #000000 "%s"\n' % (y, line))
        y += 6
    lines.append('text 20 %d 3.5mm #000000 "Anna Berger"\n' % (y + 12))
    lines.append("stroke #1f4e79 0.3 path M 20 280 L 190 280\n")
    lines.append('text 20 287 2.5mm #555555 "Hartwell Surveying Ltd, 4 Mill Lane, Norbridge"\n')
    return "".join(lines)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "cad-roll.pdf"), "wb") as f:
        f.write(cad_drawing())
    with open(os.path.join(folder, "poster.png"), "wb") as f:
        f.write(png(360, 240, landscape))
    with open(os.path.join(folder, "text-page.txt"), "w") as f:
        f.write(text_page())


if __name__ == "__main__":
    main()
