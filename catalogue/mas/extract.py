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
    if lo is not None and hi is not None and hi < lo:
        hi = None  # a limit of 0 (or below the minimum) stands for "none"
    if lo is not None and hi is not None:
        return (lo + hi) / 2 * 1e3
    return (lo if lo is not None else hi) * 1e3


def opt(m, k):
    return num(m[k]) if k in m else ""


def num(v):
    s = "%.4f" % v
    s = s.rstrip("0").rstrip(".")
    return s


# Obvious slips in the data set, mended here: (name, letter) -> mm.
CORRECTIONS = {
    # The data set repeats the depth of U 93/76/20; the designation (and the
    # published Ae of about 450 mm²) say 16 mm.
    ("U 93/76/16", "C"): 16.0,
}


def shapes():
    with open(os.path.join(HERE, "core_shapes.ndjson"), encoding="utf-8") as f:
        for line in f:
            if line.strip():
                d = json.loads(line)
                dims = {k: mid(v) for k, v in d["dimensions"].items() if k != "alpha"}
                for (name, letter), value in CORRECTIONS.items():
                    if d["name"] == name:
                        dims[letter] = value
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

    # E-type pairs.  centre: rect (E, planar E), round (ETD, ER, EQ, EC,
    # planar ER), flat (EFD: F wide, F2 thick).  Optional letters: G the
    # straight part of the window between the outer limbs of a round-centre
    # type, F2/K/q the flat centre limb of EFD (thickness, offset, chamfer),
    # s the radius of the clip slot of EC.
    cols = ["kerntyp", "centre", "A", "B", "C", "D", "E", "F", "G", "F2", "K", "q", "s"]

    def e_row(name, centre, m):
        return [name, centre] + [opt(m, k) for k in ("A", "B", "C", "D", "E", "F", "G", "F2", "K", "q", "s")]

    e_rows, etd_rows, efd_rows, er_rows, ec_rows, eq_rows = [], [], [], [], [], []
    for d, m in all_shapes:
        fam = d["family"]
        if fam == "e":
            e_rows.append(e_row(d["name"], "rect", m))
        elif fam == "etd":
            name = next((a for a in d["aliases"] if a.count("/") == 0), d["name"])
            etd_rows.append(e_row(name, "round", m))
        elif fam == "efd":
            efd_rows.append(e_row(d["name"], "flat", m))
        elif fam == "er":
            er_rows.append(e_row(d["name"], "round", m))
        elif fam == "ec":
            ec_rows.append(e_row(d["name"], "round", m))
        elif fam == "eq":
            eq_rows.append(e_row(d["name"], "round", m))
    letters = ("Letters of one half (mm): A overall width, B height, C depth, D window\n"
               "height, E width of the window between the outer limbs, F width (or\n"
               "diameter) of the centre limb; G straight part of the window (round centre\n"
               "limb), F2 thickness, K offset and q chamfer of a flat centre limb, s radius\n"
               "of the clip slot.  Empty: the letter does not apply.")
    write("e.csv", "E cores, pairs of two identical halves.\n" + letters + "\n" + SOURCE, cols, unique(e_rows))
    write("etd.csv", "ETD cores, pairs (round centre limb of diameter F).\n" + letters + "\n" + SOURCE, cols,
          unique(etd_rows))
    write("efd.csv", "EFD cores, pairs (flat centre limb F wide and F2 thick).\n" + letters + "\n" + SOURCE,
          cols, unique(efd_rows))
    write("er.csv", "ER cores, pairs (round centre limb of diameter F).\n" + letters + "\n" + SOURCE, cols,
          unique(er_rows))
    write("ec.csv", "EC cores, pairs (round centre limb of diameter F).\n" + letters + "\n" + SOURCE, cols,
          unique(ec_rows))
    write("eq.csv", "EQ cores, pairs (round centre limb of diameter F).\n" + letters + "\n" + SOURCE, cols,
          unique(eq_rows))

    # Planar E and ER: E + E and E + plate (plate as thick as the base, B - D).
    planar = []
    for d, m in all_shapes:
        if d["family"] == "planarE":
            name = next((a for a in d["aliases"] if a.startswith("ELP ")), None)
            if name is None:
                continue
            planar.append(e_row(name, "rect", m) + [num(m["B"] - m["D"])])
        elif d["family"] == "planarER":
            planar.append(e_row(d["name"], "round", m) + [num(m["B"] - m["D"])])
    write("planar.csv",
          "Planar E (ELP) and ER cores.  Each type gives two rows: the E + E pair\n"
          "(standard variant) and E + plate (low-profile variant).\n" + letters +
          "\nplate: thickness of the matching plate (= the base of the E, B - D).\n" + SOURCE,
          cols + ["plate"], unique(planar))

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

    # Enclosed shapes: the letters of their drawings, computed by the builder
    # with the closed forms of each family.
    pq_rows = []
    for d, m in all_shapes:
        if d["family"] == "pq" and "G" in m:
            pq_rows.append([d["name"]] + [opt(m, k) for k in ("A", "B", "C", "D", "E", "F", "G", "J", "L")])
    write("pq.csv", "PQ cores, pairs.\n"
          "Letters of one half (mm): A overall length, B height, C depth, D window\n"
          "height, E window diameter, F centre limb, G width of the opening between\n"
          "the outer limbs, J and L the flats of the centre limb (empty where the\n"
          "drawing gives none).\n" + SOURCE,
          ["kerntyp", "A", "B", "C", "D", "E", "F", "G", "J", "L"], unique(pq_rows))

    # EP: "EPO 13" is the low-profile form of EP 13.
    ep_rows = []
    for d, m in all_shapes:
        if d["family"] == "ep":
            lp = d["name"].startswith("EPO ")
            name = "EP " + d["name"][4:] if lp else d["name"]
            ep_rows.append([name, "lp" if lp else "std"] + [opt(m, k) for k in ("A", "B", "C", "D", "E", "F", "K")])
    ep_rows.sort(key=lambda r: (float(r[2]), r[1] != "std"))
    write("ep.csv", "EP cores, pairs (enclosed shape with a round centre post).\n"
          "Letters of one half (mm): A width, B height, C depth, D window height,\n"
          "E window diameter, F centre post, K distance of the post's centre from\n"
          "the back of the core.\n" + SOURCE,
          ["kerntyp", "variant", "A", "B", "C", "D", "E", "F", "K"], unique(ep_rows))

    # RM: "RM n/I" is the solid type, "RM n" (letter H) the one with a centre
    # hole, "RM n/ILP" and "RM n/m" their low-profile forms.  subtype: which of
    # the four outlines of the drawing applies.
    rm_rows = []
    for d, m in all_shapes:
        if d["family"] != "rm":
            continue
        name = d["name"]
        if name == "RM 6" and d.get("familySubtype") == "2":
            continue  # an older outline of RM 6; the standard one is "RM 6-S"
        lp = name.endswith("LP") or "/" in name and name.split("/")[1][:1].isdigit()
        hole = "H" in m
        base = name.replace("/I-R", "-R").split("/")[0].replace("-S", "")
        variant = {(False, False): "std", (False, True): "hole", (True, False): "lp", (True, True): "lp_hole"}[
            (lp, hole)]
        rm_rows.append([base, variant, d["familySubtype"]] +
                       [opt(m, k) for k in ("A", "B", "C", "D", "E", "F", "G", "H", "J")])
    rm_rows.sort(key=lambda r: (float(r[3]), r[0], ["std", "hole", "lp", "lp_hole"].index(r[1])))
    write("rm.csv", "RM cores, pairs: solid centre post (standard), with centre hole, and the\n"
          "low-profile forms of both.\n"
          "Letters of one half (mm): A across the cut corners, B height, C width of\n"
          "the outer limb (outlines 3 and 4), D window height, E window diameter, F\n"
          "centre post, G opening between the outer limbs, H centre hole, J side of\n"
          "the square outline.  subtype: the outline (1 to 4) of the drawing.\n" + SOURCE,
          ["kerntyp", "variant", "subtype", "A", "B", "C", "D", "E", "F", "G", "H", "J"], unique(rm_rows))

    # PM: always with a centre hole.
    pm_rows = []
    for d, m in all_shapes:
        if d["family"] == "pm":
            pm_rows.append([d["name"], d["familySubtype"]] +
                           [opt(m, k) for k in ("A", "B", "D", "E", "F", "G", "H", "b", "t")] +
                           [num(d["dimensions"]["alpha"]["nominal"])])
    write("pm.csv", "PM cores, pairs (with centre hole).\n"
          "Letters of one half (mm): A outer diameter, B height, D window height, E\n"
          "window diameter, F centre post, G opening between the outer limbs, H\n"
          "centre hole, b and t width and depth of the notches, alpha the angle of\n"
          "the opening (degrees).  subtype: the outline of the drawing.\n" + SOURCE,
          ["kerntyp", "subtype", "A", "B", "D", "E", "F", "G", "H", "b", "t", "alpha"], unique(pm_rows))

    # Pot cores: "P d/h/I" is the solid type, "P d/h" with the letter H the
    # one with a centre hole.  A type made only with a hole has that shape as
    # its plain row.
    p_rows = []
    for d, m in all_shapes:
        if d["family"] != "p" or "G" not in m:
            continue
        name = d["name"]
        base = name[:-2] if name.endswith("/I") else name
        p_rows.append([base, "hole" if "H" in m else "std", d["familySubtype"]] +
                      [opt(m, k) for k in ("A", "B", "D", "E", "F", "G", "H")])
    solid_types = {r[0] for r in p_rows if r[1] == "std"}
    for r in p_rows:
        if r[0] not in solid_types:
            r[1] = "std"
    p_rows.sort(key=lambda r: (float(r[3]), r[0], r[1] != "std"))
    write("pot.csv",
          "Pot cores, pairs: solid centre post (standard) and with centre hole.\n"
          "Letters of one half (mm): A outer diameter, B height, D window height, E\n"
          "inner diameter of the wall, F centre post, G width of the two slots, H\n"
          "centre hole (a type made only with a hole has it in its standard row).\n"
          "subtype: the outline of the drawing (1 and 2 with slots).\n" + SOURCE,
          ["kerntyp", "variant", "subtype", "A", "B", "D", "E", "F", "G", "H"], unique(p_rows))


if __name__ == "__main__":
    main()
