// The option dialogs of all formats but DWG and DXF.
#pragma once

#include "convert/table_options_dlg.h"

// Makes a distinct dialog class from each table, so that a caller needs only a task and a parent
// window. The table is bound by reference at compile time and must have static storage.
template <const OptionTable& Table>
class OptionsDlgOf : public TableOptionsDlg {
public:
    OptionsDlgOf(IArxTask& task, HWND parent) : TableOptionsDlg(Table, task, parent) {}
};

// These declarations also give the const tables external linkage, which namespace-scope constants
// lack by default.
extern const OptionTable kAcisOptions, kIgesOptions, kLumeviewOptions, kParasolidOptions, kPdfOptions, kStepOptions,
    kStlOptions, kTifPsdOptions, kVrmlOptions;

using CConvOpACISDlg = OptionsDlgOf<kAcisOptions>;
using CConvOpIGESDlg = OptionsDlgOf<kIgesOptions>;
using CConvOpLumeviewDlg = OptionsDlgOf<kLumeviewOptions>;
using CConvOpParasolidDlg = OptionsDlgOf<kParasolidOptions>;
using CConvOpPDFDlg = OptionsDlgOf<kPdfOptions>;
using CConvOpSTEPDlg = OptionsDlgOf<kStepOptions>;
using CConvOpSTLDlg = OptionsDlgOf<kStlOptions>;
using CConvOpTifPsdDlg = OptionsDlgOf<kTifPsdOptions>;
using CConvOpVRMLDlg = OptionsDlgOf<kVrmlOptions>;
