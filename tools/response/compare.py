"""Draws two measured responses of each program side by side, one small
log-frequency plot per program, so that two plug-ins (or two rates) can be
compared at a glance.

    compare.py OUT.png LABEL_A LABEL_B NAME A.csv B.csv [NAME A.csv B.csv ...]
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

CENTRES = [125, 500, 2000, 4900, 8500, 12100, 17000]


def curve(path):
    hertz, gain = np.loadtxt(path, delimiter=",", skiprows=1, unpack=True)
    audible = (hertz >= 20) & (hertz <= 20000)
    return hertz[audible], gain[audible]


def main(out, label_a, label_b, programs):
    rows = (len(programs) + 3) // 4
    figure, grid = plt.subplots(rows, 4, figsize=(14, 3.2 * rows), dpi=100, sharex=True, sharey=True,
                                squeeze=False)
    for axes, (name, path_a, path_b) in zip(grid.flat, programs):
        for centre in CENTRES:
            axes.axvline(centre, color="grey", linestyle=":", linewidth=0.7)
        axes.semilogx(*curve(path_a), label=label_a, linewidth=1.6, color="tab:blue")
        axes.semilogx(*curve(path_b), label=label_b, linewidth=1.2, color="tab:orange", linestyle="--")
        axes.set_title(name, fontsize=10)
        axes.grid(True, which="major", alpha=0.3)
    for axes in grid.flat[len(programs):]:
        axes.set_visible(False)
    for axes in grid[-1]:
        axes.set_xlabel("frequency (Hz)")
    for axes in grid[:, 0]:
        axes.set_ylabel("gain (dB)")
    grid[0][0].set_xlim(20, 20000)
    grid[0][0].set_ylim(-24, 16)
    grid[0][0].legend(loc="lower left", fontsize=8)
    figure.suptitle(f"The eight programs: {label_a} against {label_b}")
    figure.tight_layout()
    figure.savefig(out, metadata={"Software": None})


if __name__ == "__main__":
    words = sys.argv[4:]
    if len(sys.argv) < 7 or len(words) % 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], [tuple(words[i:i + 3]) for i in range(0, len(words), 3)])
