// Every command of the program, defined here once: the name the code uses, its 16-bit id and
// where a user finds it (menu/item). Menus (resources/*.rc), keys, palettes, context menus and
// automation name commands by these ids. tools/check-commands fails when a menu item's id is
// not defined here; the command registry ends the start-up with an error when a handler is
// registered for an id that is neither defined here nor one the menus hand out at run time.
#pragma once

#include <cstddef>
#include <cstdint>

// X(name, id, place) for every command, in the order of their ids.
#define SKELVANE_COMMANDS(X) \
    X(kCmdContents, 1, "Help/Contents") \
    X(kCmdGettingStarted, 3, "Help/Getting Started") \
    X(kCmdWhatsNew, 4, "Help/What's New") \
    X(kCmdAbout, 5, "Help/About") \
    X(kCmdHelpMode, 8, "Help/Help Mode") \
    X(kCmdHowToUseHelp, 9, "Help/How to Use Help") \
    X(kCmdNew, 16, "File/New Document") \
    X(kCmdOpen, 17, "File/Open") \
    X(kCmdOpenSpecial, 18, "File/Open Special") \
    X(kCmdClose, 19, "File/Close") \
    X(kCmdCloseAll, 20, "File/Close All (the Close item with Shift)") \
    X(kCmdSave, 21, "File/Save") \
    X(kCmdSaveAs, 22, "File/Save As") \
    X(kCmdRevert, 23, "File/Revert") \
    X(kCmdPageSetup, 24, "File/Page Setup") \
    X(kCmdPrint, 25, "File/Print") \
    X(kCmdDocumentSettings, 26, "File/Document Settings") \
    X(kCmdApplyDocumentSettingsFrom, 27, "File/Apply Document Settings from") \
    X(kCmdPreferences, 29, "File/Preferences") \
    X(kCmdListNicknames, 30, "File/List Nicknames") \
    X(kCmdExit, 31, "File/Exit Skelvane Quellon") \
    X(kCmdUndo, 48, "Edit/Undo") \
    X(kCmdRedo, 49, "Edit/Redo") \
    X(kCmdCut, 50, "Edit/Cut") \
    X(kCmdCopy, 51, "Edit/Copy") \
    X(kCmdPaste, 52, "Edit/Paste") \
    X(kCmdClear, 53, "Edit/Clear") \
    X(kCmdSelectAll, 54, "Edit/Select All") \
    X(kCmdRepeat, 55, "Edit/Repeat") \
    X(kCmdCopyAs, 56, "Edit/Copy as") \
    X(kCmdPasteSpecial, 57, "Edit/Paste Special") \
    X(kCmdGet3DModel, 58, "Edit/Get 3D Model") \
    X(kCmdInsertSequenceNumber, 59, "Edit/Insert Sequence Number") \
    X(kCmdInsertCrossReference, 60, "Edit/Insert Cross-Reference") \
    X(kCmdGoBack, 61, "Edit/Go Back (word-processor link)") \
    X(kCmdGoForward, 62, "Edit/Go Forward (word-processor link)") \
    X(kCmdInsertGraphic, 63, "Edit/Insert Graphic") \
    X(kCmdInsertObject, 64, "Edit/Insert Object") \
    X(kCmdFirstObjectVerb, 65, "Edit/the first object verb") \
    X(kCmdLastObjectVerb, 66, "Edit/the last object verb") \
    X(kCmdAddRowBefore, 68, "Edit/Add Row Before") \
    X(kCmdAddRowAfter, 69, "Edit/Add Row After") \
    X(kCmdAddColumnBefore, 70, "Edit/Add Column Before") \
    X(kCmdAddColumnAfter, 71, "Edit/Add Column After") \
    X(kCmdDeleteRow, 72, "Edit/Delete Row") \
    X(kCmdDeleteColumn, 73, "Edit/Delete Column") \
    X(kCmdCrosshair, 80, "View/Show Crosshair") \
    X(kCmdRulers, 81, "View/Show Rulers") \
    X(kCmdShowMainTools, 82, "View/Show Main Tools") \
    X(kCmdShowQueryTools, 83, "Other ToolBars/Show Query Tools") \
    X(kCmdShowGeneralToolBar, 84, "View/Show General ToolBar") \
    X(kCmdShowStyleToolBar, 85, "View/Show Style ToolBar") \
    X(kCmdShowObjectToolBar, 86, "View/Show Object ToolBar") \
    X(kCmdShowAnalysisWindow, 87, "View/Show Analysis Window") \
    X(kCmdShowChemicalProperties, 88, "View/Show Chemical Properties Window") \
    X(kCmdShowInfoWindow, 89, "View/Show Info Window") \
    X(kCmdOtherToolBars, 90, "View/Other ToolBars") \
    X(kCmdChemicalWarnings, 91, "View/Show Chemical Warnings") \
    X(kCmdActualSize, 92, "View/Actual Size") \
    X(kCmdFitToWindow, 93, "View/Fit to Window") \
    X(kCmdMagnify, 94, "View/Magnify") \
    X(kCmdReduce, 95, "View/Reduce") \
    X(kCmdPaletteMultipleBonds, 112, "Other ToolBars/Multiple Bonds") \
    X(kCmdPaletteArrows, 113, "Other ToolBars/Arrows") \
    X(kCmdPaletteOrbitals, 114, "Other ToolBars/Orbitals") \
    X(kCmdPaletteDrawingElements, 115, "Other ToolBars/Drawing Elements") \
    X(kCmdPaletteBrackets, 116, "Other ToolBars/Brackets") \
    X(kCmdPaletteChemicalSymbols, 117, "Other ToolBars/Chemical Symbols") \
    X(kCmdPaletteArcs, 118, "Other ToolBars/Arcs") \
    X(kCmdPaletteColors, 119, "Other ToolBars/Colors") \
    X(kCmdStylePlain, 128, "Style/Plain") \
    X(kCmdStyleBold, 129, "Style/Bold") \
    X(kCmdStyleItalic, 130, "Style/Italic") \
    X(kCmdStyleUnderline, 131, "Style/Underline") \
    X(kCmdStyleSubscript, 134, "Style/Subscript") \
    X(kCmdStyleSuperscript, 135, "Style/Superscript") \
    X(kCmdStyleFormula, 136, "Style/Formula") \
    X(kCmdSize9, 144, "Size/9") \
    X(kCmdSize10, 145, "Size/10") \
    X(kCmdSize12, 146, "Size/12") \
    X(kCmdSize14, 147, "Size/14") \
    X(kCmdSize16, 148, "Size/16") \
    X(kCmdSize18, 149, "Size/18") \
    X(kCmdSize24, 150, "Size/24") \
    X(kCmdOtherSize, 151, "Size/Other") \
    X(kCmdFreeSize, 152, "Size/the free size (11 until another is chosen)") \
    X(kCmdOpenSpecialEmpty, 160, "Open Special/Empty") \
    X(kCmdAlignLeft, 176, "Align/Left edges") \
    X(kCmdAlignHorizontalCentres, 177, "Align/L/R centers") \
    X(kCmdAlignRight, 178, "Align/Right edges") \
    X(kCmdAlignTop, 179, "Align/Top edges") \
    X(kCmdAlignVerticalCentres, 180, "Align/T/B centers") \
    X(kCmdAlignBottom, 181, "Align/Bottom edges") \
    X(kCmdCurvePlain, 192, "Curves/Plain") \
    X(kCmdCurveDashed, 193, "Curves/Dashed") \
    X(kCmdCurveBold, 194, "Curves/Bold") \
    X(kCmdCurveDoubled, 195, "Curves/Doubled") \
    X(kCmdCurveArrowAtStart, 196, "Curves/Arrow at Start") \
    X(kCmdCurveArrowAtEnd, 197, "Curves/Arrow at End") \
    X(kCmdCurveHalfArrowAtStart, 198, "Curves/Half Arrow at Start") \
    X(kCmdCurveHalfArrowAtEnd, 199, "Curves/Half Arrow at End") \
    X(kCmdCurveClosed, 200, "Curves/Closed") \
    X(kCmdCurveFilled, 201, "Curves/Filled") \
    X(kCmdCurveShaded, 202, "Curves/Shaded") \
    X(kCmdFirstColor, 208, "Color/the first colour") \
    X(kCmdOtherColor, 209, "Color/Other") \
    X(kCmdObjectSettings, 224, "Object/Object Settings") \
    X(kCmdApplyObjectSettingsFrom, 225, "Object/Apply Object Settings from") \
    X(kCmdFixedLengths, 226, "Object/Fixed Lengths") \
    X(kCmdFixedAngles, 227, "Object/Fixed Angles") \
    X(kCmdShowStereochemistry, 228, "Object/Show Stereochemistry") \
    X(kCmdCenterOnPage, 229, "Object/Center on Page") \
    X(kCmdObjectAlign, 230, "Object/Align") \
    X(kCmdObjectDistribute, 231, "Object/Distribute") \
    X(kCmdObjectAddFrame, 232, "Object/Add Frame") \
    X(kCmdGroup, 233, "Object/Group") \
    X(kCmdUngroup, 234, "Object/Ungroup") \
    X(kCmdJoin, 235, "Object/Join") \
    X(kCmdBringToFront, 236, "Object/Bring to Front") \
    X(kCmdSendToBack, 237, "Object/Send to Back") \
    X(kCmdFlipHorizontal, 238, "Object/Flip Horizontal") \
    X(kCmdFlipVertical, 239, "Object/Flip Vertical") \
    X(kCmdFlipHorizontalStereo, 240, "Object/Flip Horizontal keeping the configurations") \
    X(kCmdFlipVerticalStereo, 241, "Object/Flip Vertical keeping the configurations") \
    X(kCmdRotate, 242, "Object/Rotate") \
    X(kCmdScale, 243, "Object/Scale") \
    X(kCmdTextFont, 256, "Text/Font") \
    X(kCmdTextStyle, 257, "Text/Style") \
    X(kCmdTextSize, 258, "Text/Size") \
    X(kCmdTextFlushLeft, 259, "Text/Flush Left") \
    X(kCmdTextCentered, 260, "Text/Centered") \
    X(kCmdTextFlushRight, 261, "Text/Flush Right") \
    X(kCmdTextJustified, 262, "Text/Justified") \
    X(kCmdTextStackedAbove, 263, "Text/Stacked Above") \
    X(kCmdTextAutomatic, 264, "Text/Automatic") \
    X(kCmdTextLineSpacing, 265, "Text/Line Spacing") \
    X(kCmdApplyObjectSettingsOther, 272, "Apply Object Settings from/Other") \
    X(kCmdApplyObjectSettingsCurrent, 273, "Apply Object Settings from/Current Document") \
    X(kCmdApplyDocumentSettingsOther, 274, "Apply Document Settings from/Other") \
    X(kCmdCascade, 288, "Window/Cascade") \
    X(kCmdTileSideBySide, 289, "Window/Tile Vertical") \
    X(kCmdTileStacked, 290, "Window/Tile Horizontal") \
    X(kCmdArrangeIcons, 291, "Window/Arrange Icons") \
    X(kCmdDistributeHorizontally, 304, "Distribute/Horizontally") \
    X(kCmdDistributeVertically, 305, "Distribute/Vertically") \
    X(kCmdCopyAsSmiles, 320, "Copy As/SMILES") \
    X(kCmdCopyAsSln, 321, "Copy As/SLN") \
    X(kCmdPasteSmiles, 336, "Paste Special/SMILES") \
    X(kCmdPasteName, 337, "Paste Special/Name as Structure") \
    X(kCmdAtomProperties, 352, "Structure/Atom Properties") \
    X(kCmdBondProperties, 353, "Structure/Bond Properties") \
    X(kCmdBracketProperties, 354, "Structure/Bracket Properties") \
    X(kCmdCheckStructure, 355, "Structure/Check Structure") \
    X(kCmdCleanUpStructure, 356, "Structure/Clean Up Structure") \
    X(kCmdExpandLabel, 357, "Structure/Expand Label") \
    X(kCmdContractLabel, 358, "Structure/Contract Label") \
    X(kCmdMultiCentreAttachment, 359, "Structure/Add Multi-Center Attachment") \
    X(kCmdVariableAttachment, 360, "Structure/Add Variable Attachment") \
    X(kCmdMapReactionAtoms, 361, "Structure/Map Reaction Atoms") \
    X(kCmdClearReactionMap, 362, "Structure/Clear Reaction Map") \
    X(kCmdSpectrumAssignment, 363, "Structure/Make Spectrum-Structure Assignment") \
    X(kCmdDefineNickname, 364, "Structure/Define Nickname") \
    X(kCmdConvertNameToStructure, 365, "Structure/Convert Name to Structure") \
    X(kCmdStructureToName, 366, "Structure/Convert Structure to Name") \
    X(kCmdAboutNamingEngine, 367, "Structure/About Tavlex") \
    X(kCmdProtonShifts, 368, "Structure/1H-NMR Shifts") \
    X(kCmdCarbonShifts, 369, "Structure/13C-NMR Shifts") \
    X(kCmdAtomSubstituents, 384, "Atom/Substituents") \
    X(kCmdAtomImplicitHydrogens, 385, "Atom/Implicit Hydrogens") \
    X(kCmdAtomRingBondCount, 386, "Atom/Ring Bond Count") \
    X(kCmdAtomUnsaturation, 387, "Atom/Unsaturation") \
    X(kCmdAtomReactionChange, 388, "Atom/Reaction Change") \
    X(kCmdAtomReactionStereo, 389, "Atom/Reaction Stereo") \
    X(kCmdAtomTranslation, 390, "Atom/Translation") \
    X(kCmdAtomAbnormalValence, 391, "Atom/Abnormal Valence") \
    X(kCmdAtomInsertGenericLabel, 392, "Atom/Insert Generic Label") \
    X(kCmdAtomFont, 393, "Atom/Font") \
    X(kCmdAtomStyle, 394, "Atom/Style") \
    X(kCmdAtomSize, 395, "Atom/Size") \
    X(kCmdAtomAlignment, 396, "Atom/Alignment") \
    X(kCmdAtomColor, 397, "Atom/Color") \
    X(kCmdEditLabel, 416, "Atom/Edit Label") \
    X(kCmdRepeatLastLabel, 417, "Atom/Repeat Last Label") \
    X(kCmdPlainAtomSubstituents, 418, "Atom/Substituents") \
    X(kCmdPlainAtomImplicitHydrogens, 419, "Atom/Implicit Hydrogens") \
    X(kCmdPlainAtomRingBondCount, 420, "Atom/Ring Bond Count") \
    X(kCmdPlainAtomUnsaturation, 421, "Atom/Unsaturation") \
    X(kCmdPlainAtomReactionChange, 422, "Atom/Reaction Change") \
    X(kCmdPlainAtomReactionStereo, 423, "Atom/Reaction Stereo") \
    X(kCmdPlainAtomTranslation, 424, "Atom/Translation") \
    X(kCmdPlainAtomAbnormalValence, 425, "Atom/Abnormal Valence") \
    X(kCmdPlainAtomInsertGenericLabel, 426, "Atom/Insert Generic Label") \
    X(kCmdAtomShowQueryIndicator, 427, "Atom/Show Query Indicator") \
    X(kCmdAtomShowStereochemistry, 428, "Atom/Show Stereochemistry") \
    X(kCmdShowAtomNumber, 429, "Atom/Show Atom Number") \
    X(kCmdBondSingle, 448, "Bond/Single") \
    X(kCmdBondDouble, 449, "Bond/Double") \
    X(kCmdBondTriple, 450, "Bond/Triple") \
    X(kCmdBondQuadruple, 451, "Bond/Quadruple") \
    X(kCmdBondQuery, 452, "Bond/Query") \
    X(kCmdBondBondPosition, 453, "Bond/Bond Position") \
    X(kCmdBondTopology, 454, "Bond/Topology") \
    X(kCmdBondReactionCenter, 455, "Bond/Reaction Center") \
    X(kCmdBondShowQueryIndicator, 456, "Bond/Show Query Indicator") \
    X(kCmdBondShowStereochemistry, 457, "Bond/Show Stereochemistry") \
    X(kCmdCaptionFont, 480, "Caption/Font") \
    X(kCmdCaptionStyle, 481, "Caption/Style") \
    X(kCmdCaptionSize, 482, "Caption/Size") \
    X(kCmdCaptionAlignment, 483, "Caption/Alignment") \
    X(kCmdPositionIndicators, 484, "Caption/Position Indicators") \
    X(kCmdHideIndicator, 485, "Caption/Hide Indicator") \
    X(kCmdCaptionEditingFont, 496, "Caption Editing/Font") \
    X(kCmdCaptionEditingStyle, 497, "Caption Editing/Style") \
    X(kCmdCaptionEditingSize, 498, "Caption Editing/Size") \
    X(kCmdCaptionEditingAlignment, 499, "Caption Editing/Alignment") \
    X(kCmdCaptionEditingColor, 500, "Caption Editing/Color") \
    X(kCmdObjectColor, 528, "Object/Color") \
    X(kCmdDisplayWarnings, 544, "Selection/Display Warnings") \
    X(kCmdExplainWarnings, 545, "Selection/Explain Warnings") \
    X(kCmdSelectionAlign, 546, "Selection/Align") \
    X(kCmdSelectionDistribute, 547, "Selection/Distribute") \
    X(kCmdSelectionAddFrame, 548, "Selection/Add Frame") \
    X(kCmdSelectionColor, 549, "Selection/Color") \
    X(kCmdSelectionAtom, 550, "Selection/Atom") \
    X(kCmdSelectionBond, 551, "Selection/Bond") \
    X(kCmdSelectionCaption, 552, "Selection/Caption") \
    X(kCmdSelectionCurve, 553, "Selection/Curve") \
    X(kCmdSelectionMolecule, 554, "Selection/Molecule") \
    X(kCmdSelectionGroup, 555, "Selection/Group") \
    X(kCmdSelectionTable, 556, "Selection/Table") \
    X(kCmdSelectionBracket, 557, "Selection/Bracket") \
    X(kCmdSinglePlain, 576, "Single/Plain") \
    X(kCmdSingleDashed, 577, "Single/Dashed") \
    X(kCmdSingleHashed, 578, "Single/Hashed") \
    X(kCmdSingleHashedWedged, 579, "Single/Hashed Wedged") \
    X(kCmdSingleBold, 580, "Single/Bold") \
    X(kCmdSingleBoldWedged, 581, "Single/Bold Wedged") \
    X(kCmdSingleHollowWedged, 582, "Single/Hollow Wedged") \
    X(kCmdSingleDative, 583, "Single/Dative") \
    X(kCmdSingleWavy, 584, "Single/Wavy") \
    X(kCmdDoublePlain, 592, "Double/Plain") \
    X(kCmdDoubleBold, 593, "Double/Bold") \
    X(kCmdDoubleDoubleEither, 594, "Double/Double Either") \
    X(kCmdDoubleTautomeric, 595, "Double/Tautomeric") \
    X(kCmdDoubleAromatic, 596, "Double/Aromatic") \
    X(kCmdTripleBond, 608, "Bond/Triple") \
    X(kCmdQuadrupleBond, 624, "Bond/Quadruple") \
    X(kCmdQueryAny, 640, "Query/Any") \
    X(kCmdQuerySingleOrDouble, 641, "Query/S/D") \
    X(kCmdQuerySingleOrAromatic, 642, "Query/S/A") \
    X(kCmdQueryDoubleOrAromatic, 643, "Query/D/A") \
    X(kCmdBondPositionAutomatic, 656, "Bond Position/Automatic") \
    X(kCmdLeftTop, 657, "Bond Position/Left/Top") \
    X(kCmdBondPositionCentered, 658, "Bond Position/Centered") \
    X(kCmdRightBottom, 659, "Bond Position/Right/Bottom") \
    X(kCmdMoleculeCut, 672, "Molecule/Cut") \
    X(kCmdMoleculeCopy, 673, "Molecule/Copy") \
    X(kCmdMoleculeClear, 674, "Molecule/Clear") \
    X(kCmdMoleculeSelect, 675, "Molecule/Select") \
    X(kCmdMoleculeCopyAs, 676, "Molecule/Copy as") \
    X(kCmdGroupIntegral, 688, "Group/Integral") \
    X(kCmdRepeatDuplicate, 704, "Edit/Repeat: duplicate") \
    X(kCmdRepeatMove, 705, "Edit/Repeat: move") \
    X(kCmdRepeatResize, 706, "Edit/Repeat: resize") \
    X(kCmdRepeatRotate, 707, "Edit/Repeat: rotate") \
    X(kCmdTopologyUnspecified, 720, "Topology/Unspecified") \
    X(kCmdTopologyRing, 721, "Topology/Ring") \
    X(kCmdTopologyChain, 722, "Topology/Chain") \
    X(kCmdTopologyRingOrChain, 723, "Topology/Ring or Chain") \
    X(kCmdReactionCenterUnspecified, 736, "Reaction Center/Unspecified") \
    X(kCmdReactionCenterCenter, 737, "Reaction Center/Center") \
    X(kCmdReactionCenterMakeBreak, 738, "Reaction Center/Make/Break") \
    X(kCmdReactionCenterChange, 739, "Reaction Center/Change") \
    X(kCmdReactionCenterMakeAndChange, 740, "Reaction Center/Make and Change") \
    X(kCmdReactionCenterNotCenter, 741, "Reaction Center/Not Center") \
    X(kCmdReactionCenterNotModified, 742, "Reaction Center/Not Modified") \
    X(kCmdReactionCenterUnmapped, 743, "Reaction Center/Unmapped") \
    X(kCmdSubstituentsUnspecified, 752, "Substituents/Unspecified") \
    X(kCmdSubstituentsFreeSites0, 753, "Substituents/Free Sites: 0") \
    X(kCmdSubstituentsFreeSites1, 754, "Substituents/Free Sites: 1") \
    X(kCmdSubstituentsFreeSites2, 755, "Substituents/Free Sites: 2") \
    X(kCmdSubstituentsFreeSites3, 756, "Substituents/Free Sites: 3") \
    X(kCmdSubstituentsFreeSites4, 757, "Substituents/Free Sites: 4") \
    X(kCmdSubstituentsUpTo0, 758, "Substituents/Up To: 0") \
    X(kCmdSubstituentsUpTo1, 759, "Substituents/Up To: 1") \
    X(kCmdSubstituentsUpTo2, 760, "Substituents/Up To: 2") \
    X(kCmdSubstituentsUpTo3, 761, "Substituents/Up To: 3") \
    X(kCmdSubstituentsUpTo4, 762, "Substituents/Up To: 4") \
    X(kCmdSubstituentsExactly0, 763, "Substituents/Exactly: 0") \
    X(kCmdSubstituentsExactly1, 764, "Substituents/Exactly: 1") \
    X(kCmdSubstituentsExactly2, 765, "Substituents/Exactly: 2") \
    X(kCmdSubstituentsExactly3, 766, "Substituents/Exactly: 3") \
    X(kCmdSubstituentsExactly4, 767, "Substituents/Exactly: 4") \
    X(kCmdImplicitHydrogensNotAllowed, 784, "Implicit Hydrogens/Not Allowed") \
    X(kCmdImplicitHydrogensAllowed, 785, "Implicit Hydrogens/Allowed") \
    X(kCmdRingBondCountAny, 800, "Ring Bond Count/Any") \
    X(kCmdRingBondCountNoRingBonds, 801, "Ring Bond Count/No Ring Bonds") \
    X(kCmdRingBondCountAsDrawn, 802, "Ring Bond Count/As Drawn") \
    X(kCmdRingBondCountSimpleRing, 803, "Ring Bond Count/Simple Ring") \
    X(kCmdRingBondCountFusion, 804, "Ring Bond Count/Fusion") \
    X(kCmdRingBondCountSpiroOrHigher, 805, "Ring Bond Count/Spiro or Higher") \
    X(kCmdUnsaturationUnspecified, 816, "Unsaturation/Unspecified") \
    X(kCmdUnsaturationMustBeAbsent, 817, "Unsaturation/Must Be Absent") \
    X(kCmdUnsaturationMustBePresent, 818, "Unsaturation/Must Be Present") \
    X(kCmdReactionChangeMayBeAnything, 832, "Reaction Change/May Be Anything") \
    X(kCmdReactionChangeMustBeAsSpecified, 833, "Reaction Change/Must Be As Specified") \
    X(kCmdReactionStereoAny, 848, "Reaction Stereo/Any") \
    X(kCmdReactionStereoInversion, 849, "Reaction Stereo/Inversion") \
    X(kCmdReactionStereoRetention, 850, "Reaction Stereo/Retention") \
    X(kCmdTranslationEqual, 864, "Translation/Equal") \
    X(kCmdTranslationBroad, 865, "Translation/Broad") \
    X(kCmdTranslationNarrow, 866, "Translation/Narrow") \
    X(kCmdTranslationAny, 867, "Translation/Any") \
    X(kCmdAbnormalValenceAllowed, 880, "Abnormal Valence/Allowed") \
    X(kCmdAbnormalValenceNotAllowed, 881, "Abnormal Valence/Not Allowed") \
    X(kCmdFrameBrackets, 896, "Add Frame/Brackets") \
    X(kCmdFrameParentheses, 897, "Add Frame/Parentheses") \
    X(kCmdFrameBraces, 898, "Add Frame/Braces") \
    X(kCmdFrameRectangle, 899, "Add Frame/Rectangle") \
    X(kCmdFrameRoundedRectangle, 900, "Add Frame/Rounded Rectangle") \
    X(kCmdFrameRectangleWithShadow, 901, "Add Frame/Rectangle with Shadow") \
    X(kCmdFrameLast, 902, "Add Frame/Rounded Rectangle with Shadow") \
    X(kCmdTableAddRowBefore, 1040, "Table/Add Row Before") \
    X(kCmdTableAddRowAfter, 1041, "Table/Add Row After") \
    X(kCmdTableAddColumnBefore, 1042, "Table/Add Column Before") \
    X(kCmdTableAddColumnAfter, 1043, "Table/Add Column After") \
    X(kCmdTableDeleteRow, 1044, "Table/Delete Row") \
    X(kCmdTableDeleteColumn, 1045, "Table/Delete Column") \
    X(kCmdTableSizeToFit, 1046, "Table/Size to Fit Contents") \
    X(kCmdTableBorders, 1047, "Table/Borders") \
    X(kCmdBracketBrackets, 1056, "Bracket/Brackets") \
    X(kCmdBracketParentheses, 1057, "Bracket/Parentheses") \
    X(kCmdBracketBraces, 1058, "Bracket/Braces") \
    X(kCmdBracketUsage, 1059, "Bracket/Bracket Usage") \
    X(kCmdBracketRepeatPattern, 1060, "Bracket/Repeat Pattern") \
    X(kCmdBracketFlipType, 1061, "Bracket/Flip Type") \
    X(kCmdUsageUnspecified, 1072, "Bracket Usage/Unspecified") \
    X(kCmdUsageAnyPolymer, 1073, "Bracket Usage/Anypolymer (anyp)") \
    X(kCmdUsageComponent, 1074, "Bracket Usage/Component (c)") \
    X(kCmdUsageCopolymer, 1075, "Bracket Usage/Copolymer (co)") \
    X(kCmdUsageCopolymerAlternating, 1076, "Bracket Usage/Copolymer, alternating (alt)") \
    X(kCmdUsageCopolymerBlock, 1077, "Bracket Usage/Copolymer, block (blk)") \
    X(kCmdUsageCopolymerRandom, 1078, "Bracket Usage/Copolymer, random (ran)") \
    X(kCmdUsageCrosslink, 1079, "Bracket Usage/Crosslink (xl)") \
    X(kCmdUsageGeneric, 1080, "Bracket Usage/Generic ( )") \
    X(kCmdUsageGraft, 1081, "Bracket Usage/Graft (grf)") \
    X(kCmdUsageMer, 1082, "Bracket Usage/Mer (mer)") \
    X(kCmdUsageMixtureOrdered, 1083, "Bracket Usage/Mixture, ordered (f)") \
    X(kCmdUsageMixtureUnordered, 1084, "Bracket Usage/Mixture, unordered (mix)") \
    X(kCmdUsageModification, 1085, "Bracket Usage/Modification (mod)") \
    X(kCmdUsageMonomer, 1086, "Bracket Usage/Monomer (mon)") \
    X(kCmdUsageMultipleGroup, 1087, "Bracket Usage/Multiple Group (#)") \
    X(kCmdUsageSru, 1088, "Bracket Usage/SRU (n)") \
    X(kCmdPatternHeadToTail, 1104, "Repeat Pattern/Head-to-Tail") \
    X(kCmdPatternHeadToHead, 1105, "Repeat Pattern/Head-to-Head") \
    X(kCmdPatternEitherUnknown, 1106, "Repeat Pattern/Either/Unknown") \
    X(kCmdFlipTypeUnspecified, 1120, "Flip Type/Unspecified") \
    X(kCmdFlipTypeNoFlip, 1121, "Flip Type/No Flip") \
    X(kCmdFlipTypeFlip, 1122, "Flip Type/Flip")

