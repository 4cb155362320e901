#!/usr/bin/env python3
"""Draws the editor's ten bitmaps and writes them as 24-bit BMPs, at 1x and,
for screens scaled to 150% and 200%, again at 1.5x and 2x in the folders 150/
and 200/: each set drawn at its own size, not resized from another.

    tools/artwork/generate.py [output folder]     (default: resources/)

The output is deterministic: the same bytes on every run, so the committed
files can be checked against a fresh run.

Coordinates below are in 1x pixels ("design units"); `sc` turns an edge into
a pixel edge of the set being drawn, rounding halves up as the editor does,
so that at 1x every number and every pixel is what it always was.
"""
import colorsys
import math
import os
import sys

try:
    from PIL import Image, ImageDraw, ImageFilter, ImageFont
except ImportError:
    # Debian's Pillow belongs to the system interpreter; a python3 found
    # earlier in PATH (pyenv, a virtualenv) does not see it.
    if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SS = 4  # shapes are drawn this many times larger, then box-filtered down
SCALES = {"": 1, "150": 1.5, "200": 2}  # output subfolder: scale
K = 1      # the scale being drawn; an int at 1x keeps every 1x number as it was
F = SS     # supersampled pixels per design unit: SS × K

W, H = 600, 155
INSET = (10, 42, 586, 146)          # right and bottom exclusive
LOGO = (6, 5, 75, 13)               # the configuration hot spot, exclusive
LABELS = ["125Hz", "0,5kHz", "2kHz", "4.9kHz", "8.5kHz", "12.1kHz", "17kHz"]
KNOB = 24
KNOB_TOP = 89
FRAMES = 80
BUTTON_W, BUTTON_H = 21, 15
BUTTON_TOP = 46
SWEEP = 135.0                       # degrees either side of straight up

FILES = {
    "skin.bmp": 4096, "knob_strip.bmp": 4097, "knob_mask.bmp": 4098,
    "status_learning.bmp": 4099, "status_forgot.bmp": 4100,
    "dialog_picture.bmp": 4101, "q_button1.bmp": 4102, "q_button2.bmp": 4103,
    "q_button3.bmp": 4104, "q_button_row.bmp": 4105,
}


def set_scale(k):
    global K, F
    K = int(k) if k == int(k) else k
    F = SS * K


def sc(v):
    """Design edge v as a pixel edge of this scale: v × K, halves rounded up."""
    return int(math.floor(v * K + 0.5 + 1e-9))


def knob_left(band):
    return 48 + 80 * (band - 1)


def button_left(band, k):
    return 29 + 80 * (band - 1) + 21 * (k - 1)


def band_centre(band):
    """Centre of the band's knob image, in design units (exactly on the
    image's pixel grid at every scale)."""
    return (sc(knob_left(band)) + sc(KNOB) / 2) / K


def knob_centre_y():
    return (sc(KNOB_TOP) + sc(KNOB) / 2) / K


def button_width(band, k):
    """Pixel width of button k: the buttons of a band tile their row exactly."""
    return sc(button_left(band, k) + BUTTON_W) - sc(button_left(band, k))


def frame_angle(n):
    """Pointer angle of frame n, degrees clockwise from straight up."""
    return -SWEEP + 2 * SWEEP * n / (FRAMES - 1)


def font(size, bold=False):
    """The font of `size` design pixels, at this scale."""
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join(FONT_DIR, name), sc(size))


def at(x, y):
    """A text position in design units as pixels of this scale."""
    return (x * K, y * K)


def accent(s, v):
    """An accent colour, saturation and value 0..1.

    The editor replaces the hue of every skin pixel when it opens (default
    setting 100, applied to the stored blue-green-red bytes); the accents are
    drawn at that hue so the file shows what a user first sees."""
    c1, c2, c3 = colorsys.hsv_to_rgb(100 / 255, s, v)
    return tuple(int(round(c * 255)) for c in (c3, c2, c1))


