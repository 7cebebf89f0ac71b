/*
 * Turns a form definition held as a resource into live controls, and runs and reports for the
 * application. LoadForm finds the text by class name, has it parsed and passes the result to
 * Build, which makes the controls, ties them to the form class's fields and handlers and then sets
 * the form's own properties. Problems found on the way are thrown as std::runtime_error, and
 * LoadForm rethrows them as Exception with the resource named. Run and ShowException share
 * main_form_, which Notification clears; handling_event_ tells ShowException whether an error
 * counts as a failed run.
 */
#include "Forms.h"

#include "Backend.h"
#include "FormDefinition.h"
#include "MainFormRun.h"
#include "Resources.h"
#include "StdCtrls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

AnsiString Text(const std::string& text)
{
    return AnsiString(text.c_str());
}

std::string ResourceName(const char* class_name)
{
    std::string name = class_name;
    // The lambda takes unsigned char because toupper is undefined for negative values other than
    // EOF. TForm1 becomes TFORM1.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

// What a definition may name, by name: a few each, so arrays, which cost the
// browser's module less than a map's tree made before main.
template <class Value> struct Named
{
    std::string_view name;
    Value value;
};

// Returns a pointer into the table itself, so it is valid as long as the table is; null when the
// name is absent. The array is taken by reference so that its size is deduced.
template <class Value, std::size_t size>
const Value* Find(const Named<Value> (&table)[size], std::string_view name)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [name](const auto& entry) { return entry.name == name; });
    return found != std::end(table) ? &found->value : nullptr;
}

// The control classes that a form definition may name.
constexpr Named<TControl* (*)(TComponent*)> control_classes[]{
    {"TMemo", [](TComponent* owner) -> TControl* { return new TMemo(owner); }},
    {"TButton", [](TComponent* owner) -> TControl* { return new TButton(owner); }},
};

// Throws for a name outside the table, so an unknown colour stops the load instead of falling back
// to a default.
TColor Color(const std::string& name)
{
    static constexpr Named<TColor> colors[]{{"clBtnFace", clBtnFace}, {"clWindow", clWindow}};
    const TColor* color = Find(colors, name);
    if (color == nullptr)
        throw std::runtime_error("the colour " + name + " is unknown");
    return *color;
}

const PublishedMembers::Field* FindField(const PublishedMembers& members, const std::string& name)
{
    const auto found = std::find_if(members.fields.begin(), members.fields.end(),
                                    [&](const auto& field) { return name == field.name; });
    return found != members.fields.end() ? &*found : nullptr;
}

const PublishedMembers::Handler* FindHandler(const PublishedMembers& members,
                                             const std::string& name)
{
    const auto found = std::find_if(members.handlers.begin(), members.handlers.end(),
                                    [&](const auto& handler) { return name == handler.name; });
    return found != members.handlers.end() ? &*found : nullptr;
}

// Builds the form's controls from the definition and binds them to the form
// class's published members. Throws a message without the definition's name.
void Build(TForm& form, const FormDefinition& definition, const PublishedMembers& members)
{
    // A std::string, so that the comparison below is by content and the messages can be joined
    // with +.
    const std::string class_name = members.class_name;
    if (definition.class_name != class_name)
        throw std::runtime_error("it describes a " + definition.class_name + ", not a " +
                                 class_name);
    form.PixelsPerInch = definition.pixels_per_inch;
    form.SetName(Text(definition.name));

    std::map<std::string, TControl*> by_name; // every control made, each bound to its field
    std::vector<TControl*> created;
    for (const ControlDefinition& control : definition.controls) {
        const auto* make = Find(control_classes, control.class_name);
        if (make == nullptr)
            throw std::runtime_error("control " + control.name + " is of the unknown class " +
                                     control.class_name);
        // The form becomes the owner. Nothing in Build deletes a control, not even when a later
        // step throws.
        TControl* made = (*make)(&form);
        made->SetName(Text(control.name));
        created.push_back(made);
        by_name[control.name] = made;

        const PublishedMembers::Field* field = FindField(members, control.name);
        if (field == nullptr)
            throw std::runtime_error(class_name + " has no published field " + control.name);
        if (!field->assign(form, made))
            throw std::runtime_error("the class of " + control.name + " does not fit the field " +
                                     class_name + "::" + control.name);

        made->SetBounds(control.left, control.top, control.width, control.height);
        // At most one of these two is non-null, and that decides which properties the control
        // accepts: text goes to either, a colour to a memo, OnClick to a button. A colour or
        // OnClick on the wrong class ends the load.
        auto* memo = dynamic_cast<TMemo*>(made);
        auto* button = dynamic_cast<TButton*>(made);
        if (control.text && memo != nullptr)
            memo->SetText(Text(*control.text));
        if (control.text && button != nullptr)
            button->SetCaption(Text(*control.text));
        if (control.color) {
            if (memo == nullptr)
                throw std::runtime_error(control.name + " has no property Color");
            memo->SetColor(Color(*control.color));
        }
        if (!control.on_click)
            continue;
        if (button == nullptr)
            throw std::runtime_error(control.name + " has no event OnClick");
        const PublishedMembers::Handler* handler = FindHandler(members, *control.on_click);
        if (handler == nullptr)
            throw std::runtime_error(class_name + " has no published handler " + *control.on_click);
        button->OnClick = handler->bind(form);
    }
    // The reverse of the check in the loop above: there each control needed a field, here each
    // field needs a control. A load that succeeds therefore leaves no published field without its
    // control.
    for (const auto& field : members.fields)
        if (by_name.count(field.name) == 0)
            throw std::runtime_error("no control for the field " + class_name + "::" + field.name);

    if (definition.caption)
        form.SetCaption(Text(*definition.caption));
    if (definition.color)
        form.SetColor(Color(*definition.color));
    // Either one is enough to set the font; the missing one is passed as an empty name or a height
    // of 0.
    if (definition.font_name || definition.font_height)
        form.SetFont(Text(definition.font_name.value_or("")), definition.font_height.value_or(0));
    form.SetPosition(definition.left, definition.top);
    form.SetClientSize(definition.client_width, definition.client_height);

    // An explicit tab order replaces the order of creation, and controls it does not name are left
    // out of the list. With controls A, B, C and the tab order C, A, the form gets C, A; with no
    // tab order it gets A, B, C.
    if (!definition.tab_order.empty()) {
        std::vector<TControl*> order;
        for (const std::string& name : definition.tab_order) {
            const auto found = by_name.find(name);
            if (found == by_name.end())
                throw std::runtime_error("the tab order names no control " + name);
            order.push_back(found->second);
        }
        created = order;
    }
    form.SetTabOrder(created);
}

