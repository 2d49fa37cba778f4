#!/usr/bin/python3
"""The reading side of the exchange matrix: every file that shell_exchange_tests wrote (one document
of the corpus in one format or picture type) is read by an outside reader, and what it read is
compared with the document:
  chemistry (molfile, RXN, SMILES: RDKit; CT: Open Babel): the formula of each component, the
      charges, the radicals, the stereocentres (R/S) and the sides of a reaction;
  pictures (EPS: Ghostscript; WMF: ImageMagick with libwmf; PNG: libpng through pngcheck and
      pngtopnm; TIFF: libtiff through tiffinfo and tifftopnm; GIF: giflib's giftext and giftopnm;
      BMP: bmptopnm): the ink on a coarse grid against what the document window showed, the size's
      proportions, the direction of the reaction's arrow, and for a metafile that it is drawn over
      its frame (a rectangle over the frame that draws nothing moves no pixel);
  formats no outside reader knows: the program read its own file back and wrote that as a molfile,
      compared atom by atom (element, charge, radical, hydrogens, neighbours) with the document.
  usage: check.py <folder of the written files> <corpus folder>
Prints one line a row and closes with "exchange matrix: N rows, ... U unexpected"; exits 1 when a
row fails that EXPECTED_FAILURES does not list, or a listed row passes (then shorten the list)."""
import glob
import os
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import rdChemReactions, rdMolDescriptors

RDLogger.DisableLog("rdApp.*")

# Rows that fail today, each with its reason; the issue that mends it removes its rows here.
# (document, format) -> reason. A listed row that passes is reported as unexpected too.
EXPECTED_FAILURES = {
    ('sodium_acetate', 'ct'): "Open Babel's CT reader reads no charges: the charged atoms the file writes as 'O-', 'Na+' come back as '*'",
    ('tetramethylammonium_chloride', 'ct'): "Open Babel's CT reader reads no charges: the charged atoms the file writes as 'N+', 'Cl-' come back as '*'",
}

PICTURES = ("eps", "preview.eps", "wmf", "png", "gif", "bmp", "tif")
OWN_READER = ("svx", "svxml", "skm", "f1d", "f1q", "skc", "tgf", "msm", "smd")
FORMATS = ("mol", "rxn", "smi", "ct") + OWN_READER + PICTURES
READERS = {
    "mol": "RDKit", "rxn": "RDKit", "smi": "RDKit", "ct": "Open Babel",
    "eps": "Ghostscript", "preview.eps": "Ghostscript", "wmf": "ImageMagick (libwmf)",
    "png": "libpng (pngcheck, pngtopnm)", "gif": "giflib (giftext), giftopnm", "bmp": "bmptopnm",
    "tif": "libtiff (tiffinfo, tifftopnm)",
}
GRID = 12
AGREEMENT = 0.88


class Mismatch(Exception):
    pass


def run(command, **kw):
    return subprocess.run(command, capture_output=True, timeout=60, **kw)


# --- chemistry ---------------------------------------------------------------------------------

def component_summary(mol):
    """What is compared of one molecule: formula with charge, charges, radicals, stereocentres."""
    Chem.AssignStereochemistry(mol, cleanIt=True, force=True)
    charges = sorted(a.GetFormalCharge() for a in mol.GetAtoms() if a.GetFormalCharge())
    radicals = sum(a.GetNumRadicalElectrons() for a in mol.GetAtoms())
    centres = sorted(c for _, c in Chem.FindMolChiralCenters(mol, includeUnassigned=False, useLegacyImplementation=False))
    return (rdMolDescriptors.CalcMolFormula(mol), tuple(charges), radicals, tuple(centres))


def summaries(mol):
    return sorted(component_summary(f) for f in Chem.GetMolFrags(mol, asMols=True, sanitizeFrags=True))


def describe(side):
    return " + ".join("%s%s%s%s" % (f, " charges %s" % list(c) if c else "", " radical %d" % r if r else "",
                                    " " + "".join(s) if s else "") for f, c, r, s in side)


