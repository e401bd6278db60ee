#!/usr/bin/env python3
"""Writes the core sources in catalogue/cores/ from the standard-shape data set
core_shapes.ndjson (dimension letters of the IEC 62317 / IEC 63093 drawings,
metres, with tolerances).

Every dimension is taken at the middle of its tolerance band (the nominal value
where one is given, the one limit where only one is given), in mm.  Run it from
anywhere; it rewrites the files it owns and leaves the others alone:

    python3 catalogue/mas/extract.py

The output is deterministic (shapes in data-set order, fixed number format).
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CORES = os.path.join(HERE, "..", "cores")


def mid(d):
    if "nominal" in d and d["nominal"] is not None:
        return d["nominal"] * 1e3
    lo, hi = d.get("minimum"), d.get("maximum")
    if lo is not None and hi is not None:
        return (lo + hi) / 2 * 1e3
    return (lo if lo is not None else hi) * 1e3


def num(v):
    s = "%.4f" % v
    s = s.rstrip("0").rstrip(".")
    return s


def shapes():
    with open(os.path.join(HERE, "core_shapes.ndjson"), encoding="utf-8") as f:
        for line in f:
            if line.strip():
                d = json.loads(line)
                dims = {k: mid(v) for k, v in d["dimensions"].items()}
                yield d, dims


def alias(d, prefix):
    for a in [d["name"]] + d.get("aliases", []):
        if a.startswith(prefix) and "/" not in a[len(prefix):] or a == d["name"] and prefix is None:
            return a
    return None


def write(name, header, columns, rows):
    path = os.path.join(CORES, name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for line in header.strip("\n").split("\n"):
            f.write("# " + line + "\n" if line else "#\n")
        f.write(",".join(columns) + "\n")
        for r in rows:
            f.write(",".join(r) + "\n")


SOURCE = ("Dimensions: middle of the tolerance bands of the standard-shape data set\n"
          "catalogue/mas/core_shapes.ndjson (Apache License 2.0, see catalogue/mas/),\n"
          "written by catalogue/mas/extract.py: do not edit by hand.")


def unique(rows):
    seen, out = set(), []
    for r in rows:
        key = (r[0], r[1]) if len(r) > 1 and r[1] in ("std", "hole", "lp", "lp_hole") else r[0]
        if key in seen:
            continue
        seen.add(key)
        out.append(r)
    return out


# PQ and EQ: the outer limbs are the A x C outline outside the window circle
# of diameter E (closed form).  The base plates carry the flux towards the arc
# of the window circle that faces them: |y| < C/2 on both sides.
def pq_like(dims):
    A, C, E = dims["A"], dims["C"], dims["E"]
    r = E / 2
    c = min(C / 2, r)
    window = c * math.sqrt(r * r - c * c) + r * r * math.asin(c / r)  # ∫ sqrt(r² − y²) dy over |y| < c
    outer = 2 * (C * A / 2 - window)
    ky = 2 * math.asin(c / r) / math.pi
    return outer, ky


# A ring core keeps its designation "R do/di/h" as its name where the three
# numbers describe the ring: le, Ae and the hole from them agree with those of
# the middle dimensions (1 %).  Otherwise (other orders of the numbers, rounded
# designations) the name is made of the dimensions themselves.
def ring(do, di, h):
    r1, r2 = di / 2, do / 2
    ln = math.log(r2 / r1)
    c1 = 2 * math.pi / (h * ln)
    c2 = 2 * math.pi * (1 / r1 - 1 / r2) / (h * h * ln ** 3)
    return c1 / c2, c1 * c1 / c2


def designation_fits(name, do, di, h):
    try:
        nd, ni, nh = (float(x) for x in name[2:].split("/"))
    except ValueError:
        return False
    if not (nd > ni > 0 and nh > 0):
        return False
    ae, le = ring(do, di, h)
    nae, nle = ring(nd, ni, nh)
    return abs(nle - le) <= 0.005 * le and abs(nae - ae) <= 0.005 * ae and abs(ni * ni - di * di) <= 0.005 * di * di


def main():
    all_shapes = list(shapes())

    # E-type pairs: E, ETD (round centre limb), EFD (flat centre limb), ER and
    # EC (round centre limb).
    e_rows, etd_rows, efd_rows, er_rows, ec_rows = [], [], [], [], []
    for d, m in all_shapes:
        fam = d["family"]
        if fam == "e":
            e_rows.append([d["name"], "rect", *map(num, (m["A"], m["B"], m["C"], m["D"], m["E"], m["F"])), ""])
        elif fam == "etd":
            name = next((a for a in d["aliases"] if a.count("/") == 0), d["name"])
            etd_rows.append([name, "round", *map(num, (m["A"], m["B"], m["C"], m["D"], m["E"], m["F"])), ""])
        elif fam == "efd":
            efd_rows.append([d["name"], "rect", *map(num, (m["A"], m["B"], m["C"], m["D"], m["E"], m["F"], m["F2"]))])
        elif fam == "er":
            er_rows.append([d["name"], "round", *map(num, (m["A"], m["B"], m["C"], m["D"], m["E"], m["F"])), ""])
        elif fam == "ec":
            ec_rows.append([d["name"], "round", *map(num, (m["A"], m["B"], m["C"], m["D"], m["E"], m["F"])), ""])
    cols = ["kerntyp", "centre", "A", "B", "C", "D", "E", "F", "Fc"]
    letters = ("Letters of one half: A overall width, B height, C depth, D window height,\n"
               "E inner width between the outer limbs, F width (or diameter) of the centre\n"
               "limb, Fc depth of a flat centre limb (empty = C).  mm.")
    write("e.csv", "E cores, pairs of two identical halves.\n" + letters + "\n" + SOURCE, cols, unique(e_rows))
    write("etd.csv", "ETD cores, pairs (round centre limb of diameter F).\n" + letters + "\n" + SOURCE, cols,
          unique(etd_rows))
    write("efd.csv", "EFD cores, pairs (flat centre limb F wide and Fc thick).\n" + letters + "\n" + SOURCE, cols,
          unique(efd_rows))
    write("er.csv", "ER cores, pairs (round centre limb of diameter F).\n" + letters + "\n" + SOURCE, cols,
          unique(er_rows))
    write("ec.csv", "EC cores, pairs (round centre limb of diameter F).\n" + letters + "\n" + SOURCE, cols,
          unique(ec_rows))

    # Planar E and ER: E + E and E + plate (plate as thick as the base, B - D).
    planar = []
    for d, m in all_shapes:
        if d["family"] == "planarE":
            name = next((a for a in d["aliases"] if a.startswith("ELP ")), None)
            if name is None:
                continue
            planar.append([name, "rect", *map(num, (m["A"], m["B"], m["C"], m["D"], m["E"], m["F"], m["B"] - m["D"]))])
        elif d["family"] == "planarER":
            planar.append([d["name"], "round",
                           *map(num, (m["A"], m["B"], m["C"], m["D"], m["E"], m["F"], m["B"] - m["D"]))])
    write("planar.csv",
          "Planar E (ELP) and ER cores.  Each type gives two rows: the E + E pair\n"
          "(standard variant) and E + plate (low-profile variant).\n" + letters +
          "\nplate: thickness of the matching plate (= the base of the E, B - D).\n" + SOURCE,
          ["kerntyp", "centre", "A", "B", "C", "D", "E", "F", "plate"], unique(planar))

    # Ring cores: the type is named "R do/di/h" from the standard designation.
    toroids = []
    for d, m in all_shapes:
        if d["family"] == "t":
            name = next((a for a in d["aliases"] if a.startswith("R ")), "R " + d["name"][2:])
            if not designation_fits(name, m["A"], m["B"], m["C"]):
                name = "R %s/%s/%s" % (num(round(m["A"], 2)), num(round(m["B"], 2)), num(round(m["C"], 2)))
            toroids.append([name, num(m["A"]), num(m["B"]), num(m["C"])])
    write("toroid.csv",
          "Ring cores (toroids) of rectangular section: do outer diameter, di inner\n"
          "diameter, h height, mm.  Type name \"R do/di/h\" after the standard designation.\n" + SOURCE,
          ["kerntyp", "do", "di", "h"], unique(toroids))

    # U cores, pairs.
    u_rows = []
    for d, m in all_shapes:
        if d["family"] == "u":
            u_rows.append([d["name"], *map(num, (m["A"], m["B"], m["C"], m["D"], m["E"]))])
    write("u.csv",
          "U cores, pairs of two identical halves: A overall width, B height of one half,\n"
          "C depth, D window height of one half, E window width, mm.\n" + SOURCE,
          ["kerntyp", "A", "B", "C", "D", "E"], unique(u_rows))

    # Enclosed shapes in the pot-core model: d1 size, d2 window diameter, d3
    # post, d4 hole, h1 pair height, h2 window height, ko outer limbs over a solid
    # post, ky share of the base plates carrying flux.
    pot_cols = ["kerntyp", "variant", "d1", "d2", "d3", "d4", "h1", "h2", "ko", "ky"]

    def pot_row(name, variant, d1, d2, d3, d4, h1, h2, outer, ky):
        ko = outer / (math.pi / 4 * d3 * d3)
        return [name, variant, num(d1), num(d2), num(d3), num(d4) if d4 else "", num(h1), num(h2), num(ko),
                num(ky)]

    pq_rows, eq_rows = [], []
    for d, m in all_shapes:
        if d["family"] in ("pq", "eq"):
            outer, ky = pq_like(m)
            row = pot_row(d["name"], "std", m["A"], m["E"], m["F"], 0, 2 * m["B"], 2 * m["D"], outer, ky)
            (pq_rows if d["family"] == "pq" else eq_rows).append(row)
    geometry = ("d1 overall length A, d2 window diameter E, d3 centre limb F, h1 pair height\n"
                "2B, h2 window height 2D (mm).  ko: both outer limbs (the A x C outline less\n"
                "the window circle E) over a solid centre limb, ky: share of the window\n"
                "circumference that faces the outer limbs; both computed by extract.py.\n")
    write("pq.csv", "PQ cores, pairs.\n" + geometry + SOURCE, pot_cols, unique(pq_rows))
    write("eq.csv", "EQ cores, pairs (low PQ-like shape).\n" + geometry + SOURCE, pot_cols, unique(eq_rows))

    # EP cores: dimensions from the data set; the outer limbs and base plates
    # keep the shape factors of this family (ko 1.6, ky 0.7).
    ep_rows = []
    for d, m in all_shapes:
        if d["family"] == "ep" and d["name"].startswith("EP "):
            ep_rows.append(pot_row(d["name"], "std", m["A"], m["E"], m["F"], 0, 2 * m["B"], 2 * m["D"],
                                   1.6 * math.pi / 4 * m["F"] ** 2, 0.7))
    write("ep.csv", "EP cores, pairs (enclosed shape with a round centre post).\n"
          "d1 width A, d2 window diameter E, d3 post F, h1 pair height 2B, h2 window\n"
          "height 2D (mm).  ko, ky: outer limbs over a solid post and the share of the\n"
          "base plates carrying flux, shape factors of the family.\n" + SOURCE, pot_cols, unique(ep_rows))

    # Pot cores: "P d/h/I" is the solid type, "P d/h" with the letter H the
    # one with a centre hole.  A type given only with a hole also gets its solid
    # row (same outline, H = 0): the core window shows the plain row and reaches
    # the hole by its check box.
    p_rows = []
    for d, m in all_shapes:
        if d["family"] != "p" or "G" not in m:
            continue
        name = d["name"]
        solid = name.endswith("/I") or "H" not in m
        base = name[:-2] if name.endswith("/I") else name
        A, E, G = m["A"], m["E"], m["G"]
        outer = math.pi / 4 * (A * A - E * E) - 2 * G * (A - E) / 2
        ky = 1 - 2 * G / (math.pi * E)
        p_rows.append(pot_row(base, "std" if solid else "hole", A, E, m["F"], 0 if solid else m["H"], 2 * m["B"],
                              2 * m["D"], outer, ky))
    solid_types = {r[0] for r in p_rows if r[1] == "std"}
    p_rows += [[r[0], "std", *r[2:5], "", *r[6:]] for r in p_rows if r[1] == "hole" and r[0] not in solid_types]
    p_rows.sort(key=lambda r: (float(r[2]), r[0], r[1] != "std"))
    write("pot.csv",
          "Pot cores, pairs: solid centre post (standard) and with centre hole.\n"
          "d1 outer diameter A, d2 inner diameter of the wall E, d3 post F, d4 hole H,\n"
          "h1 pair height 2B, h2 window height 2D (mm).  ko: the wall ring less the two\n"
          "slots G over a solid post, ky: 1 - 2G/(pi E), the circumference without the\n"
          "slots; computed by extract.py.\n" + SOURCE, pot_cols, unique(p_rows))


if __name__ == "__main__":
    main()
