#!/usr/bin/env python3
"""Holds a printed slip's SVG to the sizes banks print at: the compensation
form 170-216 mm wide and 95-108 mm high, below the payer's receipt; its
Interleaved 2 of 5 bars 13 mm high with a narrow bar of 0.25-0.33 mm, wide
bars 2 to 3 narrow ones, and clear quiet zones of at least 10 narrow bars
on each side. Prints the sizes found; exits 1 with the fault otherwise."""
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.w3.org/2000/svg}"


def fail(why):
    print(f"{sys.argv[1]}: {why}")
    sys.exit(1)


root = ET.parse(sys.argv[1]).getroot()
width_mm = float(root.get("width").removesuffix("mm"))
view = [float(v) for v in root.get("viewBox").split()]
unit = width_mm / view[2]  # millimetres per user unit


def group(name):
    for g in root.iter(NS + "g"):
        if g.get("id") == name:
            return g
    fail(f"no group {name}")


def boxes(element):
    """The extent of every rect and line under `element`, in millimetres."""
    out = []
    for e in element.iter():
        if e.tag == NS + "rect" and e.get("x") is not None:
            x, y, w, h = (float(e.get(k)) * unit for k in ("x", "y", "width", "height"))
            out.append((x, y, x + w, y + h))
        elif e.tag == NS + "line":
            x1, y1, x2, y2 = (float(e.get(k)) * unit for k in ("x1", "y1", "x2", "y2"))
            out.append((min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2)))
    return out


def extent(bs):
    return (min(b[0] for b in bs), min(b[1] for b in bs), max(b[2] for b in bs), max(b[3] for b in bs))


form = extent(boxes(group("compensation-form")))
fw, fh = form[2] - form[0], form[3] - form[1]
if not (170 <= fw <= 216 and 95 <= fh <= 108):
    fail(f"the compensation form is {fw:.2f} x {fh:.2f} mm, not 170-216 x 95-108")
receipt = extent(boxes(group("payer-receipt")))
if receipt[3] >= form[1]:
    fail("the payer's receipt does not stand above the compensation form")

bars = boxes(group("barcode"))
widths = sorted({round(b[2] - b[0], 3) for b in bars})
heights = {round(b[3] - b[1], 3) for b in bars}
narrow = widths[0]
if not 0.25 <= narrow <= 0.33:
    fail(f"a narrow bar of {narrow} mm")
if heights != {13.0}:
    fail(f"bars {sorted(heights)} mm high, not 13")
if any(not (w == narrow or 2 <= w / narrow <= 3) for w in widths):
    fail(f"bar widths {widths}")
code = extent(bars)
if not (form[0] <= code[0] and code[2] <= form[2] and code[3] <= form[3]):
    fail("the barcode is outside the form")
# Nothing else in the band of the bars, within the quiet zones.
quiet = 10 * narrow
band = (code[0] - quiet, code[1], code[2] + quiet, code[3])
bar_set = set(bars)
for b in boxes(root):
    if b in bar_set:
        continue
    if b[0] < band[2] and b[2] > band[0] and b[1] < band[3] and b[3] > band[1]:
        fail(f"something at {b} in the barcode's quiet zones")
for t in root.iter(NS + "text"):
    size = float(t.get("font-size")) * unit
    y = float(t.get("y")) * unit
    if y - size < band[3] and y + size / 4 > band[1]:
        fail(f"text \"{''.join(t.itertext())}\" beside the barcode")
print(f"form {fw:.2f} x {fh:.2f} mm; {len(bars)} bars, narrow {narrow} mm, "
      f"wide {widths[-1]} mm, 13 mm high; quiet zones clear")
