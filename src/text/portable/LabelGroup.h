// The tree of label groups that the label parser builds from a label's tokens: bracketed
// super groups and real groups (elements, special groups, nicknames, references) that bond
// to one another, check their valences and write their atoms and bonds into the expansion.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "text/portable/LabelFragment.h"

struct ElementInfo;
struct ElementValences;
class LabelGroup;
class LabelGroupReal;
class NicknameTable;
class GenericNicknameList;

// Most atoms one label may expand to; a label needing more fails as unreadable. Atom indices
// of the expansion are 16-bit, so the cap stays well below 32767.
constexpr int32_t kLabelMaxAtoms = 4096;

// The state of building one label's groups: the counters from which groups take their atom
// and bond indices, and the valence switch (off: elements answer free valences 0 and 99 and
// write no bonds). One context per parse, so parses do not share state.
struct LabelBuildContext {
    int32_t nextAtom = 0;
    int32_t nextBond = 0;
    bool valenceSwitch = false;
    const NicknameTable* nicknames = nullptr;      // none: no nickname is recognised
    const GenericNicknameList* generics = nullptr; // none: no generic nickname
    // Every group whose connections were added to or changed, in order; a group that is
    // searching its children for bond partners reads it to know whose free valence moved.
    std::vector<const LabelGroupReal*> changed;
    void Reset() {
        nextAtom = 0;
        nextBond = 0;
        valenceSwitch = true;
        changed.clear();
    }
};

// A bond that a real group has been given; partner none is the structure outside the label.
struct LabelConnection {
    LabelGroupReal* partner = nullptr;
    int32_t order = 1;
    int32_t side = -1; // -1 first character of the partner's text, 1 last, 0 elsewhere
};

using LabelCloneMap = std::map<const LabelGroup*, LabelGroup*>;

class LabelGroup {
public:
    explicit LabelGroup(LabelBuildContext& context) : context_(&context), origin_(this) {}
    virtual ~LabelGroup() = default;
    LabelGroup(const LabelGroup&) = delete;
    LabelGroup& operator=(const LabelGroup&) = delete;

    virtual bool ValenceAt(int32_t& out, int32_t limit) const;
    virtual void FreeValence(int32_t& lowest, int32_t& highest) = 0;
    virtual void AdjustFreeValence(int32_t& lowest, int32_t& highest);
    virtual bool IsAboveLowestValence() const { return false; }
    virtual void BuildFragment(LabelFragment& fragment) = 0;
    virtual std::unique_ptr<LabelGroup> Clone() const = 0;
    virtual std::unique_ptr<LabelGroup> CloneInto(LabelCloneMap& map) const = 0;
    virtual void RemapConnections(const LabelCloneMap& map) = 0;
    virtual LabelGroupReal* AsReal() = 0;
    virtual LabelGroupReal* LastReal() = 0;
    virtual LabelGroupReal* ValenceCarrier() = 0;
    virtual void Connect(int32_t attached) = 0;
    virtual void ConnectCharged() = 0;
    virtual void CheckValence() = 0;
    virtual int32_t Charge() const { return 0; }
    virtual int32_t ExtraCharge() const { return 0; }
    virtual int32_t Radical() const { return 0; }
    virtual int32_t PairMarks() const { return 0; }
    virtual int32_t Attribute() const { return 0; }
    virtual bool SetCharge(int32_t) { return false; }
    virtual bool SetExtraCharge(int32_t) { return false; }
    virtual bool SetRadical(int32_t) { return false; }
    virtual bool SetPairMarks(int32_t) { return false; }
    virtual bool SetAttribute(int32_t) { return false; }
    virtual bool SetAttachmentOrder(int32_t) { return false; }
    // Character position of the group's token, -1 when there is none.
    virtual int32_t Position() const { return -1; }

    LabelGroup* Origin() const { return origin_; }
    void SetOrigin(LabelGroup* origin) { origin_ = origin; }
    LabelBuildContext& Context() const { return *context_; }

private:
    LabelBuildContext* context_;
    LabelGroup* origin_;
};

// An ordered list of child groups: a bracketed part of a label, or the whole label.
class LabelGroupSuperGroup : public LabelGroup {
public:
    using LabelGroup::LabelGroup;
    void FreeValence(int32_t& lowest, int32_t& highest) override;
    void BuildFragment(LabelFragment& fragment) override;
    std::unique_ptr<LabelGroup> Clone() const override;
    std::unique_ptr<LabelGroup> CloneInto(LabelCloneMap& map) const override;
    void RemapConnections(const LabelCloneMap& map) override;
    LabelGroupReal* AsReal() override;
    LabelGroupReal* LastReal() override;
    LabelGroupReal* ValenceCarrier() override;
    void Connect(int32_t attached) override;
    void ConnectCharged() override;
    void CheckValence() override;

    void Append(std::unique_ptr<LabelGroup> child) { children_.push_back(std::move(child)); }
    const std::vector<std::unique_ptr<LabelGroup>>& Children() const { return children_; }

private:
    class PartnerSearch;
    void FirstAdjusted(size_t i, int32_t attached, int32_t& lowest, int32_t& highest);
    bool IsRepeatOfFirst(size_t i) const;
    std::vector<std::unique_ptr<LabelGroup>> children_;
};