class Document:
    """The document's chemistry: molecules (one list of components) or a reaction (two sides)."""

    def __init__(self, components=None, reactants=None, products=None, molecules=None):
        self.molecules = molecules or []  # the components as molecules
        self.components = components
        self.reactants = reactants
        self.products = products

    @property
    def is_reaction(self):
        return self.reactants is not None

    def everything(self):
        return sorted(self.reactants + self.products) if self.is_reaction else self.components


def read_molfile(path):
    mol = Chem.MolFromMolFile(path, removeHs=False)
    if mol is None:
        raise Mismatch("RDKit cannot read the molfile")
    if mol.GetNumAtoms() == 0:
        raise Mismatch("the molfile has no atoms")
    return Chem.RemoveHs(mol, sanitize=True)


def read_rxn(path):
    try:
        rxn = rdChemReactions.ReactionFromRxnFile(path)
    except Exception as e:  # RDKit raises on a malformed file
        raise Mismatch("RDKit cannot read the RXN: %s" % e)
    if rxn is None:
        raise Mismatch("RDKit cannot read the RXN")
    molecules = []
    for m in list(rxn.GetReactants()) + list(rxn.GetProducts()):
        m = Chem.Mol(m)
        Chem.SanitizeMol(m)
        molecules += list(Chem.GetMolFrags(m, asMols=True))
    return Document(reactants=side_of(rxn.GetReactants()), products=side_of(rxn.GetProducts()), molecules=molecules)


def side_of(mols):
    out = []
    for m in mols:
        m = Chem.Mol(m)
        Chem.SanitizeMol(m)
        out += summaries(m)
    return sorted(out)


# Documents whose chemistry is that of another corpus file: indole given with aromatic bonds
# (whose molfile alone leaves the hydrogen of its nitrogen open) is the indole of the Kekule file.
SAME_CHEMISTRY = {"indole_aromatic": "indole_kekule"}


def corpus_document(corpus, name, out):
    name = SAME_CHEMISTRY.get(name, name)
    source = os.path.join(corpus, name + ".mol")
    if os.path.exists(source):
        mol = read_molfile(source)
        return Document(components=summaries(mol), molecules=list(Chem.GetMolFrags(mol, asMols=True)))
    source = os.path.join(corpus, name + ".rxn")
    if os.path.exists(source):
        return read_rxn(source)
    # A document of the program's own (the example): its chemistry as the program's molfile holds it.
    mol = read_molfile(os.path.join(out, name + ".mol"))
    return Document(components=summaries(mol), molecules=list(Chem.GetMolFrags(mol, asMols=True)))


def compare_components(expected, got, what):
    if expected != got:
        raise Mismatch("%s: %s, the document holds %s" % (what, describe(got) or "nothing", describe(expected)))


def check_mol(doc, path):
    compare_components(doc.everything(), summaries(read_molfile(path)), "RDKit reads")
    return "%d component(s)" % len(doc.everything())


def check_rxn(doc, path):
    got = read_rxn(path)
    if not doc.is_reaction:
        # A drawing without an arrow written as a reaction: its molecules on the reactants' side.
        compare_components(doc.everything(), sorted(got.reactants + got.products), "RDKit reads")
        return "molecules only"
    compare_components(doc.reactants, got.reactants, "reactants")
    compare_components(doc.products, got.products, "products")
    return "%d -> %d" % (len(got.reactants), len(got.products))


def check_smi(doc, path):
    text = open(path, encoding="latin-1").read().strip()
    if not text:
        raise Mismatch("empty SMILES")
    smiles = text.split()[0]
    if ">" in smiles:
        rxn = rdChemReactions.ReactionFromSmarts(smiles, useSmiles=True)
        got = Document(reactants=side_of(rxn.GetReactants()), products=side_of(rxn.GetProducts()))
        if not doc.is_reaction:
            raise Mismatch("a reaction SMILES %s for molecules" % smiles)
        compare_components(doc.reactants, got.reactants, "reactants of %s" % smiles)
        compare_components(doc.products, got.products, "products of %s" % smiles)
        return smiles
    mol = Chem.MolFromSmiles(smiles)
    if mol is None:
        raise Mismatch("RDKit cannot parse %s" % smiles)
    # A stereo mark belongs on a stereocentre only (RDKit drops one elsewhere without a word).
    raw = Chem.MolFromSmiles(smiles, sanitize=False)
    marked = {a.GetIdx() for a in raw.GetAtoms() if a.GetChiralTag() != Chem.ChiralType.CHI_UNSPECIFIED}
    centres = {i for i, _ in Chem.FindMolChiralCenters(mol, includeUnassigned=True, useLegacyImplementation=False)}
    if marked - centres:
        raise Mismatch("%s marks %d atom(s) that are no stereocentre" % (smiles, len(marked - centres)))
    compare_components(doc.everything(), summaries(mol), "RDKit reads %s" % smiles)
    return smiles


