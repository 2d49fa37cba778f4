#!/usr/bin/python3
"""RDKit's verdict on the stereo of our fresh layouts.

Every structure of the formats corpus that has configurations (Kekule notation) is laid out by
the layout driver (sdg_run, native build) from its SMILES; RDKit reads each molfile written,
perceives the configurations from coordinates and wedges, and compares its canonical isomeric
SMILES with the one of the input SMILES. The verdicts go to
src/layout/tests/data/stereo_rdkit.txt, one line a structure: name <TAB> same|different.

    /usr/bin/python3 tools/refs/layout_stereo_rdkit.py [build folder, default build/native]

Manual, like every reference script; review the diff. The layout test checks the same property
with our own perception against RDKit's stored CIP labels, on every run.
"""
import os
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger

RDLogger.DisableLog('rdApp.*')
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(ROOT, 'src', 'formats', 'tests', 'data', 'corpus')
OUT = os.path.join(ROOT, 'src', 'layout', 'tests', 'data', 'stereo_rdkit.txt')


def data_lines(name):
    with open(os.path.join(CORPUS, name)) as f:
        return [line.rstrip('\n').split('\t') for line in f if line.strip() and not line.startswith('#')]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'native')
    driver = os.path.join(build, 'bin', 'sdg_run')
    smiles = {f[0]: f[1] for f in data_lines('corpus.smi')}
    names = [f[0] for f in data_lines('corpus_rdkit.txt') if len(f) >= 7 and f[1] == 'K' and f[6]]
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, 'in.smi')
        with open(source, 'w') as f:
            for name in names:
                f.write(f'{smiles[name]} {name}\n')
        result = subprocess.run([driver, source, os.path.join(work, 'out.sdf')], capture_output=True, text=True)
        if result.returncode == 2:
            sys.exit(result.stderr)
        supplier = Chem.SDMolSupplier(os.path.join(work, 'out.sdf'), sanitize=True, removeHs=False)
        lines, same = [], 0
        for name, mol in zip(names, supplier):
            want = Chem.MolToSmiles(Chem.MolFromSmiles(smiles[name]))
            got = Chem.MolToSmiles(mol) if mol is not None else '(unreadable)'
            verdict = 'same' if got == want else 'different'
            same += verdict == 'same'
            lines.append(f'{name}\t{verdict}' + ('' if verdict == 'same' else f'\t{got}\t{want}'))
    with open(OUT, 'w') as f:
        f.write(f'# RDKit {Chem.rdBase.rdkitVersion} canonical isomeric SMILES of sdg_run molfiles against the input '
                f'SMILES (tools/refs/layout_stereo_rdkit.py): {same} of {len(lines)} the same\n')
        f.write('\n'.join(lines) + '\n')
    print(f'{same} of {len(lines)} the same')


if __name__ == '__main__':
    main()
