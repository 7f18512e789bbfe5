// The names of the task variables. Stored tasks and their macros depend on them. The keys that only one table uses
// (the format options, the printers by paper size) stand in that table.
#pragma once

namespace vars {

// Every task
inline constexpr wchar_t kType[] = L"__type";
inline constexpr wchar_t kScript[] = L"__script";
inline constexpr wchar_t kKorvaneVersion[] = L"__kv_version";
inline constexpr wchar_t kMenuCommandDisplay[] = L"__menucmd_display";
inline constexpr wchar_t kSelectionList[] = L"__selection_list";
inline constexpr wchar_t kOutputList[] = L"__output_list";
inline constexpr wchar_t kErrorLogPath[] = L"ErrorLogPath";

// Convert
inline constexpr wchar_t kFileFormat[] = L"FileFormat";
inline constexpr wchar_t kSourceRefs[] = L"SourceRefs";
inline constexpr wchar_t kOutputPath[] = L"OutputPath";
inline constexpr wchar_t kOutputPath2[] = L"OutputPath2";
inline constexpr wchar_t kPromptOutput[] = L"PromptOutput";
inline constexpr wchar_t kReplaceOutput[] = L"ReplaceOutput";
inline constexpr wchar_t kRefToSource[] = L"RefToSource";
inline constexpr wchar_t kUsedVariables[] = L"UsedVariables";
inline constexpr wchar_t kFileCardData[] = L"FileCardData";
inline constexpr wchar_t kOutputConfs[] = L"OutputConfs";
inline constexpr wchar_t kNamedConf[] = L"NamedConf";
inline constexpr wchar_t kFileConfs[] = L"FileConfs";
inline constexpr wchar_t kOutputSheets[] = L"OutputSheets";
inline constexpr wchar_t kNamedSheet[] = L"NamedSheet";
inline constexpr wchar_t kFileSheets[] = L"FileSheets";
inline constexpr wchar_t kAsm3DPDFThemePath[] = L"Asm3DPDFThemePath";
inline constexpr wchar_t kAsmThemeAndViewsChecks[] = L"AsmThemeAndViewsChecks";
inline constexpr wchar_t kAsmPrimaryViews[] = L"AsmPrimaryViews";
inline constexpr wchar_t kPart3DPDFThemePath[] = L"Part3DPDFThemePath";
inline constexpr wchar_t kPartThemeAndViewsChecks[] = L"PartThemeAndViewsChecks";
inline constexpr wchar_t kPartPrimaryViews[] = L"PartPrimaryViews";
inline constexpr wchar_t kMapFilePath[] = L"MapFilePath";
inline constexpr wchar_t kSheetMetalExportAs[] = L"SheetMetalExportAs";

// Print
inline constexpr wchar_t kPrinterSelectionType[] = L"__printer_prseltype";
inline constexpr wchar_t kPrinterName[] = L"__printer_prname";
inline constexpr wchar_t kPrinterNameList[] = L"__printer_prnamelist";
// With a paper size's letters behind: the printer for that paper.
inline constexpr wchar_t kPaperSizePrinterPrefix[] = L"__printer_papsize_";
inline constexpr wchar_t kCopyCount[] = L"__printer_copycount";
inline constexpr wchar_t kUseDrawingInfo[] = L"__printer_usedrwnfo";
inline constexpr wchar_t kDefaultPaperSize[] = L"__printer_defpapsize";
inline constexpr wchar_t kUserSizeChange[] = L"__printer_usersizechange";
inline constexpr wchar_t kDefaultOrientation[] = L"__printer_deforientation";
inline constexpr wchar_t kUserOrientationChange[] = L"__printer_userorientchange";
inline constexpr wchar_t kScaleToFit[] = L"__printer_scalefit";
inline constexpr wchar_t kScaleValue[] = L"__printer_scalevalue";
inline constexpr wchar_t kUserScaleChange[] = L"__printer_userscalechange";
inline constexpr wchar_t kMarginType[] = L"__printer_margintype";
inline constexpr wchar_t kMarginTop[] = L"__printer_margintop";
inline constexpr wchar_t kMarginBottom[] = L"__printer_marginbottom";
inline constexpr wchar_t kMarginLeft[] = L"__printer_marginleft";
inline constexpr wchar_t kMarginRight[] = L"__printer_marginright";
inline constexpr wchar_t kHeaderType[] = L"__printer_headertype";
inline constexpr wchar_t kHeaderLeft[] = L"__printer_headerleft";
inline constexpr wchar_t kHeaderCenter[] = L"__printer_headercenter";
inline constexpr wchar_t kHeaderRight[] = L"__printer_headerright";
inline constexpr wchar_t kFooterType[] = L"__printer_footertype";
inline constexpr wchar_t kFooterLeft[] = L"__printer_footerleft";
inline constexpr wchar_t kFooterCenter[] = L"__printer_footercenter";
inline constexpr wchar_t kFooterRight[] = L"__printer_footerright";
inline constexpr wchar_t kShowPrintDialog[] = L"__printer_showprintdlg";
inline constexpr wchar_t kAutoSelectReferences[] = L"__printer_autoselectrefstype";
inline constexpr wchar_t kReferenceVersionType[] = L"__printer_refversiontype";

}  // namespace vars
