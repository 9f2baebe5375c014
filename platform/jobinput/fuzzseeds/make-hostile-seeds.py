#!/usr/bin/env python3
# Writes the seeds of fuzz_PrintDocument: small jobs of the shapes that repeat themselves into
# large pages (patterns of patterns, forms drawing forms twice, a very fine tiling, deep clips,
# clips under many fills, a long path, many pages).
import os
def pdf(objects):
    out = b"%PDF-1.4\n"; offs = []
    for i, o in enumerate(objects):
        offs.append(len(out)); out += (f"{i+1} 0 obj\n").encode() + o.encode('latin1') + b"\nendobj\n"
    x = len(out)
    out += f"xref\n0 {len(objects)+1}\n0000000000 65535 f \n".encode()
    for o in offs: out += f"{o:010d} 00000 n \n".encode()
    out += f"trailer\n<< /Size {len(objects)+1} /Root 1 0 R >>\nstartxref\n{x}\n%%EOF\n".encode()
    return out
def stream(d, c): return f"<< {d} /Length {len(c)} >>\nstream\n{c}\nendstream"
def page(res, content, w=612, h=792):
    return ["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {w} {h}] /Contents 4 0 R /Resources << {res} >> >>",
            stream("", content)]
def patterns(steps, w=612, h=792):
    objs = page("/Pattern << /P 5 0 R >>", f"/Pattern cs /P scn 0 0 {w} {h} re f", w, h)
    for i, st in enumerate(steps):
        last = i + 1 == len(steps)
        c = "0 0 0.5 0.5 re f" if last else f"/Pattern cs /P scn 0 0 {st} {st} re f"
        nxt = "" if last else f"/P {6+i} 0 R"
        objs.append(stream(f"/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 {st} {st}] /XStep {st} /YStep {st} /Resources << /Pattern << {nxt} >> >>", c))
    return pdf(objs)
def forms(levels):
    objs = page("/XObject << /X 5 0 R >>", "/X Do")
    for l in range(levels + 1):
        c = "/X Do /X Do" if l < levels else "0 0 10 10 re f"
        nxt = f"/Resources << /XObject << /X {6+l} 0 R >> >>" if l < levels else ""
        objs.append(stream(f"/Type /XObject /Subtype /Form /BBox [0 0 612 792] {nxt}", c))
    return pdf(objs)

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "PrintDocument")
os.makedirs(here, exist_ok=True)
def w(name, data):
    open(os.path.join(here, name), "wb").write(data if isinstance(data, bytes) else data.encode())
w("patterns-nested.pdf", patterns([300, 100, 30]))
w("forms-doubling.pdf", forms(10))
w("tiles-fine.pdf", patterns([0.06]))
w("clips-deep.txt", "page 600 600\n" + "clip rect 0 0 500 500\n" * 300 + "fill #000000 rect 0 0 10 10\n")
w("clips-then-fills.txt", "page 600 600\n" + "".join(f"clip path M {i%7} 0 L 590 {i%11} L 580 590 L 3 580 Z\n" for i in range(40)) + "fill #ff0000 rect 10 10 20 20\n" * 100)
w("path-long.txt", "page 600 600\nstroke #000000 1 path M 0 0 " + "".join(f"L {i%50} {(i//50)%50} " for i in range(600)) + "\n")
w("pages-many.txt", "page 60 60\nfill #000000 rect 0 0 10 10\n" * 200)
