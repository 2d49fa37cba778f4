// Binary records of atoms, bonds and molecules on a kvStream, and the stream
// operators that write one object after the stream header or read a new one.
// One transfer routine per class serves both directions.
#pragma once

#include <iosfwd>
#include <memory>

class kvAtom;
class kvBond;
class kvMolecule;
class kvStream;

// The record of the object's own class (no type byte), in the stream's
// direction. Reading a molecule replaces its contents; format errors throw
// std::runtime_error ("Bad mol format" and the like). Writing a molecule
// with empty atom or bond slots throws std::runtime_error before any byte
// is written.
void kvTransferAtom(kvStream& stream, kvAtom& atom);
void kvTransferBond(kvStream& stream, kvBond& bond);
void kvTransferMolecule(kvStream& stream, kvMolecule& molecule);

// Write: header, type byte, record. A stream failure shows in out's state.
std::ostream& kvWriteAtom(std::ostream& out, const kvAtom& atom);
std::ostream& kvWriteBond(std::ostream& out, const kvBond& bond);
std::ostream& kvWriteMolecule(std::ostream& out, const kvMolecule& molecule);

// Read: header, type byte, a new object of that type stored in the out
// parameter, then its record. When the record fails (exception or short
// input, which sets in's fail bit) the out parameter already holds the
// partly read object.
std::istream& kvReadAtom(std::istream& in, std::unique_ptr<kvAtom>& atom);
std::istream& kvReadBond(std::istream& in, std::unique_ptr<kvBond>& bond);
std::istream& kvReadMolecule(std::istream& in, std::unique_ptr<kvMolecule>& molecule);