#define SKELVANE_COMMAND_CONSTANT(name, id, place) inline constexpr uint16_t name = id;
SKELVANE_COMMANDS(SKELVANE_COMMAND_CONSTANT)
#undef SKELVANE_COMMAND_CONSTANT

// The ids the menus hand out for items made at run time (template palettes, folder and recent
// file items, fonts).
inline constexpr uint16_t kFirstDynamicCommand = 4096;
inline constexpr uint16_t kLastDynamicCommand = 8191;

struct CommandDefinition {
    uint16_t id;
    const char* name;
    const char* place;
};

#define SKELVANE_COMMAND_ROW(name, id, place) CommandDefinition{id, #name, place},
inline constexpr CommandDefinition kCommandDefinitions[] = {SKELVANE_COMMANDS(SKELVANE_COMMAND_ROW)};
#undef SKELVANE_COMMAND_ROW

// No two commands share an id, and none lies in the range handed out at run time.
constexpr bool CommandIds_AreUnique() {
    constexpr size_t count = sizeof(kCommandDefinitions) / sizeof(kCommandDefinitions[0]);
    for (size_t i = 0; i < count; ++i) {
        if (kCommandDefinitions[i].id >= kFirstDynamicCommand && kCommandDefinitions[i].id <= kLastDynamicCommand)
            return false;
        for (size_t j = i + 1; j < count; ++j)
            if (kCommandDefinitions[i].id == kCommandDefinitions[j].id) return false;
    }
    return true;
}
static_assert(CommandIds_AreUnique(), "two commands are defined with one id");

// The definition of an id; null for an id that no command has.
const CommandDefinition* Command_Definition(uint16_t id);
// Whether the id is a defined command or one of the ids handed out at run time.
bool Command_IsDefined(uint16_t id);
