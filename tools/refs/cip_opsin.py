#!/usr/bin/python3
"""Reference CIP descriptors taken from stereo names.

Reads src/perception/tests/data/cip/cip_names.txt (key <TAB> name), turns
every name into a structure with the name-to-structure program of Debian's
libopsin-java, lets RDKit draw it with wedges exactly as cip_rdkit.py does,
and writes src/perception/tests/data/cip_opsin.txt, one line a name:

    key <TAB> atoms=... <TAB> bonds=... <TAB> cip=... <TAB> ez=...
        <TAB> name=<the name> <TAB> descriptors=<R,S,...>

atoms, bonds, cip and ez are the fields of cip_rdkit.txt (cip and ez are
RDKit's own labels of the drawing, kept for diagnosis only). descriptors is
the reference: the sorted multiset of R, S, r, s, E, Z written in the name.
Lines "#! key name - ours=X ref=Y reason" of the names file list the known
disagreements with our labeler and are copied into the answers.

A name the converter rejects, or whose drawing RDKit labels with a different
multiset, is reported on stderr; a rejected name stops the run.

Regenerating is a manual step: install libopsin-java (apt-get install -y
libopsin-java), run with the system Python (/usr/bin/python3, which has
python3-rdkit) and review the diff.
"""
import os
import re
import subprocess
import sys

from rdkit import Chem, rdBase

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cip_rdkit import describe  # noqa: E402  (the shared drawing form)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "src", "perception", "tests", "data")
JAR = "/usr/share/java/opsin-cli.jar"

# One descriptor of a name's stereo prefix: optional locant, then the letter.
DESCRIPTOR = re.compile(r"^(?:\d+[a-z]?'*)?([RSrsEZ])$")
GROUP = re.compile(r"[(\[]([^()\[\]]*)[)\]]")


def name_descriptors(name):
    """The multiset of R, S, r, s, E, Z in the name's stereo groups, sorted."""
    out = []
    for group in GROUP.findall(name):
        items = [item.strip() for item in group.split(",")]
        matches = [DESCRIPTOR.match(item) for item in items]
        if items and all(matches):
            out.extend(m.group(1) for m in matches)
    return sorted(out)


def to_smiles(names):
    """Line notation for every name, by one run of the converter."""
    if not os.path.exists(JAR):
        raise SystemExit("%s is missing: apt-get install -y libopsin-java" % JAR)
    run = subprocess.run(["java", "-jar", JAR, "-osmi"], input="\n".join(names) + "\n",
                         capture_output=True, text=True, check=True)
    smiles = run.stdout.split("\n")[:len(names)]
    if len(smiles) != len(names):
        raise SystemExit("converter gave %d answers for %d names" % (len(smiles), len(names)))
    return smiles


def rdkit_descriptors(line):
    fields = dict(f.split("=", 1) for f in line.split("\t")[1:])
    labels = []
    for key in ("cip", "ez"):
        labels.extend(item.split(":")[1] for item in fields[key].split(",") if item)
    return sorted(labels)


def main():
    source = os.path.join(DATA, "cip", "cip_names.txt")
    entries, known = [], []
    with open(source) as fixtures:
        for line in fixtures:
            line = line.rstrip("\n")
            if line.startswith("#!"):
                known.append(line)
            elif line and not line.startswith("#"):
                key, name = line.split("\t")[:2]
                entries.append((key, name))
    smiles = to_smiles([name for _, name in entries])
    failed = False
    lines = ["# OPSIN names (libopsin-java) drawn by RDKit %s for cip/cip_names.txt "
             "(tools/refs/cip_opsin.py)" % rdBase.rdkitVersion]
    lines.extend(known)
    for (key, name), smi in zip(entries, smiles):
        if not smi or Chem.MolFromSmiles(smi) is None:
            sys.stderr.write("%s: the converter cannot read %r\n" % (key, name))
            failed = True
            continue
        ref = name_descriptors(name)
        line = describe(key, smi)
        if rdkit_descriptors(line) != ref:
            sys.stderr.write("%s: RDKit labels %s, the name says %s\n"
                             % (key, ",".join(rdkit_descriptors(line)), ",".join(ref)))
        lines.append("%s\tname=%s\tdescriptors=%s" % (line, name, ",".join(ref)))
    if failed:
        return 1
    with open(os.path.join(DATA, "cip_opsin.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