TApplication application;

} // namespace

// The address is a constant, so this pointer is set before any dynamic initialisation runs.
TApplication* Application = &application;

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::Initialize()
{
    // A new run starts with nothing failed.
    failed_ = false;
    // A missing icon is passed over, unlike a missing form definition, which makes LoadForm throw.
    if (const auto icon = ResourceData("MAINICON"))
        backend::SetApplicationIcon(*icon);
}

void TApplication::LoadForm(TForm& form, const PublishedMembers& members)
{
    const std::string resource = ResourceName(members.class_name);
    const std::string where = "Form definition " + resource + ": ";
    const auto text = ResourceData(resource);
    if (!text)
        throw Exception(Text(where + "not found"));
    // Parsing is inside the try too, so its runtime errors get the same prefix, as in "Form
    // definition TFORM1: the colour clRed is unknown". Build changes the form as it goes, so after
    // a failure the form may be partly built.
    try {
        Build(form, ReadFormDefinition(*text), members);
    } catch (const std::runtime_error& error) {
        throw Exception(Text(where + error.what()));
    }
}

void TApplication::Run()
{
    if (main_form_ == nullptr)
        return;
    // Paired with Closed, which the backend receives as a callback. If backend::Run throws, the
    // handler below calls Closed itself before passing the same exception on.
    main_form_run::Started();
    try {
        backend::Run(*main_form_, main_form_run::Closed);
    } catch (...) {
        main_form_run::Closed();
        throw;
    }
}

void TApplication::ShowException(Exception* E)
{
    // Reported by anyone but the event dispatch (by WinMain's handlers), an
    // exception means that the program could not start, or could not go on.
    if (!handling_event_)
        failed_ = true;
    backend::ShowErrorBox(main_form_, E->Message);
}

// Must be called from within a catch block: the bare throw below raises the current exception
// again to learn its type, and with none in flight it would terminate the program.
void TApplication::HandleException(TObject*) noexcept
{
    // Restores the previous value instead of false, so that a nested call does not end the outer
    // one's handling: the inner saves true and puts true back, the outer then puts back false.
    struct Handling
    {
        bool& flag;
        // Members are initialised in order of declaration, before the constructor's body. flag
        // must stay declared ahead of was, which thus reads the old value before the body sets
        // true.
        bool was = flag;
        explicit Handling(bool& f) : flag(f) { flag = true; }
        ~Handling() { flag = was; }
    } handling(handling_event_);
    try {
        try {
            throw;
        } catch (Exception& error) {
            ShowException(&error);
        } catch (const std::exception& error) {
            Exception shown(error.what());
            ShowException(&shown);
        } catch (...) {
            Exception shown("");
            ShowException(&shown);
        }
    } catch (...) {
        // Reporting failed too (out of memory); the event loop goes on regardless.
        std::fputs("An exception could not be reported.\n", stderr);
    }
}

// Keeps main_form_ from dangling once the form is removed: Run then returns at once, and
// ShowException passes a null form.
void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent == main_form_)
        main_form_ = nullptr;
}
