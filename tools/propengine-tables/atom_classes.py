"""The atom-class codes the estimation builds, and the published class of each.

Shared by make_atom_classes.py and fit_logp.py. ALL_CODES enumerates every code
the atom-class code builder can give for H, C, N, O, F, P, S, Cl, Br, I and Se
within the valences of neutral atoms; CLASS_OF maps a code onto the class of
the 1987/1989 schemes (1 to 120), or None where no class describes it.
"""
import itertools

HALOGENS = {"F ": 81, "Cl": 86, "Br": 91, "I ": 96}


def tokens(code):
    body = code[2:]
    return [body[i:i + 2] for i in range(0, len(body), 2)]


def code_of(element, toks):
    return (element + "".join(sorted(toks)))[:10]


def hydrogen_halogen_codes():
    codes = []
    for element in ["H ", "F ", "Cl", "Br", "I "]:
        codes.append(element + "X")
        for n in (2, 3, 4):
            for ox in range(0, 5):
                if element == "H " and ox > 3:
                    continue
                if element != "H " and ox == 0:
                    continue
                codes.append("%s%d%d" % (element, n, ox))
    codes += ["H &", "H 401", "H 402", "H 403", "H 404"]
    return codes


def hydrogen_halogen_class(code):
    element, rest = code[:2], code[2:]
    if element == "H ":
        if rest == "X":
            return 50
        if rest == "&":
            return 51
        if rest.startswith("40") and len(rest) == 3:
            return 51 + int(rest[2])
        n, ox = int(rest[0]), int(rest[1])
        if n == 4:
            return {0: 46, 1: 47, 2: 48, 3: 49}[ox]
        if n == 3:
            return {0: 47, 1: 48}.get(ox, 49)
        return {0: 48}.get(ox, 49)
    base = HALOGENS[element]
    if rest == "X":
        return base + 4
    n, ox = int(rest[0]), int(rest[1])
    if n == 4 and ox in (1, 2, 3):
        return base + ox - 1
    if n == 3 and ox == 1:
        return base + 3
    return base + 4


SINGLE_C = ["1H", "1%", "1&", "1R", "1X"]
# Aromatic tokens: 4 for a bond of a six-membered type ring, 5 for the bonds
# at the heteroatom of a five-membered one (pyrrole, furan, thiophene), so a
# carbon reads 5 only towards that heteroatom.
AROMATIC_C = ["4R", "4X", "5X"]
AROMATIC_N_PYRIDINE = [("4R", "4R"), ("4R", "4X"), ("4X", "4X"), ("4R", "5R"), ("4R", "5X"), ("4X", "5R")]
AROMATIC_N_PYRROLE = [("5R", "5R"), ("5R", "5X"), ("5X", "5X")]


def bond_order(tok):
    d = int(tok[0])
    return 1.5 if d in (4, 5) else d


def carbon_codes():
    codes = set()
    for combo in itertools.combinations_with_replacement(["1H", "1R", "1X"], 4):
        codes.add(code_of("C ", combo))
    alphabet = SINGLE_C + ["2R", "2X", "3R", "3X"] + AROMATIC_C
    for size in (2, 3):
        for combo in itertools.combinations_with_replacement(alphabet, size):
            aromatic = sum(1 for t in combo if t[0] in "45")
            valence = sum(bond_order(t) for t in combo)
            if aromatic == 1 or (aromatic in (0, 2) and valence != 4) or (aromatic == 3 and valence != 4.5):
                continue
            codes.add(code_of("C ", combo))
    return sorted(codes)


def kind(tok):
    """H, R (any carbon: alkyl, aromatic or other) or X."""
    return "H" if tok[1] == "H" else "X" if tok[1] == "X" else "R"


