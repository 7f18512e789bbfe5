/*
 * Holds the gate that operations pass before their bodies run, and the conversions between
 * automation arrays and vectors. Serve calls Admit, which journals the call by CallText, counts it
 * and asks the director for a fault. NoteClosing stands apart from that, since the close is spread
 * over several operations but has its faults played once.
 */
#include "sandbox/korvapp/program/automation.h"

#include "platform/base/text.h"

namespace sandbox {

std::wstring JournalText(const VARIANT& value) {
    if (value.vt == VT_BOOL) return value.boolVal ? L"True" : L"False";
    // Six significant digits at most: 0.1234567 becomes 0.123457, and 1000000 becomes 1e+06.
    return value.vt == VT_R8 ? base::Format(L"%g", value.dblVal) : com::ToText(value);
}

std::wstring CallText(const std::wstring& operation, Arguments arguments) {
    std::vector<std::wstring> texts;
    for (const com::Variant& argument : arguments) texts.push_back(JournalText(argument));
    return operation + L"(" + base::Join(texts, L", ") + L")";
}

bool Admit(Session& session, const char* operation, Arguments arguments) {
    // A release lets other calls in, which may drop more.
    while (!session.work.IsAway() && !session.dropped_sinks.empty()) std::exchange(session.dropped_sinks, {});
    const std::wstring name = base::Widen(operation, CP_UTF8);
    if (!session.in_macro) session.director.RecordCall(CallText(name, arguments));
    // Calls of the macro itself are not counted. One that arrives during an event raised inside a
    // macro is, since it comes from a sink.
    if (!session.in_macro || session.work.IsAway()) ++session.add_in_operations[operation];
    // Comes after the recording, so a call that is made to fail is still in the journal.
    const ApplicationFault* const fault = session.director.Pass(name);
    if (fault && fault->mishap == Mishap::Fail) com::Throw(fault->result);
    return !fault;
}

void NoteClosing(Session& session) {
    // The flag is set before the faults are played, so a further request finds the close already
    // noted.
    if (!std::exchange(session.closing, true)) session.director.Pass(L"close");
}

com::Variant ListValue(const std::vector<com::Variant>& elements) {
    com::Variant list;
    list.parray = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(elements.size()));
    if (!list.parray) com::Throw(E_OUTOFMEMORY);
    // Set only once the array exists, so that the variant never claims an array it lacks when the
    // line above throws.
    list.vt = VT_ARRAY | VT_VARIANT;
    LONG index = 0;
    for (com::Variant element : elements) {
        com::Check(SafeArrayPutElement(list.parray, &index, &element));
        ++index;
    }
    return list;
}

com::Variant ListValue(const std::vector<std::wstring>& texts) {
    return ListValue(std::vector<com::Variant>(texts.begin(), texts.end()));
}

std::vector<com::Variant> Elements(const VARIANT& list) {
    com::Variant array;
    // Follows a by-reference argument to its array and makes a copy that this function owns.
    com::Check(VariantCopyInd(array.Put(), const_cast<VARIANT*>(&list)));
    if (!(array.vt & VT_ARRAY) || SafeArrayGetDim(array.parray) != 1) com::Throw(DISP_E_TYPEMISMATCH);

    std::vector<com::Variant> elements(array.parray->rgsabound[0].cElements);
    char* data = static_cast<char*>(array.parray->pvData);
    for (com::Variant& element : elements) {
        VARIANT reference{};
        // Views each slot as a by-reference variant of the array's element type, VT_I4 with
        // VT_BYREF for an array of longs, and lets COM copy the value out. One loop thus serves
        // every element type, stepping by the array's own element size.
        reference.vt = (array.vt & VT_TYPEMASK) | VT_BYREF;
        reference.byref = data;
        com::Check(VariantCopyInd(element.Put(), &reference));
        data += array.parray->cbElements;
    }
    return elements;
}

std::vector<std::wstring> Texts(const VARIANT& list) {
    std::vector<std::wstring> texts;
    for (const com::Variant& element : Elements(list)) texts.push_back(com::ToText(element));
    return texts;
}

}  // namespace sandbox