def check_ct(doc, path):
    result = run(["obabel", "-ict", path, "-osmi"])
    smiles = result.stdout.decode("latin-1").split()
    if result.returncode or not smiles:
        raise Mismatch("Open Babel reads nothing: %s" % result.stderr.decode("latin-1").strip()[:200])
    mol = Chem.MolFromSmiles(smiles[0])
    if mol is None:
        raise Mismatch("Open Babel reads %s, which RDKit cannot parse" % smiles[0])
    # A connection table holds neither stereo nor hydrogens: the heavy atoms and charges of each
    # component are compared.
    got = Chem.MolFromSmiles(smiles[0], sanitize=False)
    if got is None:
        raise Mismatch("Open Babel reads %s, which RDKit cannot parse" % smiles[0])
    expected = sorted(heavy_atoms(Chem.MolFromSmiles(Chem.MolToSmiles(f))) for f in doc_fragments(doc))
    read = sorted(heavy_atoms(f) for f in Chem.GetMolFrags(got, asMols=True, sanitizeFrags=False))
    if expected != read:
        raise Mismatch("Open Babel reads %s: %s, the document holds %s" % (smiles[0], read, expected))
    return smiles[0]


def heavy_atoms(mol):
    atoms = sorted((a.GetSymbol(), a.GetFormalCharge()) for a in mol.GetAtoms() if a.GetAtomicNum() != 1)
    counts = {}
    for atom in atoms:
        counts[atom] = counts.get(atom, 0) + 1
    return " ".join("%s%s%s" % (sym, "%+d" % ch if ch else "", "x%d" % n if n > 1 else "")
                    for (sym, ch), n in sorted(counts.items()))


def doc_fragments(doc):
    return doc.molecules


def atoms_of(path):
    mol = Chem.MolFromMolFile(path, removeHs=False, sanitize=False)
    if mol is None:
        raise Mismatch("the program's molfile of what it read back cannot be read")
    mol.UpdatePropertyCache(strict=False)
    return [(a.GetSymbol(), a.GetFormalCharge(), a.GetNumRadicalElectrons(), a.GetTotalNumHs(),
             tuple(sorted(n.GetSymbol() for n in a.GetNeighbors()))) for a in mol.GetAtoms()]


def check_own(out, name, suffix, path):
    back = path + ".back.mol"
    error = path + ".back.error"
    if os.path.exists(error):
        raise Mismatch(open(error).read().strip())
    if not os.path.exists(back):
        raise Mismatch("not read back")
    original = atoms_of(os.path.join(out, name + ".mol"))
    again = atoms_of(back)
    if original == again:
        return "%d atoms alike" % len(original)
    if sorted(original) == sorted(again):
        return "%d atoms alike (in another order)" % len(original)
    missing = sorted(set(original) - set(again))[:3]
    extra = sorted(set(again) - set(original))[:3]
    raise Mismatch("%d atoms read back for %d; the document's %s, read %s" % (len(again), len(original), missing, extra))


# --- pictures ----------------------------------------------------------------------------------