def paint_shape(image, fill, a, r, b=None):
    """Fills the pixels whose centres lie within r of point a, or of the
    segment a-b. Decided per pixel centre, so a shape and its mirror image
    come out as exact mirrors (the knob frames rely on it)."""
    b = b or a
    x0, x1 = int(min(a[0], b[0]) - r - 1), int(max(a[0], b[0]) + r + 2)
    y0, y1 = int(min(a[1], b[1]) - r - 1), int(max(a[1], b[1]) + r + 2)
    x0, y0 = max(0, x0), max(0, y0)
    x1, y1 = min(image.width, x1), min(image.height, y1)
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    mask = Image.new("L", (x1 - x0, y1 - y0))
    data = []
    for y in range(y0, y1):
        for x in range(x0, x1):
            px, py = x + 0.5 - a[0], y + 0.5 - a[1]
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * dx + py * dy) / length2))
            ex, ey = px - t * dx, py - t * dy
            data.append(255 if ex * ex + ey * ey <= r * r else 0)
    mask.putdata(data)
    image.paste(fill, (x0, y0), mask)


class Big:
    """A greyscale drawing surface SS times larger than the result, for a
    result of w by h design units (sc(w) by sc(h) pixels)."""

    def __init__(self, w, h, fill=0):
        self.image = Image.new("L", (sc(w) * SS, sc(h) * SS), fill)
        self.draw = ImageDraw.Draw(self.image)

    @staticmethod
    def box(x0, y0, x1, y1):
        """A rectangle with design edges, snapped to this scale's pixel edges."""
        return [sc(x0) * SS, sc(y0) * SS, sc(x1) * SS - 1, sc(y1) * SS - 1]

    def ellipse(self, cx, cy, r, fill):
        paint_shape(self.image, fill, (cx * F, cy * F), r * F)

    def capsule(self, a, b, width, fill):
        """A straight stroke with round ends."""
        paint_shape(self.image, fill, (a[0] * F, a[1] * F), width * F / 2, (b[0] * F, b[1] * F))

    def line(self, points, fill, width):
        self.draw.line([(x * F, y * F) for x, y in points], fill=fill,
                       width=max(1, int(round(width * F))), joint="curve")

    def small(self):
        return self.image.reduce(SS)


def vertical_gradient(w, h, top, bottom):
    """A w by h pixel ramp."""
    column = Image.new("L", (1, h))
    column.putdata([int(round(top + (bottom - top) * y / max(1, h - 1))) for y in range(h)])
    return column.resize((w, h), Image.NEAREST)


def radial_shading(size, cx, cy, r, top, bottom, highlight):
    """A matte dome lit from above: a vertical ramp plus a soft spot.

    Symmetric about the vertical axis, so mirrored frames match."""
    img = Image.new("L", (size, size))
    px = []
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            t = min(1.0, max(0.0, (dy + 1) / 2))
            value = top + (bottom - top) * t
            spot = math.exp(-((dx / 0.55) ** 2 + ((dy + 0.55) / 0.35) ** 2))
            px.append(int(round(min(255, value + highlight * spot))))
    img.putdata(px)
    return img


# --- Q buttons -------------------------------------------------------------

BUTTON_BG = 54  # the inset behind the buttons; the skin is flat there


def bell_points(width, cx, cy, half_w, half_h):
    points = []
    for i in range(41):
        u = -1 + i / 20
        y = math.exp(-(u / width) ** 2)
        points.append((cx + u * half_w, cy + half_h - 2 * half_h * y))
    return points


