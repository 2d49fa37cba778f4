#include "analysis/ContractedLabelKinds.h"

#include "analysis/ChemicalAnalysis.h"
#include "analysis/LabelMap.h"
#include "document/SVDrawing.h"
#include "document/selection/SelectionKinds.h"

std::vector<int32_t> Analysis_ComponentKinds(const std::vector<SVObject*>& objects) {
    std::vector<int32_t> kinds;
    SVDrawing* drawing = nullptr;
    SVObjectSet set;
    for (SVObject* object : objects)
        if (object) {
            set.insert(object);
            if (!drawing) drawing = object->GetDrawing();
        }
    if (!drawing) return kinds;
    SvSetSelection selection(drawing, true, set);
    const SVLabelMap map(selection, LabelMapOption::ExpandAll);
    auto* analysis = dynamic_cast<ChemicalAnalysis*>(selection.Analysis());
    if (!analysis) return kinds;
    for (const AnalysisProblem& problem : analysis->Problems()) kinds.push_back(problem.kind);
    return kinds;
}