class Grey:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data
        xs, ys = [], []
        for y in range(height):
            row = data[y * width:(y + 1) * width]
            dark = [x for x, v in enumerate(row) if v < 0x80]
            if dark:
                ys.append(y)
                xs.append(dark[0])
                xs.append(dark[-1])
        self.box = (min(xs), min(ys), max(xs), max(ys)) if xs else None

    def dark(self, x, y):
        return self.data[y * self.width + x] < 0x80

    def ink(self, x0, y0, x1, y1):
        n = 0
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.data[y * self.width:(y + 1) * self.width]
            n += sum(1 for v in row[max(0, x0):min(self.width, x1)] if v < 0x80)
        return n

    def cells(self, margin=0):
        """Whether each cell of a GRID x GRID grid over the ink holds ink; with a margin, the cell
        widened by that share of the ink's size (a line on a cell's edge counts on both sides)."""
        left, top, right, bottom = self.box
        w, h = right - left + 1, bottom - top + 1
        mx, my = int(round(margin * w)), int(round(margin * h))
        out = []
        for r in range(GRID):
            for c in range(GRID):
                x0, x1 = left + w * c // GRID, left + w * (c + 1) // GRID
                y0, y1 = top + h * r // GRID, top + h * (r + 1) // GRID
                out.append(self.ink(x0 - mx, y0 - my, max(x1, x0 + 1) + mx, max(y1, y0 + 1) + my) > 0)
        return out

    def to_box(self, fx, fy):
        left, top, right, bottom = self.box
        return left + fx * (right - left + 1), top + fy * (bottom - top + 1)


