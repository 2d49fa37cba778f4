// Molecule validation: the option bits of kvMolecule::Validate and the context
// that the per-atom and per-bond checks receive.
#pragma once

#include "core/kvErr.h"

#include <cstdint>

class kvMolecule;

// Option bits of kvMolecule::Validate.
namespace kvValidate {
constexpr uint32_t RefuseQuery = 1;  // a query molecule fails with 2063
constexpr uint32_t Perceive = 2;     // perceive after the checks, then mark Validated
constexpr uint32_t FreshCTab = 4;    // drop the connection table first
constexpr uint32_t Repair = 8;       // fix what can be fixed and check again
constexpr uint32_t NoMarkNoMap = 16; // do not mark Validated; skip the atoms' mapping checks
} // namespace kvValidate

// Handed to every atom and bond check. The first check that finds a problem
// puts its error into the slot, which ends the pass; its answer then says
// whether it repaired (true) or failed (false).
struct kvValidationContext {
    uint32_t options = 0;
    kvMolecule* molecule = nullptr; // null when an atom or bond is checked alone
    bool repair = false;
    kvErr* error = nullptr; // owned while set
    uint8_t* changed = nullptr;
    uint8_t ownChanged = 0;

    kvValidationContext(uint32_t opts, kvMolecule* mol, uint8_t* changedByte)
        : options(opts), molecule(mol), repair((opts & kvValidate::Repair) != 0),
          changed(changedByte ? changedByte : &ownChanged) {}
    ~kvValidationContext() { delete error; }
    kvValidationContext(const kvValidationContext&) = delete;
    kvValidationContext& operator=(const kvValidationContext&) = delete;

    bool HasError() const { return error != nullptr; }
    // Stores err in the empty slot (a second error is deleted) and answers
    // the repair flag, the usual result of a check that found a problem.
    bool Fail(kvErr* err);
    void MarkChanged() { *changed = 1; }
    kvErrDisposition Slot() { return kvErrDisposition(&error); }
    // Hands the slot's error over to the caller and empties the slot.
    kvErr* TakeError();
};
