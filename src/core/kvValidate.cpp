// Molecule validation and repair: the pass loop of kvMolecule::Validate and
// the per-atom and per-bond checks of every atom and bond class.
#include "core/kvValidate.h"

#include "core/kvCTab.h"
#include "core/kvDelocAtom.h"
#include "core/kvGlobals.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvQueryText.h"
#include "core/kvSuperatom.h"
#include "core/kvVarAttachAtom.h"
#include "core/kvPerceptionEngine.h"

#include <memory>

// --- Context --------------------------------------------------------------------

bool kvValidationContext::Fail(kvErr* err) {
    // Takes ownership of err in both cases. The first error stays because it describes the problem
    // that ended the check; a later one, often a consequence, is dropped.
    if (error)
        delete err;
    else
        error = err;
    return repair;
}

// The slot has to be emptied along with the handover, otherwise the destructor would delete the
// error a second time and the next Fail would discard its own.
kvErr* kvValidationContext::TakeError() {
    kvErr* taken = error;
    error = nullptr;
    return taken;
}

// --- Atoms ------------------------------------------------------------------------

namespace {
constexpr int kMinCharge = -4095;
constexpr int kMaxCharge = 4095; // 4094 and 4095 are the query charge codes
constexpr int kMaxExtSter = 3;
constexpr int kMaxMstSter = 4;
constexpr int kMaxRxnCtrStatus = 7;
constexpr int kMaxGStereo = 9;
constexpr int kMaxUnsaturation = 4;
constexpr int kMaxRingBonds = 20;
constexpr int kFirstQueryStatus = 4; // reaction-centre statuses 4 and up count as query properties

// A double bond takes only the "either" code; single and dative bonds every
// code; the schematic dash and the wavy cut fit any bond.
bool GStereoFitsOrder(int code, int order) {
    // These codes pass whatever the order is, so they are tested before it.
    if (code == kvGStereo_None || code == kvGStereo_SchematicDash || code == kvGStereo_WavyCut) return true;
    if (order == kvBond_Single || order == kvBond_Dative) return true;
    return order == kvBond_Double && code == kvGStereo_Either;
}
} // namespace

// The mapping checks of one atom of a reaction; m is the mapped atom.
static bool CheckMapping(kvAtom& atom, kvValidationContext& ctx, int16_t index) {
    kvMolecule& mol = *ctx.molecule;
    // Mapped atoms are stored one higher than their index, with 0 for unmapped: a stored 5 means
    // atom 4. Subtracting first lets the index checks below work on m directly.
    const int16_t m = static_cast<int16_t>(atom.GetMappedAtom() - 1);
    if (m == index || !mol.IsValidAtomIndex(m) || !mol.GetAtom(m)) {
        if (ctx.repair) {
            atom.SetMappedAtom(0);
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format("Atom %d is mapped to an illegal atom # [%d]", index, m));
    }
    kvAtom& partner = *mol.GetAtom(m);
    // The two atoms point at each other, which is right only between different molecules of the
    // reaction. Fragment numbers come from perception, so this branch perceives the molecule and
    // throws if that fails.
    if (partner.GetMappedAtom() == index + 1) {
        const kvPerception* perception = mol.PerceiveOrThrow();
        const kvPerceptionEngine& engine = kvPerceptionEngine_Required();
        if (engine.fragmentOfAtom(*perception, index) != engine.fragmentOfAtom(*perception, m)) return true;
        if (ctx.repair) {
            atom.SetMappedAtom(0);
            partner.SetMappedAtom(0);
            ctx.MarkChanged();
        }
        return ctx.Fail(
            kvErr::Format("Atoms %d and %d are mapped to each other, but are in same molecule", index, m));
    }
    if (ctx.repair) {
        // Completes a one-sided map only towards a higher-numbered, still unmapped atom of the
        // same type. If atom 2 stores 6 (atom 5) and atom 5 stores 0, atom 5 receives 3. In the
        // other cases this atom's own map is dropped, so the partner's existing map is not
        // overwritten.
        if (m > index && partner.GetMappedAtom() == 0 && partner.GetType() == atom.GetType())
            partner.SetMappedAtom(static_cast<int16_t>(index + 1));
        else
            atom.SetMappedAtom(0);
        ctx.MarkChanged();
    }
    return ctx.Fail(kvErr::Format("Atom %d's map to atom %d is not reciprocated", index, m));
}

