#!/usr/bin/env python3
"""Checks the editor bitmaps in resources/ (1x) and resources/150 and
resources/200 (1.5x and 2x): that they are what the generator draws, and that
each set keeps the rules the editor's drawing relies on at its scale."""
import hashlib
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest

try:
    from PIL import Image
except ImportError:
    # Debian's Pillow belongs to the system interpreter; a python3 found
    # earlier in PATH (pyenv, a virtualenv) does not see it.
    if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(ROOT, "resources")
GENERATOR = os.path.join(ROOT, "tools", "artwork", "generate.py")

SCALES = {"": 1, "150": 1.5, "200": 2}  # folder: scale

# file, width, height at 1x
BITMAPS = [
    ("skin.bmp", 600, 155),
    ("knob_strip.bmp", 24, 1920),
    ("knob_mask.bmp", 24, 24),
    ("status_learning.bmp", 70, 40),
    ("status_forgot.bmp", 70, 40),
    ("dialog_picture.bmp", 239, 68),
    ("q_button1.bmp", 21, 30),
    ("q_button2.bmp", 21, 30),
    ("q_button3.bmp", 21, 30),
    ("q_button_row.bmp", 63, 45),
]
INSET = (10, 42, 586, 146)  # right and bottom exclusive
FRAMES, KNOB, KNOB_TOP = 80, 24, 89


# The 1x set as it was before the larger sets came: its bytes may never change.
ONE_X_SHA256 = {
    "skin.bmp": "59a6105d0d5e8493", "knob_strip.bmp": "f942d7526670157d", "knob_mask.bmp": "10ca753a222bfe5f",
    "status_learning.bmp": "0bf0308b3bbfc511", "status_forgot.bmp": "e7568dea19ea3662",
    "dialog_picture.bmp": "c8c3e6d2ca66d7b5", "q_button1.bmp": "23c4b6cdbbd34caf",
    "q_button2.bmp": "a3f98629cb26eb05", "q_button3.bmp": "b0ac9e9086226584",
    "q_button_row.bmp": "d54f56bd21291b9c",
}


def sc(v, scale):
    """A 1x edge at a scale, halves rounded up, as the editor places it."""
    return int(math.floor(v * scale + 0.5 + 1e-9))


def knob_left(band):
    return 48 + 80 * (band - 1)


def button_left(band, k):
    return 29 + 80 * (band - 1) + 21 * (k - 1)


def sizes(scale):
    """file: (width, height) at a scale. Each Q button is as wide as its place
    in the band's row, which it tiles exactly."""
    widths = [sc(button_left(1, k) + 21, scale) - sc(button_left(1, k), scale) for k in (1, 2, 3)]
    row = sc(button_left(1, 3) + 21, scale) - sc(button_left(1, 1), scale)
    special = {"q_button%d.bmp" % k: (widths[k - 1], 2 * sc(15, scale)) for k in (1, 2, 3)}
    special["q_button_row.bmp"] = (row, 3 * sc(15, scale))
    special["knob_strip.bmp"] = (sc(KNOB, scale), FRAMES * sc(KNOB, scale))
    return {name: special.get(name, (sc(w, scale), sc(h, scale))) for name, w, h in BITMAPS}


def load(name, folder=""):
    return Image.open(os.path.join(RESOURCES, folder, name)).convert("RGB")


def frame(strip, n):
    size = strip.width
    return strip.crop((0, size * n, size, size * (n + 1)))


def pixels(img):
    """Rows of (r, g, b) tuples."""
    data = list(img.getdata())
    return [data[y * img.width:(y + 1) * img.width] for y in range(img.height)]


def mean_difference(a, b):
    total = sum(abs(p - q) for pa, pb in zip(a.getdata(), b.getdata()) for p, q in zip(pa, pb))
    return total / (a.width * a.height * 3)


def pointer_angle(img):
    """Direction of the knob's light pointer, degrees clockwise from up, taken
    from the centroid of its brightest pixels."""
    size = img.width
    points = [(x + 0.5 - size / 2, y + 0.5 - size / 2)
              for y, row in enumerate(pixels(img)) for x, p in enumerate(row) if min(p) > 180]
    if not points:
        return None
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    return math.degrees(math.atan2(cx, -cy))


def first_difference(a, b):
    for i, (p, q) in enumerate(zip(a, b)):
        if p != q:
            return i
    return min(len(a), len(b))


