// The SMILES and SLN writer's tree: LinearFrag nodes (atoms, bonds, branches,
// ring-closure marks, separators) that LinearFragBuilder builds from a
// LinearConnTab, places, numbers in print order and prints.
#pragma once

#include "formats/SmilesConnTab.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class LinearFragBuilder;
class LinearFragClosure;

enum class LinearMode { SMILES = 0, SLN = 1 };

class LinearFrag {
public:
    explicit LinearFrag(LinearFragBuilder& builder) : m_builder(builder) {}
    virtual ~LinearFrag() = default;
    virtual std::string Print(LinearMode mode) const;
    virtual int32_t GetItem() const { return -1; }

protected:
    LinearFragBuilder& m_builder;
};

using LinearFragList = std::vector<std::unique_ptr<LinearFrag>>;

class LinearFragAtom : public LinearFrag {
public:
    LinearFragAtom(LinearFragBuilder& builder, int32_t atom) : LinearFrag(builder), m_atom(atom) {}
    std::string Print(LinearMode mode) const override;
    int32_t GetItem() const override { return m_atom; }
    bool needsID = false;

private:
    int32_t m_atom;
};

class LinearFragBond : public LinearFrag {
public:
    LinearFragBond(LinearFragBuilder& builder, int32_t bond, bool toHydrogen)
        : LinearFrag(builder), bond(bond), toHydrogen(toHydrogen) {}
    std::string Print(LinearMode mode) const override;
    int32_t bond;
    bool toHydrogen;
    std::string extra;                          // SLN double-bond attribute
    const LinearFragClosure* closure = nullptr; // the ring mark this bond is written with
};

class LinearFragFrag : public LinearFrag {
public:
    using LinearFrag::LinearFrag;
    // Nested branches are taken apart one level at a time: deep nesting
    // never deepens the stack.
    ~LinearFragFrag() override;
    std::string Print(LinearMode mode) const override;
    LinearFragList children;
};

class LinearFragDisconnect : public LinearFrag {
public:
    using LinearFrag::LinearFrag;
    std::string Print(LinearMode) const override { return "."; }
};

class LinearFragRxnDisconnect : public LinearFrag {
public:
    using LinearFrag::LinearFrag;
    std::string Print(LinearMode mode) const override { return mode == LinearMode::SMILES ? ">>" : "."; }
};

class LinearFragClosure : public LinearFrag {
public:
    LinearFragClosure(LinearFragBuilder& builder, int32_t bond, int32_t earlierAtom, int32_t hostAtom,
                      int side)
        : LinearFrag(builder), bond(bond), earlierAtom(earlierAtom), hostAtom(hostAtom), side(side) {}
    std::string Print(LinearMode mode) const override;
    int32_t ringNumber = 0;   // handed out in print order
    bool second = false;      // the later of the two marks in print order
    int32_t partnerAtom = -1; // the atom of the other mark
    int32_t bond;
    int32_t earlierAtom;
    int32_t hostAtom; // the atom the mark is written at
    int side;
};

// In SLN the ring reference with its bond is wrapped when the chain goes on
// after it; nothing when this side is written first.
class LinearFragClosureStart : public LinearFrag {
public:
    LinearFragClosureStart(LinearFragBuilder& builder, const LinearFragClosure& closure)
        : LinearFrag(builder), m_closure(closure) {}
    std::string Print(LinearMode mode) const override;

private:
    const LinearFragClosure& m_closure;
};

class LinearFragClosureEnd : public LinearFrag {
public:
    LinearFragClosureEnd(LinearFragBuilder& builder, const LinearFragClosure& closure)
        : LinearFrag(builder), m_closure(closure) {}
    std::string Print(LinearMode mode) const override;

private:
    const LinearFragClosure& m_closure;
};

class LinearFragBuilder {
public:
    // Builds, places, numbers and sets double-bond directions (in the table).
    explicit LinearFragBuilder(LinearConnTab& table);
    std::string Write(LinearMode mode) const;

    // Used by the nodes' prints.
    const LinearConnTab& Table() const { return m_tab; }
    std::string AtomText(int32_t atom, bool needsID, LinearMode mode) const;
    std::string BondText(const LinearFragBond& node, LinearMode mode) const;
    bool HasAromaticBond(int32_t atom) const;

private:
    struct Start {
        int32_t atom = -1;
        int32_t bond = -1; // the bond to a visited atom, for a branch
        int32_t visited = -1;
    };
    bool NextStart(Start& start);
    void Build();
    bool NextAtom(int32_t& current, bool inBranch, LinearFragList& list);
    void Place(LinearFragList& list, std::vector<LinearFragList*>& pending);
    void Number(const LinearFragList& list);
    void SetDoubleBondDirections();
    void SetDirection(LinearFragBond& node);
    bool TakesDirections(int32_t bond) const;
    bool LeadsToDirectedBond(int32_t b, int32_t end, int32_t self) const;
    int SmallestRingSize(int32_t bond) const;
    bool SymbolAfter(int32_t bond, int32_t atom) const;
    int32_t Other(int32_t bond, int32_t atom) const;
    int32_t NeighbourPosition(int32_t atom, int32_t bond) const;
    std::string ChiralityText(const LinearConnAtom& q, LinearMode mode) const;

    LinearConnTab& m_tab;
    std::vector<bool> m_visitedAtoms, m_visitedBonds;
    int32_t m_firstUnvisited = 0; // every atom below it is visited
    LinearFragList m_top;
    std::multimap<int32_t, std::unique_ptr<LinearFrag>> m_attachments;
    std::map<int32_t, int32_t> m_atomPos, m_bondPos;
    std::map<int32_t, LinearFragAtom*> m_atomNodes;
    std::map<std::pair<int32_t, int32_t>, int32_t> m_closurePos; // (bond, host atom)
    std::map<int32_t, int32_t> m_closureBondHost;                // ring bond to the atom with its symbol
    std::vector<LinearFragBond*> m_bondNodes;                    // print order
};