// Holds the checks that several atom classes share, and stops at the first problem. A repair also
// ends the check, and the caller's next pass looks for further problems. True can therefore mean
// either valid or repaired, and callers must ask ctx.HasError() to tell them apart.
bool kvAtom::CheckCommon(kvValidationContext& ctx, int16_t index) {
    if (!IsDeloc() && m_type == kvType_DelocDummy) {
        if (ctx.repair) {
            m_type = kvType_Carbon;
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format(
            "(Program Error) Atom %d thought it was a delocalized region -- changed to carbon", index));
    }
    if (m_charge < kMinCharge || m_charge > kMaxCharge) {
        // The value is copied before the repair overwrites it, so that the message names the
        // illegal one.
        const int charge = m_charge;
        if (ctx.repair) {
            m_charge = 0;
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format("Atom %d has illegal charge %d", index, charge));
    }
    if (const int code = GetExtSter(); code > kMaxExtSter) {
        if (ctx.repair) {
            SetExtSter(0);
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format("Atom %d has illegal external stereo code [%d]", index, code));
    }
    if (const int code = GetMstSter(); code > kMaxMstSter) {
        if (ctx.repair) {
            SetMstSter(kvStereo_NotPerceived);
            ctx.MarkChanged();
        }
        return ctx.Fail(
            kvErr::Format("(Prog Err) Atom %d has illegal (internal) stereo code [%d]", index, code));
    }
    // The checks below need the neighbours and the reaction, so an atom checked alone, without a
    // molecule or an index, is done here.
    if (!ctx.molecule || index < 0) return true;

    const int orderSum = ctx.molecule->GetCTab(kvErr_Throw)->BondOrderSum(index);
    // The valence is stored one higher than meant, leaving 0 for "not set" and 1 for a valence of
    // zero. A stored 3 means valence 2; with bonds adding up to 3, the test 2 < 3 holds and the
    // setting is rejected. A valence larger than the bond sum is accepted.
    if (m_valence != 0 && m_valence - 1 < orderSum) {
        const int meant = m_valence - 1;
        if (ctx.repair) {
            m_valence = 0;
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format("Atom %d has nonsensical special-valence setting: %d", index, meant));
    }
    if ((ctx.options & kvValidate::NoMarkNoMap) == 0 && m_mappedAtom != 0 && ctx.molecule->IsReaction())
        return CheckMapping(*this, ctx, index);
    return true;
}

// A plain atom must not carry a query type. The repair swaps in a kvQueryAtom at the same index
// and still reports 2060, so the change shows up as a repair and leads to another pass.
bool kvAtom::Validate(kvValidationContext& ctx, int16_t index) {
    const bool result = CheckCommon(ctx, index);
    if (ctx.HasError()) return result;
    if (!kvGlobals::Instance().QueryTypes.Contains(m_type)) return true;
    // Copied while this object still exists; the report after the replacement uses only locals and
    // the context.
    const int type = m_type;
    if (ctx.repair && index >= 0 && ctx.molecule) {
        // The query atom replaces this one: nothing of this object is used below.
        kvQueryAtom* query = ctx.molecule->MakeQueryAtom(index);
        query->Validate(ctx, index);
        // The nested check may have left its own error in the slot. It has to go, or Fail would
        // keep it and delete the 2060 below.
        delete ctx.TakeError();
        ctx.MarkChanged();
    }
    return ctx.Fail(new kvErr(2060, static_cast<int>(index), type));
}