// A group that becomes atoms of the expansion and carries bonds to other groups.
class LabelGroupReal : public LabelGroup {
public:
    // Reserves atoms and bonds from the context's counters; more atoms than a label may hold
    // throws code 2.
    LabelGroupReal(LabelBuildContext& context, int32_t atoms, int32_t bonds);
    std::unique_ptr<LabelGroup> CloneInto(LabelCloneMap& map) const override;
    void RemapConnections(const LabelCloneMap& map) override;
    LabelGroupReal* AsReal() override { return this; }
    LabelGroupReal* LastReal() override { return this; }
    LabelGroupReal* ValenceCarrier() override { return this; }
    void Connect(int32_t) override {}
    void ConnectCharged() override {}
    void CheckValence() override;
    bool SetAttachmentOrder(int32_t order) override {
        attachmentOrder_ = order;
        return true;
    }

    virtual void AddConnection(LabelGroupReal* partner, int32_t order, int32_t side);
    virtual int32_t AtomicNumber() const { return 0; }
    virtual void CheckBond(LabelGroupReal* partner, int32_t order, int32_t side) = 0;
    virtual int32_t AttachmentAtom(int32_t) const { return firstAtom_; }
    virtual bool IsPlainHydrogen() const { return false; }
    virtual int32_t BondingElement() const { return 0; }
    virtual int32_t HydrogenCount() const { return 0; }
    // The hydrogens the group would show with `missing` valences filled by hydrogens.
    virtual int32_t HydrogensFilling(int32_t missing) const { return HydrogenCount() + missing; }
    // Takes over the connections of the group this one is a deep copy of.
    virtual void CopyConnections(const LabelGroupReal& from) { connections_ = from.connections_; }

    // Writes the group's connections as bonds of the fragment.
    void WriteBonds(LabelFragment& fragment) const;

    int32_t FirstAtom() const { return firstAtom_; }
    int32_t AttachmentOrder() const { return attachmentOrder_; }
    uint8_t AttachmentMark() const { return attachmentMark_; }
    void SetAttachmentMark(uint8_t mark) { attachmentMark_ = mark; }
    const std::vector<LabelConnection>& Connections() const { return connections_; }
    std::vector<LabelConnection>& Connections() { return connections_; }
    int32_t ConnectionOrderSum() const;
    bool HasOutsideConnection() const;
    bool HasBackwardConnection() const;
    bool IsConnectedTo(const LabelGroupReal* other) const;

private:
    int32_t firstAtom_;
    std::vector<LabelConnection> connections_;
    uint8_t attachmentMark_ = 0;
    int32_t attachmentOrder_ = -1;
};

// One element symbol with its hydrogens, charge, radical electrons and isotope.
class LabelGroupElement : public LabelGroupReal {
public:
    struct Values {
        int32_t atomicNumber = 0, hydrogens = 0, charge = 0, radicals = 0, pairMarks = 0, isotope = 0,
                attribute = 0, oxidation = -1;
        bool strict = false;
        int32_t position = 0;
    };
    LabelGroupElement(LabelBuildContext& context, const Values& values);

    bool ValenceAt(int32_t& out, int32_t limit) const override;
    void FreeValence(int32_t& lowest, int32_t& highest) override;
    void AdjustFreeValence(int32_t& lowest, int32_t& highest) override;
    bool IsAboveLowestValence() const override;
    void BuildFragment(LabelFragment& fragment) override;
    std::unique_ptr<LabelGroup> Clone() const override;
    int32_t Charge() const override { return v_.charge; }
    int32_t ExtraCharge() const override { return extraCharge_; }
    int32_t Radical() const override { return v_.radicals; }
    int32_t PairMarks() const override { return v_.pairMarks; }
    int32_t Attribute() const override { return v_.attribute; }
    bool SetCharge(int32_t charge) override;
    bool SetExtraCharge(int32_t charge) override;
    bool SetRadical(int32_t radicals) override {
        v_.radicals = radicals;
        return true;
    }
    bool SetPairMarks(int32_t marks) override {
        v_.pairMarks = marks;
        return true;
    }
    bool SetAttribute(int32_t attribute) override {
        v_.attribute = attribute;
        return true;
    }
    int32_t Position() const override { return v_.position; }
    int32_t AtomicNumber() const override { return v_.atomicNumber; }
    void CheckBond(LabelGroupReal* partner, int32_t order, int32_t side) override;
    bool IsPlainHydrogen() const override {
        return v_.atomicNumber == 1 && v_.isotope == 0 && v_.charge == 0 && v_.radicals == 0;
    }
    int32_t BondingElement() const override { return v_.atomicNumber; }
    int32_t HydrogenCount() const override { return v_.hydrogens; }
    int32_t HydrogensFilling(int32_t missing) const override;
    int32_t Isotope() const { return v_.isotope; }
    int32_t OxidationState() const { return v_.oxidation; }
    bool IsAttributeStrict() const { return v_.strict; }
    bool SetAttributeStrict(bool strict) {
        v_.strict = strict;
        return true;
    }
    int32_t UsedValence() const;
    int32_t ValenceIndex() const { return valenceIndex_; }

private:
    void RefreshValences();
    // The smallest valence at least u, -1 when none.
    int32_t SmallestAtLeast(int32_t u) const;

    Values v_;
    int32_t extraCharge_ = 0;
    int32_t valenceIndex_ = 0;
    std::vector<int32_t> valences_;
};

// Whether a double or triple bond may join two groups (either may be none, the outside).
bool LabelBond_DoubleAllowed(LabelGroupReal* a, LabelGroupReal* b);
bool LabelBond_TripleAllowed(LabelGroupReal* a, LabelGroupReal* b);
// Hydrogen and the metals bond by their lower valence first.
bool Label_IsHydrogenOrMetal(int32_t atomicNumber);
