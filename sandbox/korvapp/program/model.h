// An open document's state, and the small objects that show parts of it.
#pragma once

#include <memory>

#include "sandbox/korvapp/program/automation.h"

namespace sandbox {

struct Model {
    std::wstring path;
    long type = kvNoDocument;
    bool imported = false;
    DocumentContent content;

    std::wstring configuration = content.configurations.front();
    SheetContent sheet = content.sheets.front();
    std::vector<std::wstring> selection;

    const std::wstring& Label() const { return type == kvDrawing ? sheet.name : configuration; }

    // Where a virtual component lies while its assembly is open.
    std::wstring VirtualPath(const std::wstring& component) const;
};

com::Ptr<IKorvappConfigurationManager> MakeConfigurationManager(Session& session, std::shared_ptr<Model> model);
com::Ptr<IKorvappFeatureManager> MakeFeatureManager(Session& session, std::shared_ptr<Model> model);
com::Ptr<IKorvappSheet> MakeSheet(Session& session, const SheetContent& sheet);
com::Variant ListComponents(Session& session, const Model& model);

// Each sheet has one view with one item, whose label is not its name.
com::Variant ListDrawingViews(Session& session, const Model& model);

}  // namespace sandbox