// Repairs made without a message; each sets changed.
static void TidyQueryAtom(kvQueryAtom& atom, kvValidationContext& ctx) {
    // Only an element list may hold types. These three entries are not accepted as members of a
    // list, and for any other atom type the whole set is cleared.
    kvSet& types = atom.GetTypes();
    if (atom.GetType() == kvType_ElementList) {
        bool removed = false;
        for (int bad : {0, int(kvType_ElementList), int(kvType_Halogen)}) {
            if (!types.Contains(bad)) continue;
            types.Remove(bad);
            removed = true;
        }
        if (removed) ctx.MarkChanged();
    } else if (!types.IsEmpty()) {
        types.Clear();
        ctx.MarkChanged();
    }
    if (atom.GetUnsaturation() < 0 || atom.GetUnsaturation() > kMaxUnsaturation) {
        atom.SetUnsaturation(kvUnsat_None);
        ctx.MarkChanged();
    }
    const kvRange& rings = atom.GetRingBondRange();
    // A range that is set must satisfy 0 <= low <= high <= 20. For example, 3 to 2 or 0 to 21 is
    // reset to unset, which then no longer counts as a query property.
    if (rings.IsSet() && (rings.high < rings.low || rings.low < 0 || rings.high > kMaxRingBonds)) {
        atom.SetRingBondRange(kvRange{});
        ctx.MarkChanged();
    }
}

// One of these is enough to justify a query atom. The test looks at what is set, not at the class
// of the object.
static bool HasQueryProperty(const kvQueryAtom& atom) {
    return kvGlobals::Instance().QueryTypes.Contains(atom.GetType()) || atom.GetHCountRange().IsSet() ||
           atom.GetSubCountRange().IsSet() || !atom.GetCharges().IsEmpty() || atom.GetCharge() == 4095 ||
           atom.GetUnsaturation() != kvUnsat_None || atom.GetRingBondRange().IsSet();
}

bool kvQueryAtom::Validate(kvValidationContext& ctx, int16_t index) {
    const bool result = CheckCommon(ctx, index);
    if (ctx.HasError()) return result;
    // Tidying comes before the property test because it can remove an atom's last query property:
    // if an illegal unsaturation was all the atom had, it is turned into a plain atom in this same
    // pass.
    if (ctx.repair) TidyQueryAtom(*this, ctx);
    if (HasQueryProperty(*this)) return true;
    if (ctx.repair && ctx.molecule && index >= 0) {
        // The plain atom is filled from this one before the replacement destroys it. After
        // ReplaceAtom no member may be read, so the report needs only the index and the context.
        auto plain = std::make_unique<kvAtom>();
        plain->Assign(*this);
        if (plain->GetType() == kvType_ElementList) plain->SetType(kvType_Carbon);
        ctx.molecule->ReplaceAtom(index, std::move(plain)); // deletes this atom
        ctx.MarkChanged();
    }
    return ctx.Fail(new kvErr(2072, static_cast<int>(index)));
}

bool kvDelocAtom::Validate(kvValidationContext& ctx, int16_t index) {
    const bool result = CheckCommon(ctx, index);
    if (ctx.HasError()) return result;
    if (m_type != kvType_DelocDummy) {
        const int type = m_type;
        if (ctx.repair) {
            m_type = kvType_DelocDummy;
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format("(Program Error) Deloc Rep %d had type %d (not %d)", index, type,
                                      int(kvType_DelocDummy)));
    }
    // Bond indexes run from 0 to GetNB() - 1, so comparing the highest member covers the whole
    // set. With no molecule there is no bond count, and only emptiness is tested.
    const bool outOfRange = ctx.molecule && m_bsBonds.LastMember() > ctx.molecule->GetNB() - 1;
    if (!m_bsBonds.IsEmpty() && !outOfRange) return true;
    if (ctx.repair) {
        m_bsBonds.Clear();
        ctx.MarkChanged();
    }
    return ctx.Fail(kvErr::Format("(Program Error) Deloc Rep node %d had nonsensical a/b list", index));
}

