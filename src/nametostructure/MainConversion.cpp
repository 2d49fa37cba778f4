// The main conversion: text steps, parse, transforms, checks, cautions.
#include <cctype>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "core/kvValidate.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// Step 7: the tree holds one whole parent and nothing else.
bool IsAcceptable(const LigandNode* root) {
    return root && !root->next && root->count == 1 && root->locants.find("~") == root->locants.end() &&
           IsParentOrInfix(root) && root->subtype != kSubOxime;
}

std::string UnappliedTermsCaution(const std::vector<StereoObj>& terms) {
    std::string text = "Caution: Stereochemical terms discarded: ";
    for (size_t i = 0; i < terms.size(); ++i) {
        if (i) text += ", ";
        text += terms[i].locant + terms[i].word;
    }
    return text;
}

// The word "acid" after a word ending in "ic" belongs to that word's
// ending ("cyclohexanecarboxylic acid", "benzenesulfonic acid"): the two
// are read as one word, in which the lexicon holds the whole ending.
void JoinAcidWords(std::string& text) {
    static const std::string kAcid = "ic acid";
    for (size_t at = text.find(kAcid); at != std::string::npos; at = text.find(kAcid, at + 1)) {
        const size_t end = at + kAcid.size();
        if (at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]))) continue;
        if (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) continue;
        text.erase(at + 2, 1);
    }
}

// In an anhydride name the acids are named by their "ic" words alone
// ("propanoic anhydride", "acetic formic anhydride"): each is read as its
// acid, whose groups the anhydride word then joins.
void ReadAnhydrideAcids(std::string& text) {
    const size_t last = text.rfind(' ');
    if (last == std::string::npos) return;
    const std::string word = text.substr(last + 1);
    if (word != "anhydride" && word != "dianhydride") return;
    std::string read;
    size_t start = 0;
    for (size_t end = text.find(' '); start <= last; end = text.find(' ', start)) {
        const std::string part = text.substr(start, end - start);
        read += part;
        const bool named = text.compare(end + 1, 5, "acid ") == 0;
        if (part.size() > 2 && part.compare(part.size() - 2, 2, "ic") == 0 && !named) read += " acid";
        read += ' ';
        start = end + 1;
    }
    text = read + word;
}

bool EndsWithYl(const std::string& text) { return text.size() > 2 && text.compare(text.size() - 2, 2, "yl") == 0; }

// A group word of a hyphenated amine name: ending in "yl", bracketed or not
// ("methyl", "(3-nitro-phenyl)").
bool IsHyphenatedGroup(const std::string& part) {
    if (part.size() > 2 && part.front() == '(' && part.back() == ')')
        return EndsWithYl(part.substr(1, part.size() - 2));
    return EndsWithYl(part);
}

// Groups joined by hyphens before "-amine" are all on the nitrogen
// (cyclohexyl-methyl-amine, (3-chloro-phenyl)-(pyrimidin-4-yl)-amine): every
// group after the first is bracketed, as the amine's own groups are written
// ((3-nitro-phenyl)(methyl)amine). A locant before the first group makes the
// groups one compound group (1-phenyl-ethyl-amine) and the name is kept.
void BracketHyphenatedAmineGroups(std::string& text) {
    std::vector<std::string> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (c == ' ') return;
        if (c == '-' && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    if (parts.size() < 3 || parts.back() != "amine") return;
    size_t first = parts.size() - 1;
    while (first > 0 && IsHyphenatedGroup(parts[first - 1]))
        --first;
    if (parts.size() - 1 - first < 2) return;
    if (first > 0) {
        const std::string& before = parts[first - 1];
        if (before.empty() || std::isdigit(static_cast<unsigned char>(before.back())) || before.back() == '\'' ||
            before == "n")
            return;
    }
    std::string read;
    for (size_t i = 0; i <= first; ++i)
        read += (i ? "-" : "") + parts[i];
    for (size_t i = first + 1; i + 1 < parts.size(); ++i)
        read += parts[i].front() == '(' ? parts[i] : "(" + parts[i] + ")";
    text = read + "amine";
}

} // namespace

std::unique_ptr<kvMolecule> nomConverter::ConvertName(const std::string& name, std::string& message,
                                                      bool layout, bool verbose, bool qualifiers) {
    std::string text = name;
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ApplySpellings(text);
    ReorderInvertedName(text);
    ReadAnhydrideAcids(text);
    JoinAcidWords(text);
    BracketHyphenatedAmineGroups(text);

    std::unique_ptr<kvMolecule> result;
    try {
        nomTree tree = Parse(text);
        tree.JoinLexiconPhrases();
        if (qualifiers) tree.StripQualifiers();
        tree.Transform();
        tree.CompleteNodes();
        tree.ResolveStereoTerms(0);
        tree.LookupExactName();
        tree.ApplyStereoTerms();
        tree.SettleTermsOfParentWithoutLocants();

        LigandNode* root = tree.root;
        if (IsParentOrInfix(root)) {
            root->AssignBondOrders();
            tree.ApplyIsotopeTerms(root, nullptr, 0);
            root->RefuseOverfilledAtoms();
        }
        if (!IsAcceptable(root)) {
            message = "failure";
            return nullptr;
        }
        if (layout) {
            root->value = -1;
            root->FinishStructure();
        }
        if (!root->fragment.Validate(kvValidate::Repair, kvErr_Discard, kvErr_Discard, nullptr))
            throw ChemNameExceptionVerbose(0, "Bad kvMolecule generated");
        if (root->fragment.IsEmpty()) {
            message = "<failure>";
            return nullptr;
        }
        result = std::make_unique<kvMolecule>(root->fragment);
        if (!tree.stereoTerms.empty()) message = UnappliedTermsCaution(tree.stereoTerms);
        if (!root->IsWithinValence()) {
            if (!message.empty()) message += "\n";
            message += "Caution: Valence appears to be exceeded";
        }
        const kvCTab* ctab = root->fragment.GetCTab(kvErr_Throw, kvErr_Discard, false, nullptr);
        for (int16_t i = 0; i < result->GetNA(); ++i)
            if (kvAtom* atom = result->GetAtom(i)) atom->SetNumImportedHs(ctab ? ctab->NumImplicitHydrogens(i) : 0);
        return result;
    } catch (const ChemNameException& error) {
        message = ChemNameException_Report(error);
    } catch (const ChemNameExceptionVerbose& error) {
        message = verbose ? ChemNameExceptionVerbose_Report(error) : "failure";
    } catch (const kvErr2& error) {
        message =
            verbose ? std::string("An unexpected error occurred in kv: ") + error.what() + ">" : "failure";
    } catch (const std::exception& error) {
        message = verbose ? std::string("An unexpected error occurred: ") + error.what() : "failure";
    } catch (...) {
        message = verbose ? "Crash" : "failure";
    }
    // A failed conversion returns no molecule, also when the failure came
    // after the result was copied.
    return nullptr;
}
