// Short text forms of bond orders, charges, radicals and stereo codes, the
// reaction-centre names, and the bracketed descriptions of query atoms and
// bonds (long form for reading, short form for tight columns).
#pragma once

#include "core/kvBond.h"
#include "core/kvCodeNamesMap.h"
#include "core/kvReaction.h"

#include <string>

class kvQueryAtom;
class kvQueryBond;
class kvReaction;

// The process-wide maps of graphical stereo letters (title empty) and of
// reaction-centre marks ("RxnCenterTypes").
const kvCodeNamesMap<kvGStereoCode>& kvGStereoMap();
const kvCodeNamesMap<kvRxnCenterStatus>& kvRxnCenterMarkMap();

// One-character forms; '?' for codes without a form (the radical gives its
// last form '3' instead).
char kvBondOrderChar(int order, bool reversed = false);
char kvMstSterChar(int code);
char kvExtSterChar(int code);
char kvGStereoChar(int code, bool reversed = false);
char kvRadicalChar(int code);

// Word forms.
std::string kvBondOrderName(int order, bool reversed = false);
std::string kvChargeText(int charge);
std::string kvRxnCenterOriginText(const kvReaction& reaction);
std::string kvSubstModeName(int mode);
std::string kvQueryAtomText(const kvQueryAtom& atom, bool shortForm);
std::string kvQueryBondText(const kvQueryBond& bond, bool shortForm);