bool kvVarAttachAtom::Validate(kvValidationContext& ctx, int16_t index) {
    if (m_type != kvType_VarAttach) {
        const int type = m_type;
        if (ctx.repair) {
            m_type = kvType_VarAttach;
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format("(Program Error) Variable attachment node %d had type %d (not %d)",
                                      index, type, int(kvType_VarAttach)));
    }
    // An empty set passes, as does an atom checked without its molecule. Otherwise the highest
    // member decides: with 10 atoms, a set holding 2, 9 and 12 is rejected because 12 is beyond
    // index 9.
    if (!ctx.molecule || m_asAtoms.IsEmpty() || m_asAtoms.LastMember() < ctx.molecule->GetNA()) return true;
    if (ctx.repair) {
        m_asAtoms.ClearFrom(ctx.molecule->GetNA());
        ctx.MarkChanged();
    }
    return ctx.Fail(kvErr::Format("Variable attachment atom references non-existent atom %d", index));
}

bool kvSuperatom::Validate(kvValidationContext& ctx, int16_t index) {
    const bool result = CheckCommon(ctx, index);
    if (ctx.HasError()) return result;
    if (m_type != kvType_Superatom) {
        const int type = m_type;
        if (ctx.repair) {
            m_type = kvType_Superatom;
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format("Atom %d is a superatom but had wrong type [%d]", index, type));
    }
    uint8_t fragmentChanged = 0;
    // The inner molecule is checked with option bits 0, so neither Repair nor Perceive carries
    // over. Its error goes straight into this context's slot, and its false answer makes the outer
    // pass fail even in repair mode. CheckCommon has left the slot empty at this point.
    const bool valid = m_fragment.Validate(0, ctx.Slot(), kvErr_Discard, &fragmentChanged);
    if (fragmentChanged) ctx.MarkChanged();
    return valid;
}

// --- Bonds ------------------------------------------------------------------------

bool kvBond::Validate(kvValidationContext& ctx, int16_t index) {
    if (m_order >= kvBond_Single && m_order <= kvBond_Delocalised) return CheckCommon(ctx, index);
    const int order = m_order;
    if (ctx.repair) {
        m_order = kvBond_Single;
        ctx.MarkChanged();
    }
    return ctx.Fail(new kvErr(2068, static_cast<int>(index), order));
}

// Checks shared by plain and query bonds, ending at the first problem. It may delete the bond it
// runs on, so a caller must test ctx.HasError() before it touches a member again.
bool kvBond::CheckCommon(kvValidationContext& ctx, int16_t index) {
    if (m_iatm1 == m_iatm2) {
        // The error is built first because it reads m_iatm1, which is gone once the bond has been
        // removed.
        kvErr* err = new kvErr(2064, static_cast<int>(m_iatm1), static_cast<int>(index));
        if (ctx.repair && ctx.molecule && index >= 0) {
            kvMolecule* mol = ctx.molecule;
            mol->RemoveBond(index); // deletes this bond
            mol->Compact();
            ctx.MarkChanged();
        }
        return ctx.Fail(err);
    }
    if (rxnCtrStatus < 0 || rxnCtrStatus > kMaxRxnCtrStatus) {
        const int status = rxnCtrStatus;
        if (ctx.repair) {
            rxnCtrStatus = 0;
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format("Bond %d's Reaction Center value [%d] out of range", index, status));
    }
    if (const int code = GetExtSter(); code > kMaxExtSter) {
        if (ctx.repair) {
            SetExtSter(0);
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format("Bond %d has illegal external stereo code [%d]", index, code));
    }
    if (const int code = GetMstSter(); code > kMaxMstSter) {
        if (ctx.repair) {
            SetMstSter(kvStereo_NotPerceived);
            ctx.MarkChanged();
        }
        return ctx.Fail(
            kvErr::Format("(Prog Err) Bond %d has illegal internal stereo code [%d]", index, code));
    }
    // Two separate faults share one repair: a code outside 0 to 9, and a legal code that does not
    // suit the bond order, such as a code other than "either" on a double bond, apart from the
    // three that fit everywhere.
    const int g = m_gstereo;
    const bool illegal = g < 0 || g > kMaxGStereo;
    if (!illegal && GStereoFitsOrder(g, m_order)) return true;
    if (ctx.repair) {
        SetGStereo(kvGStereo_None, -1);
        ctx.MarkChanged();
    }
    if (illegal)
        return ctx.Fail(
            kvErr::Format("Bond %d has illegal graphical stereo code [%d/%c]", index, g, kvGStereoChar(g)));
    return ctx.Fail(
        kvErr::Format("Bond %d has incompatible graphical stereo code [%d/%c]", index, g, kvGStereoChar(g)));
}