def carbon_class(code):
    toks = tokens(code)
    if len(toks) == 4 and all(t[0] == "1" for t in toks) and "%" not in code and "&" not in code:
        h = sum(t == "1H" for t in toks)
        x = sum(t == "1X" for t in toks)
        r = 4 - h - x
        table = {(4, 0, 0): 1, (3, 1, 0): 1, (3, 0, 1): 5, (2, 2, 0): 2, (2, 1, 1): 6, (2, 0, 2): 7,
                 (1, 3, 0): 3, (1, 2, 1): 8, (1, 1, 2): 9, (1, 0, 3): 10, (0, 4, 0): 4, (0, 3, 1): 11,
                 (0, 2, 2): 12, (0, 1, 3): 13, (0, 0, 4): 14}
        return table[(h, r, x)]
    aromatic = [t for t in toks if t[0] in "45"]
    others = [t for t in toks if t[0] not in "45"]
    if len(aromatic) == 3:
        carbons = [t for t in aromatic if t[1] == "R"]
        if not carbons:
            return None
        aromatic.remove(carbons[0])
        others = ["1R"]
    if len(aromatic) == 2:
        if len(others) != 1:
            return None
        s = kind(others[0])
        ring = sorted(aromatic)
        xs = [t for t in ring if t[1] == "X"]
        pyrrole = any(t[0] == "5" for t in xs)
        offset = {"H": 0, "R": 1, "X": 2}[s]
        if not xs:
            return 24 + offset
        if len(xs) == 1:
            return (33 if pyrrole else 27) + offset
        return (42 if pyrrole else 30) + offset
    if aromatic:
        return None
    triple = [t for t in toks if t[0] == "3"]
    double = [t for t in toks if t[0] == "2"]
    single = [t for t in toks if t[0] == "1"]
    if triple and len(single) == 1:
        s = kind(single[0])
        if triple[0] == "3R":
            return {"H": 21, "R": 22, "X": 23}[s]
        return 41 if s == "X" else 40
    if len(double) == 2:
        if double == ["2R", "2R"]:
            return 22
        if double == ["2X", "2X"]:
            return 40
        return None
    if len(double) == 1 and len(single) == 2:
        kinds = sorted(kind(t) for t in single)
        if double[0] == "2R":
            return {("H", "H"): 15, ("H", "R"): 16, ("R", "R"): 17, ("H", "X"): 18, ("R", "X"): 19,
                    ("X", "X"): 20}[tuple(kinds)]
        if "X" in kinds:
            return 41 if kinds == ["X", "X"] else 40
        aryl = "1%" in single
        if kinds == ["H", "H"]:
            return 36
        if "H" in kinds:
            return 37 if aryl else 36
        return 39 if aryl else 38
    return None


SINGLE_N = ["1H", "1%", "1&", "1R", "1+", "1X", "1@"]


def nitrogen_codes():
    codes = set()
    for combo in itertools.combinations_with_replacement(SINGLE_N, 3):
        codes.add(code_of("N ", combo))
    for t in SINGLE_N:
        codes.add(code_of("N ", [t, "6X", "6X"]))
        codes.add(code_of("N ", [t, "2R"]))
        codes.add(code_of("N ", [t, "2X"]))
        # A nitro group drawn with charges: N(=O)O-.
        for u in ("1%", "1&", "1R", "1X"):
            codes.add(code_of("N ", [u, "1X", "2X"]))
    codes.update(["N 3R", "N 3X"])
    for pair in AROMATIC_N_PYRIDINE:
        codes.add(code_of("N ", pair))
        codes.add(code_of("N ", list(pair) + ["6X"]))
    for pair in AROMATIC_N_PYRROLE:
        codes.add(code_of("N ", pair))
        for t in SINGLE_N:
            codes.add(code_of("N ", list(pair) + [t]))
    return sorted(codes)


def nitrogen_class(code):
    toks = tokens(code)
    if sorted(toks)[1:] == ["1X", "2X"] or toks == ["1X", "1X", "2X"]:
        other = sorted(toks)[0]
        return 76 if other in ("1%", "1X") else 77 if other in ("1&", "1R") else None
    if toks.count("6X") == 2 and len(toks) == 3:
        other = [t for t in toks if t != "6X"][0]
        return 76 if other in ("1%", "1X") else 77 if other in ("1&", "1R") else None
    aromatic = [t for t in toks if t[0] in "45"]
    if len(aromatic) == 2:
        rest = [t for t in toks if t[0] not in "45"]
        if not rest:
            return 75
        if rest == ["6X"]:
            return 76 if all(t[0] == "4" for t in aromatic) else None
        if all(t[0] == "5" for t in aromatic):
            return 72 if rest[0] == "1+" else 73
        return None
    if aromatic:
        return None
    if toks == ["3R"]:
        return 74
    double = [t for t in toks if t[0] == "2"]
    if double and len(toks) == 2:
        other = [t for t in toks if t[0] != "2"][0]
        if double[0] == "2R":
            return 74
        return 78 if other in ("1%", "1X", "1@") else None
    if len(toks) != 3 or any(t[0] != "1" for t in toks):
        return None
    if toks.count("1@") + toks.count("1X") >= 2:
        return None  # two heteroatom neighbours: no class describes it
    if "1+" in toks or "1@" in toks:
        return 72
    h = toks.count("1H")
    ar = toks.count("1%")
    x = toks.count("1X")
    if x:
        return 69 if h == 2 else None
    if h == 3:
        return None
    if h == 2:
        return 69 if ar else 66
    if h == 1:
        return {0: 67, 1: 70, 2: 73}[ar]
    return {0: 68, 1: 71}.get(ar, 73)


