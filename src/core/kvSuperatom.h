// kvSuperatom: an abbreviation (type 228) that carries its contracted fragment
// as a whole molecule plus the links that tell how the fragment attaches.
#pragma once

#include "core/kvAtom.h"
#include "core/kvMolecule.h"

#include <cstdint>
#include <vector>

// One attachment of a superatom.
struct kvSuperatomLink {
    int16_t aExternalConnectingAtom = -1; // outer atom bonded to the superatom
    int16_t aInternalConnectingAtom = -1; // fragment atom standing for the outer atom
    int16_t aInternalAnchorAtom = -1;     // fragment atom bonded to the outside
    bool operator==(const kvSuperatomLink&) const = default;
};

class kvSuperatom : public kvAtom {
public:
    kvSuperatom();
    kvSuperatom(const kvMolecule& fragment, int16_t externalAnchor);
    kvSuperatom(const kvSuperatom& other);
    ~kvSuperatom() override = default;

    std::unique_ptr<kvAtom> Clone() const override;
    bool IsSuperatom() const override { return true; }
    int ObjectType() const override { return kvObjType_Superatom; }
    bool Validate(kvValidationContext& ctx, int16_t index) override;
    int Compare(const kvAtom& other, kvCompareContext& ctx) const override;
    void RemapAtomRefs(const std::map<int16_t, int16_t>& map) override;
    void RenumberAtomRefs(const std::vector<int16_t>& newNumbers) override;

    kvMolecule& GetFragment() { return m_fragment; }
    const kvMolecule& GetFragment() const { return m_fragment; }
    int16_t& GetExternalAnchor() { return m_aExternalAnchorAtom; }
    int16_t GetExternalAnchor() const { return m_aExternalAnchorAtom; }
    int NumLinks() const { return static_cast<int>(m_links.size()); }
    kvSuperatomLink& GetLink(int i) { return m_links[i]; }
    const kvSuperatomLink& GetLink(int i) const { return m_links[i]; }
    void AddLink(const kvSuperatomLink& link) { m_links.push_back(link); }
    int FindLink(int16_t outerAtom) const;
    bool IsFunctional() const;
    // Writes the superatom's links and its fragment's dump (kvDump.cpp).
    void DumpSection(int layout);
    // Stores the anchor; when the superatom (atom) has exactly one neighbour in
    // the outer molecule, every link's external atom becomes that neighbour.
    // Throws kvErr2 when the outer molecule's connection table cannot be built.
    void SetExternalAnchor(kvMolecule& outer, int16_t atom);
    // For every link without an internal connecting atom, adds an
    // attachment-point atom (type 229) beside the link's anchor, bonded to it
    // by a wavy single bond, and makes it the link's internal connecting atom.
    void AddAttachmentAtoms(kvMolecule& outer);
    // Adds the attachment atoms, then scales the fragment to the outer bond
    // length and moves it so that the first link's anchor sits on the
    // superatom and its placeholder bond points along the outer bond.
    void PlaceFragment(kvMolecule& outer);

    kvMolecule m_fragment;
    int16_t m_aExternalAnchorAtom = -1;
    std::vector<kvSuperatomLink> m_links;
};