bool kvQueryBond::Validate(kvValidationContext& ctx, int16_t index) {
    const bool result = CheckCommon(ctx, index);
    if (ctx.HasError()) return result; // the bond may be gone
    // property records whether anything justifies a query bond; reported records that an illegal
    // order has already put an error into the slot, although the check went on.
    bool property = false;
    bool reported = false;
    // The flex order and the list of orders belong together: flex needs a non-empty list, and
    // every other order needs an empty one. Both mismatches end the check here.
    if (m_order == kvBond_Flex) {
        if (m_qOrders.IsEmpty()) {
            if (ctx.repair) {
                m_order = kvBond_Single;
                ctx.MarkChanged();
            }
            return ctx.Fail(kvErr::Format("(Query) bond %d is flex, but its flex list was empty", index));
        }
        property = true;
    } else if (!m_qOrders.IsEmpty()) {
        if (ctx.repair) {
            m_qOrders.Clear();
            ctx.MarkChanged();
        }
        return ctx.Fail(kvErr::Format("(Query) bond %d is not flex, but its flex list was defined", index));
    } else if (m_order == kvBond_Any) {
        property = true;
    } else if (m_order < kvBond_Single || m_order > kvBond_Flex) {
        // Reported, repaired, and the check goes on.
        const int order = m_order;
        if (ctx.repair) {
            m_order = kvBond_Single;
            ctx.MarkChanged();
        }
        // The answer is ignored on purpose of going on: the order is now single if repairs are
        // allowed, and the bond may still turn out to have no query property left. The final
        // return accounts for the error through reported.
        ctx.Fail(kvErr::Format("(Query) bond %d has illegal order %d", index, order));
        reported = true;
    }
    if (m_qBondTopology == kvTopology_Ring || m_qBondTopology == kvTopology_Chain) {
        property = true;
    } else if (m_qBondTopology != kvTopology_Any && ctx.repair) {
        // An unknown topology is reset without a message. It does not count as a property, so the
        // bond may be replaced by a plain one below.
        m_qBondTopology = kvTopology_Any;
        ctx.MarkChanged();
    }
    if (rxnCtrStatus >= kFirstQueryStatus) property = true;
    // With an error in the slot the answer must be the repair flag, since a plain true would be
    // read as a successful repair even when nothing was repaired.
    if (property) return reported ? ctx.repair : true;
    if (ctx.repair && ctx.molecule && index >= 0) {
        // As with atoms, the copy is made before the replacement destroys this bond. If an illegal
        // order was reported above, Fail keeps that first error and deletes the 2073.
        auto plain = std::make_unique<kvBond>();
        plain->Assign(*this);
        ctx.molecule->ReplaceBond(index, std::move(plain)); // deletes this bond
        ctx.MarkChanged();
    }
    return ctx.Fail(new kvErr(2073, static_cast<int>(index)));
}

// --- Molecule ---------------------------------------------------------------------

