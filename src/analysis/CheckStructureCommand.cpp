/*
 * Analyses a selection afresh, shows the problems found and turns the user's answer into a status.
 */
#include "analysis/CheckStructureCommand.h"

#include "analysis/ChemicalAnalysis.h"
#include "analysis/WarningsWalk.h"
#include "document/Undo.h"
#include "framework/Alert.h"
#include "document/selection/SvSelection.h"
#include "app/Messages.h"

OSErr CheckStructure(SvSelection& selection, bool reportAllClear) {
    // A fresh analysis that reports query atoms too; it lives for this check only.
    ChemicalAnalysis analysis(selection, true);
    // The status is tested first; otherwise an analysis that failed without recording problems
    // would be announced as free of errors.
    if (const OSErr status = analysis.Status()) return status;
    if (analysis.ProblemCount() == 0) {
        if (reportAllClear) Alert_ShowString(kAlertNote, kStrNoErrorsFound, "", "", "", "");
        return noErr;
    }
    return analysis.ShowWarnings(kProblemDialog) ? userCanceledErr : noErr;
}

OSErr Cmd_CheckStructure(SvSelection* target) {
    return target ? CheckStructure(*target, true) : noErr;
}
