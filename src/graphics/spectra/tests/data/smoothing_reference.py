#!/usr/bin/env python3
# Writes smoothing_reference.txt: a 40-point series and its 21-point moving average, the
# window clamped at both ends, computed straight from the definition (one mean per index).
series = [((i * 37) % 23) - 5 + (i % 4) * 0.25 for i in range(40)]
with open("smoothing_reference.txt", "w") as out:
    out.write("# index value mean\n")
    for i, v in enumerate(series):
        window = series[max(0, i - 10):min(len(series) - 1, i + 10) + 1]
        out.write("%d %.17g %.17g\n" % (i, v, sum(window) / len(window)))