namespace {
// Repaired means that the pass stopped early after a change, so the rest of the molecule has not
// been looked at yet and another pass is needed.
enum class PassOutcome { Valid, Repaired, Failed };

// Only meaningful when the slot holds an error: the check's answer then tells a repair from a
// failure.
PassOutcome Outcome(bool checkResult) {
    return checkResult ? PassOutcome::Repaired : PassOutcome::Failed;
}

// Only a disposition that writes to a caller's slot can hold an earlier error; the other kinds
// answer false.
bool SlotHoldsError(kvErrDisposition disposition) {
    return disposition.IsOutSlot() && *disposition.SlotAddress() != nullptr;
}

// Two bonds from atom a to one neighbour: merged (orders summed up to 4) or
// the second dropped.
PassOutcome CheckDoubleBonds(kvMolecule& mol, kvCTab& table, kvValidationContext& ctx, int16_t a) {
    const int n = table.NumNeighbours(a);
    for (int m = 0; m < n; ++m) {
        for (int t = m + 1; t < n; ++t) {
            const int16_t neighbour = table.NeighbourAtom(a, m);
            if (table.NeighbourAtom(a, t) != neighbour) continue;
            ctx.Fail(new kvErr(2065, static_cast<int>(a), static_cast<int>(neighbour)));
            if (!ctx.repair) return PassOutcome::Failed;
            kvBond* b1 = mol.GetBond(table.NeighbourBond(a, m));
            const int16_t b2 = table.NeighbourBond(a, t);
            // Both orders are read before either bond changes. A double and a single bond give 3
            // and become one triple bond; a triple and a double give 5, over the limit, so the
            // first bond stays triple and the second is simply removed.
            const int sum = b1->GetOrder() + mol.GetBond(b2)->GetOrder();
            if (sum <= kvBond_Quadruple) b1->SetOrder(sum);
            mol.RemoveBond(b2);
            // Removing and compacting can renumber bonds, so the table no longer matches the
            // molecule. Returning at once makes the next pass fetch the table again before looking
            // at further neighbours.
            mol.Compact();
            ctx.MarkChanged();
            return PassOutcome::Repaired;
        }
    }
    return PassOutcome::Valid;
}
} // namespace

// One pass of the checks; a problem leaves its error in the context's slot.
static PassOutcome RunValidationPass(kvMolecule& mol, kvValidationContext& ctx, kvErrDisposition warn) {
    delete ctx.TakeError();
    // The table clears the byte it is given before it repairs anything, so it
    // gets one of its own.
    uint8_t tableChanged = 0;
    kvCTab* table = mol.GetCTab(ctx.Slot(), warn, ctx.repair, &tableChanged);
    if (tableChanged) ctx.MarkChanged();
    if (!table) return PassOutcome::Failed;

    bool queryFound = false;
    for (int16_t i = 0; i < mol.GetNA(); ++i) {
        kvAtom* atom = mol.GetAtom(i);
        if (!atom) continue;
        const bool result = atom->Validate(ctx, i);
        if (ctx.HasError()) return Outcome(result);
        if (mol.GetAtom(i)->IsQuery()) queryFound = true;
        // Runs after the atom's own check has passed, so the table still describes the molecule
        // when its neighbours are compared.
        const PassOutcome doubled = CheckDoubleBonds(mol, *table, ctx, i);
        if (doubled != PassOutcome::Valid) return doubled;
    }
    for (int16_t j = 0; j < mol.GetNB(); ++j) {
        kvBond* bond = mol.GetBond(j);
        if (!bond) continue;
        const bool result = bond->Validate(ctx, j);
        if (ctx.HasError()) return Outcome(result);
        if (mol.GetBond(j)->IsQuery()) queryFound = true;
    }

    // The molecule's query flag must agree with what the loops found. This can only be judged
    // here, after every atom and bond has passed. A flag that is set without any query atom or
    // bond is reported as 'T' against 'F' and cleared under repair.
    if (queryFound != mol.ContainsQuery()) {
        const char was = mol.ContainsQuery() ? 'T' : 'F';
        ctx.Fail(new kvErr(2067, was, was == 'T' ? 'F' : 'T'));
        if (!ctx.repair) return PassOutcome::Failed;
        mol.SetContainsQuery(queryFound);
        ctx.MarkChanged();
        return PassOutcome::Repaired;
    }
    // Comes after the flag has been compared with the contents, so a stale flag cannot cause a
    // refusal. It fails in repair mode too, as there is nothing to repair.
    if ((ctx.options & kvValidate::RefuseQuery) && mol.ContainsQuery()) {
        ctx.Fail(new kvErr(2063));
        return PassOutcome::Failed;
    }
    // Perception runs last, on a structure that has passed all the checks. The Validated mark lets
    // later calls of Validate return at once, so it is set only after perception succeeds.
    if (ctx.options & kvValidate::Perceive) {
        if (!mol.Perceive(ctx.Slot())) return PassOutcome::Failed;
        if ((ctx.options & kvValidate::NoMarkNoMap) == 0) mol.SetValidated(true);
    }
    return PassOutcome::Valid;
}