SINGLE_O = ["1H", "1%", "1&", "1R", "1+", "1X", "1@"]


def oxygen_codes():
    codes = {"O 1R", "O 1X", "O 2R", "O 2X", "O 6X"}
    for pair in itertools.combinations_with_replacement(SINGLE_O, 2):
        codes.add(code_of("O ", pair))
    for pair in AROMATIC_N_PYRROLE:
        codes.add(code_of("O ", pair))
    return sorted(codes)


def oxygen_class(code):
    toks = tokens(code)
    if len(toks) == 1:
        # A lone oxygen on a heteroatom is a nitro or N-oxide oxygen drawn with charges.
        return {"2R": 58, "2X": 58, "6X": 61, "1R": 62, "1X": 61}.get(toks[0])
    if all(t[0] in "45" for t in toks):
        return 60 if all(t[0] == "5" for t in toks) and "5R" in toks else None
    if "1H" in toks:
        other = [t for t in toks if t != "1H"]
        if not other or other[0] == "1X":
            return None
        return 56 if other[0] in ("1&", "1R") else 57
    if "1X" in toks or "1+" in toks:
        return None
    if "1%" in toks or "1@" in toks:
        return 60
    return 59


def sulfur_codes():
    codes = set()
    alphabet = ["1H", "1R", "1O", "2R", "2O", "4R", "5R"]
    for size in (1, 2, 3, 4):
        for combo in itertools.combinations_with_replacement(alphabet, size):
            codes.add(code_of("S ", combo))
    return sorted(codes)


def sulfur_class(code):
    toks = sorted(tokens(code))
    table = {
        ("1H", "1R"): 106, ("1R", "1R"): 107, ("4R", "4R"): 107, ("5R", "5R"): 107, ("2R",): 108,
        ("1R", "1R", "2O"): 109, ("1O", "1R", "2O"): 109,
        ("1R", "1R", "2O", "2O"): 110, ("1O", "1R", "2O", "2O"): 110, ("1O", "1O", "2O", "2O"): 110,
    }
    return table.get(tuple(toks))


def phosphorus_codes():
    codes = set()
    for size in (3, 4):
        for combo in itertools.combinations_with_replacement(["1H", "1R", "1X", "2X", "2R"], size):
            codes.add(code_of("P ", combo))
    return sorted(codes)


def phosphorus_class(code):
    toks = tuple(sorted(tokens(code)))
    return {("1R", "1R", "1R"): 119, ("1X", "1X", "1X"): 118, ("1X", "1X", "1X", "2X"): 117,
            ("1R", "1X", "1X", "2X"): 120, ("1R", "1R", "1R", "2X"): 116}.get(toks)


def all_codes():
    codes = (hydrogen_halogen_codes() + carbon_codes() + nitrogen_codes() + oxygen_codes() + sulfur_codes() +
             phosphorus_codes() + ["Se1A1A", "Se2A"])
    return sorted(set(codes), key=lambda c: c.encode())


def class_of(code):
    element = code[:2]
    if element in ("H ", "F ", "Cl", "Br", "I "):
        return hydrogen_halogen_class(code)
    if element == "C ":
        return carbon_class(code)
    if element == "N ":
        return nitrogen_class(code)
    if element == "O ":
        return oxygen_class(code)
    if element == "S ":
        return sulfur_class(code)
    if element == "P ":
        return phosphorus_class(code)
    return {"Se1A1A": 64, "Se2A": 65}.get(code)


ALL_CODES = all_codes()
CLASS_OF = {code: class_of(code) for code in ALL_CODES}