def read_pnm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    magic, width, height, maximum = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    pixels = data[at:]
    if magic == b"P5":
        grey = pixels[:width * height]
    elif magic == b"P6":
        grey = bytes((pixels[i] * 3 + pixels[i + 1] * 6 + pixels[i + 2]) // 10 for i in range(0, 3 * width * height, 3))
    else:
        raise Mismatch("unexpected picture %s" % magic)
    if maximum != 255 or len(grey) != width * height:
        raise Mismatch("a picture of %s levels" % maximum)
    return Grey(width, height, grey)


def rendered(suffix, path, work):
    """The picture as grey pixels, by the outside reader of its type; checks of the file on the way."""
    pnm = os.path.join(work, "picture.pnm")
    if suffix in ("eps", "preview.eps"):
        commands = [["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pgmraw", "-r96",
                     "-sOutputFile=" + pnm, path]]
    elif suffix == "wmf":
        commands = [["convert", "-density", "96", path, "-background", "white", "-flatten", "-colorspace", "Gray", "-depth", "8",
                     "pgm:" + pnm]]
    elif suffix == "png":
        commands = [["pngcheck", "-q", path], ["sh", "-c", "pngtopnm '%s' | ppmtopgm > '%s'" % (path, pnm)]]
    elif suffix == "tif":
        commands = [["tiffinfo", path], ["sh", "-c", "tifftopnm '%s' 2>/dev/null | ppmtopgm > '%s'" % (path, pnm)]]
    elif suffix == "gif":
        commands = [["giftext", path], ["sh", "-c", "giftopnm '%s' | ppmtopgm > '%s'" % (path, pnm)]]
    elif suffix == "bmp":
        commands = [["sh", "-c", "bmptopnm '%s' | ppmtopgm > '%s'" % (path, pnm)]]
    else:
        raise Mismatch("no reader")
    for command in commands:
        result = run(command)
        if result.returncode:
            raise Mismatch("%s: %s" % (command[0] if command[0] != "sh" else command[2].split()[0],
                                       (result.stderr or result.stdout).decode("latin-1").strip()[:200]))
    return read_pnm(pnm)


def framed_metafile(data):
    """The placeable metafile with a rectangle that draws nothing (no pen, no brush) over its frame,
    put after the records that set its window so that it is in the picture's units."""
    import struct
    if data[:4] != b"\xd7\xcd\xc6\x9a" or len(data) < 40:
        raise Mismatch("not a placeable metafile")
    left, top, right, bottom = struct.unpack("<hhhh", data[6:14])

    def record(function, *params):
        return struct.pack("<IH", 3 + len(params), function) + b"".join(struct.pack("<h", v) for v in params)
    frame = (record(0x02FA, 5, 0, 0, 0, 0) + record(0x012D, 0) + record(0x02FC, 1, 0, 0, 0) + record(0x012D, 1) +
             record(0x041B, bottom, right, top, left) + record(0x01F0, 0) + record(0x01F0, 1))
    at = 40
    while at + 6 <= len(data):
        size, function = struct.unpack("<IH", data[at:at + 6])
        if size < 3 or function not in (0x0103, 0x020B, 0x020C):  # map mode, window origin and extent
            break
        at += 2 * size
    header = bytearray(data[22:40])
    struct.pack_into("<I", header, 6, struct.unpack("<I", bytes(header[6:10]))[0] + len(frame) // 2)
    struct.pack_into("<H", header, 10, max(struct.unpack("<H", bytes(header[10:12]))[0], 2))
    return data[:22] + bytes(header) + data[40:at] + frame + data[at:]


def arrow_head(picture, fbox):
    """Which way the arrow in the box points: from the base of its head toward the tip."""
    x0, y0 = picture.to_box(fbox[0], fbox[1])
    x1, y1 = picture.to_box(fbox[2], fbox[3])
    x0, x1, y0, y1 = int(x0), int(x1) + 1, int(y0), int(y1) + 1
    heights = {x: sum(1 for y in range(max(0, y0), min(picture.height, y1)) if picture.dark(x, y))
               for x in range(max(0, x0), min(picture.width, x1))}
    inked = [x for x, h in heights.items() if h]
    if not inked:
        raise Mismatch("no arrow where the window shows it")
    # The head is the tallest ink, at its base; the shaft runs from there away from the tip and
    # is longer than the head, so the centre of the ink lies on the shaft's side of the base.
    tallest = max(heights[x] for x in inked)
    base = [x for x in inked if heights[x] >= 0.9 * tallest]
    base_x = sum(base) / len(base)
    centre = sum(x * heights[x] for x in inked) / sum(heights[x] for x in inked)
    return "left" if centre > base_x else "right"


def check_picture(out, name, suffix, path, work):
    screen = read_pnm(os.path.join(out, name + ".screen.pgm"))
    picture = rendered(suffix, path, work)
    if picture.box is None:
        raise Mismatch("the picture is blank")
    if suffix == "wmf":
        # The reader draws the metafile over its frame: a rectangle over the frame that draws
        # nothing changes no pixel. (A reader that fits the picture to its drawing records, text not
        # counted, stretches a picture whose lines do not reach its frame and cuts off its labels.)
        framed = os.path.join(work, "framed.wmf")
        with open(path, "rb") as f, open(framed, "wb") as g:
            g.write(framed_metafile(f.read()))
        other = rendered(suffix, framed, work)
        moved = sum(1 for a, b in zip(picture.data, other.data) if (a < 0x80) != (b < 0x80))
        if (other.width, other.height) != (picture.width, picture.height) or moved:
            raise Mismatch("drawn larger than its frame: %d pixels move when the frame is drawn" % moved)
    sw, sh = screen.box[2] - screen.box[0] + 1, screen.box[3] - screen.box[1] + 1
    pw, ph = picture.box[2] - picture.box[0] + 1, picture.box[3] - picture.box[1] + 1
    if abs((pw / ph) / (sw / sh) - 1) > 0.1:
        raise Mismatch("ink %dx%d, the window's %dx%d: other proportions" % (pw, ph, sw, sh))
    # A cell inked in one picture agrees when the other has ink in it or within 1.5 % of the
    # ink's size of it: a pixel's shift of a line on a cell's edge is no difference.
    a, b = screen.cells(), picture.cells()
    wide_a, wide_b = screen.cells(0.015), picture.cells(0.015)
    only_screen = sum(1 for x, y in zip(a, wide_b) if x and not y)
    only_picture = sum(1 for x, y in zip(b, wide_a) if x and not y)
    same = 1 - (only_screen + only_picture) / len(a)
    if same < AGREEMENT:
        raise Mismatch("%.0f%% of a %dx%d grid alike (%d cells inked only in the window, %d only in the picture)"
                       % (100 * same, GRID, GRID, only_screen, only_picture))
    detail = "%.0f%% of the grid alike, %dx%d px" % (100 * same, picture.width, picture.height)
    lines = [line.split() for line in open(os.path.join(out, name + ".info"), encoding="latin-1").read().splitlines()
             if line.strip()]
    # Every label and caption has its ink in the picture where the window shows it.
    scale = pw / sw
    labels = 0
    for fields in lines:
        if fields[0] != "label" or len(fields) < 5:
            continue
        box = [int(v) for v in fields[1:5]]
        text = fields[5] if len(fields) > 5 else ""
        want = screen.ink(box[0], box[1], box[2] + 1, box[3] + 1)
        if want == 0:
            continue
        x0, y0 = picture.to_box((box[0] - screen.box[0]) / sw, (box[1] - screen.box[1]) / sh)
        x1, y1 = picture.to_box((box[2] + 1 - screen.box[0]) / sw, (box[3] + 1 - screen.box[1]) / sh)
        m = max(2, int(round(2 * scale)))
        got = picture.ink(int(x0) - m, int(y0) - m, int(x1) + m, int(y1) + m)
        if got < 0.3 * want * scale:
            raise Mismatch("the label %r is missing (%d dark pixels where the window shows %d)" % (text, got, want))
        labels += 1
    if labels:
        detail += ", %d labels" % labels
    info = next((f for f in lines if f[0] == "graphic"), [])
    if info and name.startswith("esterification"):
        box = [int(v) for v in info[1:5]]
        fbox = ((box[0] - screen.box[0]) / sw, (box[1] - screen.box[1]) / sh,
                (box[2] - screen.box[0]) / sw, (box[3] - screen.box[1]) / sh)
        want, got = arrow_head(screen, fbox), arrow_head(picture, fbox)
        if want != got:
            raise Mismatch("the arrow points %s, in the window %s" % (got, want))
        detail += ", arrow points " + got
    return detail


# --- the matrix --------------------------------------------------------------------------------

def check_row(out, corpus, name, suffix, work, documents):
    path = os.path.join(out, name + "." + suffix)
    if suffix == "rxn" and os.path.exists(path + ".error") and "status 561" in open(path + ".error").read():
        if name not in documents:
            documents[name] = corpus_document(corpus, name, out)
        if not documents[name].is_reaction:
            return "refused, no reaction arrow (561)"
    if os.path.exists(path + ".error"):
        raise Mismatch("not written: " + (open(path + ".error").read().strip() or "(the note of its status is empty)"))
    if not os.path.exists(path):
        raise Mismatch("not written")
    if suffix in PICTURES:
        return check_picture(out, name, suffix, path, work)
    if suffix in OWN_READER:
        return check_own(out, name, suffix, path)
    if name not in documents:
        documents[name] = corpus_document(corpus, name, out)
    doc = documents[name]
    return {"mol": check_mol, "rxn": check_rxn, "smi": check_smi, "ct": check_ct}[suffix](doc, path)


def main():
    out, corpus = sys.argv[1], sys.argv[2]
    names = sorted(os.path.basename(p)[:-len(".screen.pgm")] for p in glob.glob(os.path.join(out, "*.screen.pgm")))
    if not names:
        print("exchange matrix: nothing written in %s" % out)
        return 1
    rows = passed = expected = 0
    unexpected = []
    documents = {}
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            for suffix in FORMATS:
                rows += 1
                reader = READERS.get(suffix, "the program's own reader")
                listed = EXPECTED_FAILURES.get((name, suffix))
                try:
                    detail = check_row(out, corpus, name, suffix, work, documents)
                    ok = True
                except Mismatch as e:
                    detail, ok = str(e), False
                except Exception as e:  # a reader's own failure on a damaged file
                    detail, ok = "%s: %s" % (type(e).__name__, e), False
                if ok and not listed:
                    passed += 1
                    verdict = "pass"
                elif not ok and listed:
                    expected += 1
                    verdict = "expected failure (%s)" % listed
                elif ok:
                    verdict = "PASSES, but is listed as an expected failure: take it off the list"
                    unexpected.append((name, suffix))
                else:
                    verdict = "FAIL"
                    unexpected.append((name, suffix))
                print("%-30s %-12s %-30s %s: %s" % (name, suffix, reader, verdict, detail))
    for name, suffix in sorted(EXPECTED_FAILURES):
        if name not in names:
            print("%-30s %-12s listed as an expected failure but not written" % (name, suffix))
            unexpected.append((name, suffix))
    print("exchange matrix: %d rows, %d passed, %d expected failures, %d unexpected" %
          (rows, passed, expected, len(unexpected)))
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