class Case(unittest.TestCase):
    longMessage = False  # the messages below say what is wrong; the raw values would bury it


class Regeneration(Case):
    def test_committed_files_are_the_generator_output(self):
        with tempfile.TemporaryDirectory() as out:
            run = subprocess.run([sys.executable, GENERATOR, out], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, "generator failed:\n" + run.stderr)
            for folder in SCALES:
                made = sorted(f for f in os.listdir(os.path.join(out, folder)) if f.endswith(".bmp"))
                committed = sorted(f for f in os.listdir(os.path.join(RESOURCES, folder)) if f.endswith(".bmp"))
                self.assertEqual(made, sorted(b[0] for b in BITMAPS), "generator wrote %s" % made)
                self.assertEqual(committed, made, "resources/%s holds other bitmaps than the generator writes"
                                 % folder)
                for name in made:
                    with self.subTest(file=os.path.join(folder, name)):
                        with open(os.path.join(out, folder, name), "rb") as f:
                            fresh = f.read()
                        with open(os.path.join(RESOURCES, folder, name), "rb") as f:
                            stored = f.read()
                        self.assertTrue(fresh == stored,
                                        "%s differs from a fresh run (%d vs %d bytes, first at byte %d); "
                                        "run tools/artwork/generate.py and commit" %
                                        (os.path.join(folder, name), len(stored), len(fresh),
                                         first_difference(stored, fresh)))

    def test_the_1x_set_is_unchanged(self):
        # The 1x bitmaps are what every existing host sees: their bytes are fixed.
        def digest(name):
            with open(os.path.join(RESOURCES, name), "rb") as f:
                return hashlib.sha256(f.read()).hexdigest()[:16]
        digests = {name: digest(name) for name, _, _ in BITMAPS}
        self.assertEqual(digests, ONE_X_SHA256)