def q_button(k, lit):
    """Button k (1 wide, 2 medium, 3 narrow) as an RGB image of 21x15 design
    units; at 1.5x its pixel width is that of its place in the band's row."""
    pw, ph = button_width(1, k), sc(BUTTON_H)
    w, h = pw / K, ph / K  # design units
    shape = Big(w, h)
    shape.draw.rounded_rectangle(Big.box(1, 1, w - 1, h - 1), radius=2.5 * F, fill=255)
    face = Big(w, h)
    face.draw.rounded_rectangle(Big.box(2, 2, w - 2, h - 2), radius=1.8 * F, fill=255)
    glyph = Big(w, h)
    glyph.line(bell_points([0.85, 0.42, 0.2][k - 1], w / 2, h / 2 + 0.3, 6.5, 3.2),
               fill=255, width=1.15)
    shape, face, glyph = shape.small(), face.small(), glyph.small()

    # Shadow below the button: a darker copy, offset down.
    shadow = Image.new("L", (pw, ph), 0)
    shadow.paste(shape, (0, sc(1)))
    w, h = pw, ph  # pixels from here on
    out = Image.new("RGB", (w, h), (BUTTON_BG,) * 3)
    out.paste((30, 30, 30), (0, 0), shadow.point(lambda a: a * 6 // 10))
    out.paste((24, 24, 24), (0, 0), shape)  # the rim
    if lit:
        body = Image.merge("RGB", [vertical_gradient(w, h, 112, 72),
                                   vertical_gradient(w, h, 58, 34),
                                   vertical_gradient(w, h, 20, 12)])
        glow = glyph.filter(ImageFilter.GaussianBlur(1.6 * K)).point(lambda a: min(255, a * 2))
        out.paste(body, (0, 0), face)
        out.paste((255, 150, 40), (0, 0), Image.composite(glow, Image.new("L", (w, h)), face)
                  .point(lambda a: a * 7 // 10))
        out.paste((255, 236, 190), (0, 0), glyph)
    else:
        body = vertical_gradient(w, h, 84, 58).convert("RGB")
        out.paste(body, (0, 0), face)
        out.paste((178, 178, 178), (0, 0), glyph)
    # A thin light edge along the top of the face.
    top_edge = Image.new("L", (w, h), 0)
    ImageDraw.Draw(top_edge).rectangle([sc(3), sc(2), w - sc(3) - 1, sc(3) - 1], fill=60 if not lit else 70)
    out.paste((255, 200, 150) if lit else (255, 255, 255), (0, 0), top_edge)
    return out


def q_button_bitmap(k):
    h = sc(BUTTON_H)
    img = Image.new("RGB", (button_width(1, k), 2 * h))
    img.paste(q_button(k, False), (0, 0))
    img.paste(q_button(k, True), (0, h))
    return img


def q_button_row(buttons):
    h = sc(BUTTON_H)
    lefts = [sc(button_left(1, k)) - sc(button_left(1, 1)) for k in (1, 2, 3)]
    img = Image.new("RGB", (lefts[2] + buttons[2].width, 3 * h))
    for r in range(3):
        for k in range(3):
            source = buttons[k].crop((0, h if k == r else 0, buttons[k].width, h * (2 if k == r else 1)))
            img.paste(source, (lefts[k], r * h))
    return img


# --- The skin ----------------------------------------------------------------

def grey_panel(buttons):
    """Everything of the skin that is grey, as an L image."""
    base = vertical_gradient(sc(W), sc(H), 50, 36)
    big = Big(W, H)
    big.image.paste(base.resize((sc(W) * SS, sc(H) * SS), Image.NEAREST))
    d = big.draw
    # Outer bevel.
    d.rectangle(Big.box(0, 0, W, 1), fill=78)
    d.rectangle(Big.box(0, 0, 1, H), fill=66)
    d.rectangle(Big.box(0, H - 1, W, H), fill=18)
    d.rectangle(Big.box(W - 1, 0, W, H), fill=22)
    # The inset: recessed, a little lighter.
    x0, y0, x1, y1 = INSET
    pw, ph = sc(x1) - sc(x0), sc(y1) - sc(y0)
    inset = vertical_gradient(pw, ph, 60, 50)
    big.image.paste(inset.resize((pw * SS, ph * SS), Image.NEAREST), (sc(x0) * SS, sc(y0) * SS))
    d.rectangle(Big.box(x0, y0, x1, y0 + 1), fill=24)
    d.rectangle(Big.box(x0, y0, x0 + 1, y1), fill=30)
    d.rectangle(Big.box(x0, y1 - 1, x1, y1), fill=74)
    d.rectangle(Big.box(x1 - 1, y0, x1, y1), fill=68)
    # Engraved separators between bands.
    for band in range(1, 7):
        x = knob_left(band) + KNOB // 2 + 40
        d.rectangle(Big.box(x - 1, y0 + 6, x, y1 - 6), fill=38)
        d.rectangle(Big.box(x, y0 + 6, x + 1, y1 - 6), fill=68)
    for band in range(1, 8):
        cx, cy = band_centre(band), knob_centre_y()
        # Knob hole: a dark well with a faint lit lower lip.
        big.ellipse(cx, cy + 0.4, 12.0, 70)
        big.ellipse(cx, cy, 11.6, 22)
        big.ellipse(cx, cy + 0.6, 10.9, 30)
        # Scale: a tick every 2 dB, longer and brighter at 0, ±6, ±12.
        for step in range(13):
            a = math.radians(-SWEEP + 2 * SWEEP * step / 12)
            major = step % 3 == 0
            r0, r1 = (13.6, 17.6) if major else (14.2, 16.4)
            sx, sy = math.sin(a), -math.cos(a)
            big.capsule((cx + r0 * sx, cy + r0 * sy), (cx + r1 * sx, cy + r1 * sy),
                        1.1 if major else 0.9, 200 if major else 128)
    panel = big.small()

    d = ImageDraw.Draw(panel)
    scale_font = font(8)
    for band in range(1, 8):
        cx, cy = band_centre(band), knob_centre_y()
        for step, text in [(0, "-12"), (3, "-6"), (6, "0"), (9, "+6"), (12, "+12")]:
            a = math.radians(-SWEEP + 2 * SWEEP * step / 12)
            # Each label sits clear of its tick; the side ones need more room.
            r, dy = {0: (23.5, 1), 3: (25.5, -1), 6: (22.5, 0), 9: (25.5, -1), 12: (23.5, 1)}[step]
            tx, ty = cx + r * math.sin(a), cy - r * math.cos(a) + dy
            d.text(at(tx, ty), text, font=scale_font, fill=150, anchor="mm")
        d.text(at(cx, 132), "dB", font=font(7), fill=128, anchor="mm")

    # The released Q buttons exactly as the editor's button bitmaps hold them.
    for band in range(1, 8):
        for k in range(1, 4):
            released = buttons[k - 1].crop((0, 0, buttons[k - 1].width, sc(BUTTON_H))).convert("L")
            panel.paste(released, (sc(button_left(band, k)), sc(BUTTON_TOP)))

    # Top strip: logo, product line, band labels.
    logo_font = font(11, bold=True)
    d.text(at(LOGO[0], LOGO[3]), "R4-M", font=logo_font, fill=232, anchor="ls")
    d.text(at(41, LOGO[3]), "MORLIN", font=font(7), fill=150, anchor="ls")
    d.text(at(W - 8, LOGO[3]), "SEVEN-BAND STEREO EQUALISER", font=font(7), fill=150, anchor="rs")
    label_font = font(9, bold=True)
    for band, text in enumerate(LABELS, start=1):
        d.text(at(band_centre(band) + 3, 31), text, font=label_font, fill=214, anchor="ms")
    return panel


def accents(panel):
    """Adds the coloured parts, all inside the frame around the inset."""
    skin = panel.convert("RGB")
    layer = Big(W, H)
    # The bar beside the logo, fading out to the right.
    bar = Big(W, H)
    bar.draw.rounded_rectangle(Big.box(80, 8, 420, 10), radius=F, fill=255)
    w, h = sc(W), sc(H)
    ramp = Image.new("L", (w, 1))
    # Full from 200 design pixels on, fading out over 220: in halves of a
    # pixel, so that the 1x ramp keeps its integer steps.
    n = int(2 * K)
    ramp.putdata([255 if 2 * x < 200 * n else max(0, 255 - (2 * x - 200 * n) * 255 // (220 * n))
                  for x in range(w)])
    ramp = ramp.resize((w, h), Image.NEAREST)
    bar_mask = Image.composite(bar.small(), Image.new("L", (w, h)), ramp)
    skin.paste(accent(0.85, 0.95), (0, 0), bar_mask)
    # Header markers: a small lit dot before each label and a line under it.
    for band in range(1, 8):
        cx = band_centre(band)
        text_w = font(9, bold=True).getlength(LABELS[band - 1]) / K
        layer.ellipse(cx + 3 - text_w / 2 - 5.5, 27.6, 2.2, 255)
        layer.draw.rounded_rectangle(Big.box(cx - 24, 35, cx + 24, 37), radius=F, fill=255)
    glow = layer.small().filter(ImageFilter.GaussianBlur(1.2 * K)).point(lambda a: a // 3)
    skin.paste(accent(0.9, 0.55), (0, 0), glow)
    skin.paste(accent(0.85, 0.95), (0, 0), layer.small())
    return skin


def skin_bitmap(buttons):
    return accents(grey_panel(buttons))


# --- Knob --------------------------------------------------------------------

def disc_mask():
    """True inside the knob's disc, for the knob image (24x24 at 1x)."""
    size = sc(KNOB)
    c, r = size / 2, size / 2
    return [[(x + 0.5 - c) ** 2 + (y + 0.5 - c) ** 2 <= r * r for x in range(size)]
            for y in range(size)]


def knob_mask_bitmap():
    inside = disc_mask()
    size = sc(KNOB)
    img = Image.new("RGB", (size, size))
    img.putdata([(0, 0, 0) if inside[y][x] else (255, 255, 255)
                 for y in range(size) for x in range(size)])
    return img


def knob_strip_bitmap(skin):
    """80 frames of the knob over the skin's knob hole, black outside the disc."""
    knob = sc(KNOB)
    size = knob * SS
    c = size / 2
    # Under the knob the skin is the same for every band.
    left, top = sc(knob_left(1)), sc(KNOB_TOP)
    hole = skin.crop((left, top, left + knob, top + knob))
    hole = hole.resize((size, size), Image.NEAREST)
    r_skirt, r_face = 9.6 * F, 7.6 * F

    def circle(r, dy=0.0):
        m = Image.new("L", (size, size))
        paint_shape(m, 255, (c, c + dy), r)
        return m

    shadow = circle(r_skirt + 0.8 * F, 0.9 * F).filter(ImageFilter.GaussianBlur(1.2 * F))
    skirt = radial_shading(size, c, c, r_skirt, 92, 34, 10)
    face = radial_shading(size, c, c, r_face, 86, 62, 34)
    rim = circle(r_skirt)
    face_mask = circle(r_face)
    face_edge = circle(r_face + 0.6 * F)

    base = hole.convert("L")
    base.paste(8, (0, 0), shadow.point(lambda a: a * 8 // 10))
    base.paste(18, (0, 0), rim)
    base.paste(skirt, (0, 0), circle(r_skirt - 0.7 * F))
    base.paste(30, (0, 0), face_edge)
    base.paste(face, (0, 0), face_mask)

    inside = disc_mask()
    strip = Image.new("RGB", (knob, knob * FRAMES))
    for n in range(FRAMES):
        img = base.copy()
        a = math.radians(frame_angle(n))
        sx, sy = math.sin(a), -math.cos(a)
        r0, r1 = 3.0 * F, 8.6 * F
        paint_shape(img, 238, (c + r0 * sx, c + r0 * sy), 0.85 * F, (c + r1 * sx, c + r1 * sy))
        frame = img.reduce(SS).convert("RGB")
        px = list(frame.getdata())
        frame.putdata([px[y * knob + x] if inside[y][x] else (0, 0, 0)
                       for y in range(knob) for x in range(knob)])
        strip.paste(frame, (0, knob * n))
    return strip


# --- Status pictures and the dialog picture ----------------------------------

def status_bitmap(word):
    w, h = sc(70), sc(40)
    one = sc(1)  # a design pixel's line
    # Square corners: the popup window is a plain rectangle.
    img = Image.merge("RGB", [vertical_gradient(w, h, 50, 28)] * 3)
    edge = ImageDraw.Draw(img)
    edge.rectangle([0, 0, w - 1, h - 1], outline=(96, 96, 96), width=one)
    edge.rectangle([one, one, w - one - 1, 2 * one - 1], fill=(74, 74, 74))
    d = ImageDraw.Draw(img)
    d.text(at(35, 15), "STATUS:", font=font(8), fill=(160, 160, 160), anchor="ms")
    colour = (255, 196, 92) if word.startswith("LEARN") else (236, 236, 236)
    d.text(at(35, 30), word, font=font(9, bold=True), fill=colour, anchor="ms")
    return img


def dialog_picture_bitmap():
    w, h = 239, 68
    one = sc(1)
    img = vertical_gradient(sc(w), sc(h), 52, 30)
    # A faint seven-band response curve behind the name.
    big = Big(w, h)
    gains = [0.5, -0.35, 0.2, -0.6, 0.3, 0.75, -0.2]
    pts = []
    for i in range(121):
        x = 8 + (w - 16) * i / 120
        y = 0.0
        for b, g in enumerate(gains):
            centre = 8 + (w - 16) * (b + 0.5) / 7
            y += g * math.exp(-((x - centre) / 18) ** 2)
        pts.append((x, 47 - 7 * y))
    big.line(pts, fill=255, width=1.4)
    img.paste(88, (0, 0), big.small())
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, sc(w) - 1, sc(h) - 1], outline=20, width=one)
    d.rectangle([one, one, sc(w) - one - 1, 2 * one - 1], fill=76)
    d.text(at(14, 36), "R4-M", font=font(28, bold=True), fill=236, anchor="ls")
    d.text(at(110, 22), "MORLIN", font=font(10, bold=True), fill=190, anchor="ls")
    d.text(at(110, 36), "Sonic Creatures", font=font(9), fill=150, anchor="ls")
    d.text(at(14, 60), "Seven-band stereo equaliser", font=font(9), fill=170, anchor="ls")
    return img.convert("RGB")


def build(scale=1):
    """All ten bitmaps at a scale, by file name."""
    set_scale(scale)
    buttons = [q_button_bitmap(k) for k in (1, 2, 3)]
    skin = skin_bitmap(buttons)
    return {
        "skin.bmp": skin,
        "knob_strip.bmp": knob_strip_bitmap(skin),
        "knob_mask.bmp": knob_mask_bitmap(),
        "status_learning.bmp": status_bitmap("LEARNING..."),
        "status_forgot.bmp": status_bitmap("FORGOT"),
        "dialog_picture.bmp": dialog_picture_bitmap(),
        "q_button1.bmp": buttons[0],
        "q_button2.bmp": buttons[1],
        "q_button3.bmp": buttons[2],
        "q_button_row.bmp": q_button_row(buttons),
    }


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(ROOT, "resources")
    for folder, scale in SCALES.items():
        where = os.path.join(out, folder)
        os.makedirs(where, exist_ok=True)
        for name, image in build(scale).items():
            assert image.mode == "RGB"
            image.save(os.path.join(where, name), format="BMP")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
