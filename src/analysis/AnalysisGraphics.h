// Installs the selection's charge-symbol map, bracket analysis, delocalised-bond scan and
// position search, and the analysis's and labels' lookups over them (once, at start-up, from
// Analysis_Install).
#pragma once

void AnalysisGraphics_Install();