class ScaledSet(Case):
    """The rules of one set; a subclass per scale below."""
    folder, scale = "", 1

    @classmethod
    def setUpClass(cls):
        cls.knob = sc(KNOB, cls.scale)
        cls.knob_top = sc(KNOB_TOP, cls.scale)
        cls.button_top, cls.button_h = sc(46, cls.scale), sc(15, cls.scale)
        cls.mask = pixels(cls.load("knob_mask.bmp"))
        cls.strip = cls.load("knob_strip.bmp")
        cls.skin = cls.load("skin.bmp")
        cls.rows = pixels(cls.skin)
        cls.buttons = [cls.load("q_button%d.bmp" % k) for k in (1, 2, 3)]
        cls.row = cls.load("q_button_row.bmp")

    @classmethod
    def load(cls, name):
        return load(name, cls.folder)

    def at(self, v):
        return sc(v, self.scale)

    def button_place(self, band, k):
        """Left and width of button k of a band, in this set's pixels."""
        left = self.at(button_left(band, k))
        return left, self.at(button_left(band, k) + 21) - left

    # --- file format ---------------------------------------------------------

    def test_each_file_is_a_24_bit_uncompressed_bmp_of_its_size(self):
        for name, (width, height) in sizes(self.scale).items():
            with self.subTest(file=name):
                with open(os.path.join(RESOURCES, self.folder, name), "rb") as f:
                    data = f.read()
                magic, size, _, offset = struct.unpack_from("<2sIIi", data, 0)
                header, w, h, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
                self.assertEqual(magic, b"BM", "%s: not a BMP (starts %r)" % (name, magic))
                self.assertEqual(size, len(data), "%s: file size field %d, file %d bytes" % (name, size, len(data)))
                self.assertGreaterEqual(header, 40, "%s: info header of %d bytes" % (name, header))
                self.assertEqual((w, h), (width, height), "%s: %d by %d, expected %d by %d bottom-up"
                                 % (name, w, h, width, height))
                self.assertEqual((planes, bits, compression), (1, 24, 0),
                                 "%s: %d planes, %d bits per pixel, compression %d; expected 1, 24, 0"
                                 % (name, planes, bits, compression))
                stride = (width * 3 + 3) // 4 * 4
                self.assertEqual(len(data), offset + stride * height,
                                 "%s: %d bytes of pixels, expected %d" % (name, len(data) - offset, stride * height))

    # --- the knob ------------------------------------------------------------

    def test_mask_is_a_centred_black_disc_on_white(self):
        size = self.knob
        other = {(x, y, p) for y, row in enumerate(self.mask) for x, p in enumerate(row)
                 if p not in ((0, 0, 0), (255, 255, 255))}
        self.assertFalse(other, "mask pixels neither black nor white: %s" % sorted(other)[:5])
        black = [(x, y) for y, row in enumerate(self.mask) for x, p in enumerate(row) if p == (0, 0, 0)]
        self.assertTrue(black, "mask has no disc")
        dist = lambda x, y: math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        radius = max(dist(x, y) for x, y in black)
        self.assertGreaterEqual(radius, 9 * self.scale, "disc too small for a knob")
        holes = [(x, y) for y in range(size) for x in range(size)
                 if dist(x, y) <= radius and self.mask[y][x] != (0, 0, 0)]
        self.assertFalse(holes, "white pixels inside the disc: %s" % holes[:5])

    def test_strip_is_black_wherever_the_mask_is_white(self):
        size = self.knob
        for n in range(FRAMES):
            rows = pixels(frame(self.strip, n))
            bad = [(x, y, rows[y][x]) for y in range(size) for x in range(size)
                   if self.mask[y][x] == (255, 255, 255) and rows[y][x] != (0, 0, 0)]
            with self.subTest(frame=n):
                self.assertFalse(bad, "frame %d not black outside the disc at %s" % (n, bad[:5]))
                self.assertNotEqual(rows[size // 2][size // 2], (0, 0, 0), "frame %d: no knob drawn" % n)

    def test_skin_under_every_knob_is_the_same(self):
        # The frames carry the hole's rim inside the disc: one strip fits all seven bands.
        def under(band):
            left = self.at(knob_left(band))
            return list(self.skin.crop((left, self.knob_top, left + self.knob, self.knob_top + self.knob)).getdata())
        for band in range(2, 8):
            with self.subTest(band=band):
                self.assertTrue(under(band) == under(1), "skin under the knob of band %d differs from band 1" % band)

    def test_pointer_sweeps_from_lower_left_through_the_top_to_lower_right(self):
        angles = [pointer_angle(frame(self.strip, n)) for n in range(FRAMES)]
        missing = [n for n, a in enumerate(angles) if a is None]
        self.assertFalse(missing, "no light pointer found in frames %s" % missing)
        for n, low, high in [(0, -150, -120), (39, -6, 6), (40, -6, 6), (79, 120, 150)]:
            with self.subTest(frame=n):
                self.assertTrue(low <= angles[n] <= high,
                                "frame %d points at %.1f degrees, expected %d to %d" % (n, angles[n], low, high))
        backwards = [n for n in range(1, FRAMES) if angles[n] < angles[n - 1] - 0.5]
        self.assertFalse(backwards, "pointer turns back at frames %s" % backwards[:10])

    def test_mirrored_frames_match_and_ends_differ(self):
        mirror = lambda img: img.transpose(Image.FLIP_LEFT_RIGHT)
        first, last = frame(self.strip, 0), frame(self.strip, FRAMES - 1)
        self.assertGreater(mean_difference(first, last), 3, "frames 0 and 79 look alike")
        for n in (0, 20, 39):
            with self.subTest(frame=n):
                d = mean_difference(frame(self.strip, n), mirror(frame(self.strip, FRAMES - 1 - n)))
                self.assertLess(d, 1.5, "frame %d is not the mirror of frame %d (mean difference %.2f)"
                                % (n, FRAMES - 1 - n, d))

    # --- the skin ------------------------------------------------------------

    def coloured(self, x0, y0, x1, y1):
        return [(x, y) for y in range(y0, y1) for x in range(x0, x1)
                if len(set(self.rows[y][x])) > 1]

    def test_every_coloured_pixel_lies_in_the_frame_around_the_inset(self):
        x0, y0, x1, y1 = (self.at(v) for v in INSET)  # the editor's frame region at this scale
        stray = [(x, y, self.rows[y][x]) for x, y in self.coloured(0, 0, self.skin.width, self.skin.height)
                 if x0 <= x < x1 and y0 <= y < y1]
        self.assertFalse(stray, "%d coloured pixels inside the inset (the hue change would miss them), "
                         "first: %s" % (len(stray), stray[:5]))

    def test_accents_are_coloured(self):
        # Without colour the hue setting would have nothing to act on.
        self.assertTrue(self.coloured(self.at(76), 0, self.skin.width, self.at(16)), "no coloured bar beside the logo")
        for band in range(1, 8):
            with self.subTest(band=band):
                x = knob_left(band) + 12
                self.assertTrue(self.coloured(self.at(x - 40), self.at(14), self.at(x + 40), self.at(42)),
                                "band %d has no coloured header" % band)

    def test_skin_shows_the_released_image_of_each_q_button(self):
        for band in range(1, 8):
            for k in (1, 2, 3):
                with self.subTest(band=band, button=k):
                    x, w = self.button_place(band, k)
                    self.assertEqual(self.buttons[k - 1].width, w, "button %d is not as wide as its place" % k)
                    here = list(self.skin.crop((x, self.button_top, x + w, self.button_top + self.button_h)).getdata())
                    released = list(self.buttons[k - 1].crop((0, 0, w, self.button_h)).getdata())
                    bad = [i for i, (p, q) in enumerate(zip(here, released)) if p != q]
                    self.assertFalse(bad, "band %d button %d: skin differs from the released image at "
                                     "%d pixels, first (%d, %d)" % (band, k, len(bad), bad[0] % w, bad[0] // w)
                                     if bad else "")

    # --- the Q buttons -------------------------------------------------------

    def test_row_is_the_three_buttons_with_one_lit(self):
        h = self.button_h
        for r in range(3):
            for k in range(3):
                with self.subTest(row=r, button=k + 1):
                    x, w = self.button_place(1, k + 1)
                    x -= self.at(button_left(1, 1))
                    top = h if k == r else 0
                    expected = list(self.buttons[k].crop((0, top, w, top + h)).getdata())
                    got = list(self.row.crop((x, h * r, x + w, h * r + h)).getdata())
                    self.assertTrue(got == expected, "row %d: button %d should be %s" %
                                    (r, k + 1, "lit" if k == r else "released"))

    def test_lit_differs_from_released_and_buttons_differ(self):
        h = self.button_h
        halves = [(list(b.crop((0, 0, b.width, h)).getdata()), list(b.crop((0, h, b.width, 2 * h)).getdata()))
                  for b in self.buttons]
        for k, (released, lit) in enumerate(halves, start=1):
            with self.subTest(button=k):
                self.assertNotEqual(released, lit, "button %d looks the same lit" % k)
        self.assertEqual(len({tuple(h[0]) for h in halves}), 3, "two buttons carry the same mark")

    # --- the status and dialog pictures --------------------------------------

    def test_dialog_picture_is_greyscale(self):
        rows = pixels(self.load("dialog_picture.bmp"))
        coloured = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if len(set(p)) > 1]
        self.assertFalse(coloured, "coloured pixels in the dialog picture: %s" % coloured[:5])
        self.assertGreater(len({p for row in rows for p in row}), 8, "dialog picture is blank")

    def test_status_pictures_differ_and_are_not_blank(self):
        learning, forgot = self.load("status_learning.bmp"), self.load("status_forgot.bmp")
        for name, img in [("learning", learning), ("forgot", forgot)]:
            with self.subTest(picture=name):
                self.assertGreater(len(set(img.getdata())), 8, name + " picture is blank")
        self.assertGreater(mean_difference(learning, forgot), 1, "the two status pictures look alike")


class At1x(ScaledSet):
    folder, scale = "", 1


class At1_5x(ScaledSet):
    folder, scale = "150", 1.5


class At2x(ScaledSet):
    folder, scale = "200", 2


class Drawn(Case):
    def test_larger_sets_are_drawn_not_resized(self):
        # A set resized from the 1x one would carry its pixel blocks: at 2x every
        # 2 by 2 block would be flat. Drawn anew, the edges of shapes and text
        # are not (about 14% of the skin's blocks).
        skin = load("skin.bmp", "200")
        rows = pixels(skin)
        blocks = [(x, y) for y in range(0, skin.height - 1, 2) for x in range(0, skin.width - 1, 2)]
        flat = sum(1 for x, y in blocks if rows[y][x] == rows[y][x + 1] == rows[y + 1][x] == rows[y + 1][x + 1])
        self.assertLess(flat / len(blocks), 0.97,
                        "%.0f%% of the 2x skin's 2x2 blocks are flat" % (100 * flat / len(blocks)))


del ScaledSet  # only its subclasses run


if __name__ == "__main__":
    unittest.main(verbosity=2)