// Delocalised systems without a Kekule form count their hydrogens by the
// per-bond rule; the first such atom is named.
static void WarnOfMissingKekuleForms(kvMolecule& mol, kvErrDisposition warn) {
    // Skips the warning when there is no table to ask, when messages are turned down, or when the
    // caller's slot already holds an earlier warning that should stay.
    if (!mol.HasCTab() || kvGlobals::Instance().QuietLevel != 0 || SlotHoldsError(warn)) return;
    const kvSet& atoms = mol.GetCTab(kvErr_Discard)->NoKekuleFormAtoms();
    if (atoms.IsEmpty()) return;
    kvErr_Deliver(warn, kvErr::Format(".w.Delocalized bonds at atom %d have no Kekule form; "
                                      "hydrogens are counted from the bond types",
                                      static_cast<int>(atoms.FirstMember())));
}

// Repeats whole passes until one finds nothing, a problem cannot be repaired, or the pass limit is
// exceeded. Each repaired problem costs one pass and becomes a "Patched" warning; the final
// failure goes to err. Without the Repair option the first problem ends the loop.
bool kvMolecule::Validate(uint32_t options, kvErrDisposition err, kvErrDisposition warn, uint8_t* changed) {
    if (changed) *changed = 0;
    // Must come before any member is read, since the object may already have been destroyed.
    if (!kvObject::IsLive(this)) return kvErr_DeliverText(err, "Deceased mol");
    kvGlobals& globals = kvGlobals::Instance();
    // A molecule marked Validated answers true without a check, whatever the options ask for,
    // RefuseQuery included.
    if (IsValidated() || globals.SkipValidation()) return true;

    // Remembered before FreshCTab drops the table, because it decides at both exits whether the
    // table built by the passes stays: a caller who had none gets the molecule back without one.
    const bool hadCTab = HasCTab();
    kvValidationContext ctx(options, this, changed);
    // Deleting the table cannot fail: its destructor does not throw.
    if (options & kvValidate::FreshCTab) DropCTab();

    for (int pass = 0;; ++pass) {
        const PassOutcome outcome = RunValidationPass(*this, ctx, warn);
        if (outcome == PassOutcome::Valid) {
            WarnOfMissingKekuleForms(*this, warn);
            if (!hadCTab) DropCTab();
            return true;
        }
        kvLog << "Validation error";
        if (ctx.error) kvLog << ": " << ctx.error->Text();
        kvLog.EndLine();

        // Immediate reporting gets the small limit, so a user is not flooded with messages. Passes
        // count from 0, so with 5 up to six repairs are accepted and a seventh one ends in
        // failure; with 500 it is 501.
        const int limit = globals.QuietLevel == 0 && warn.Code() == kvErr_ReportNow ? 5 : 500;
        if (outcome == PassOutcome::Repaired && pass <= limit) {
            // Perceived data described the structure before the repair and must not be used by the
            // next pass.
            DiscardPerception(false);
            kvErr* error = ctx.TakeError();
            // A warning slot has room for one error, so the first patch is kept and later ones are
            // deleted.
            if (SlotHoldsError(warn) || globals.QuietLevel != 0)
                delete error;
            else
                kvErr_Deliver(warn, kvErr_WrapFormat(error, "Patched"));
            continue;
        }

        kvErr* error = ctx.TakeError();
        // A real failure is wrapped in 2062 and given severity Error. Running out of passes while
        // repairs still succeed leaves the last problem unwrapped and lowers it to Warning, but
        // the function answers false in both cases.
        if (outcome == PassOutcome::Failed) error = kvErr_Wrap(error, 2062);
        if (!error) error = new kvErr(2062);
        error->SetSeverity(outcome == PassOutcome::Failed ? kvErr::Error : kvErr::Warning);
        // A "Patched" warning from an earlier pass is withdrawn when validation fails in the end.
        // The slot is also set to null, so the caller does not see the deleted object.
        if (SlotHoldsError(warn)) {
            delete *warn.SlotAddress();
            *warn.SlotAddress() = nullptr;
        }
        kvErr_Deliver(err, error);
        if (!hadCTab) DropCTab();
        return false;
    }
}
