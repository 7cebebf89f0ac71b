#pragma once

// What a program defines for the class library, and nothing else:
// - WinMain, the program's entry point. The library's own main starts the
//   toolkit and hands over to it; what it returns becomes the exit code.
// - for every form class Form that Application->CreateForm makes, beside the
//   class: const Published<Form>& published(const Form*), the table of the
//   members that the form's definition names. CreateForm finds it by the
//   form class's type; a form class without one does not compile, and the
//   compiler names the unmet PublishedForm.
#include "Classes.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <vector>

struct InstanceHandle;
using HINSTANCE = InstanceHandle*;
using LPSTR = char*;

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

class TForm;

// What a form class publishes to its form definition: the fields that receive
// the controls and the methods that handle events, each under the name that the
// definition uses.
struct PublishedMembers
{
    struct Field
    {
        const char* name;
        // Stores the control in the form's field; false if its class does not fit.
        std::function<bool(TForm&, TComponent*)> assign;
    };
    struct Handler
    {
        const char* name;
        std::function<TNotifyEvent(TForm&)> bind;
    };

    const char* class_name;
    std::vector<Field> fields;
    std::vector<Handler> handlers;
};

// The typed way to write a form class's table, beside the class:
//   Published<TForm1> members{"TForm1", {{"Memo1", &TForm1::Memo1}}, {{"Click", &TForm1::Click}}};
template <class Form> struct Published : PublishedMembers
{
    struct Field : PublishedMembers::Field
    {
        template <class Control>
        Field(const char* name, Control* Form::*member)
            : PublishedMembers::Field{name, [member](TForm& form, TComponent* control) {
                                          auto* typed = dynamic_cast<Control*>(control);
                                          if (typed == nullptr)
                                              return false;
                                          static_cast<Form&>(form).*member = typed;
                                          return true;
                                      }}
        {
        }
    };

    struct Handler : PublishedMembers::Handler
    {
        Handler(const char* name, void (Form::*method)(TObject*))
            : PublishedMembers::Handler{name, [method](TForm& form) -> TNotifyEvent {
                                            return [&form = static_cast<Form&>(form), method](
                                                       TObject* Sender) { (form.*method)(Sender); };
                                        }}
        {
        }
    };

    Published(const char* class_name, std::initializer_list<Field> fields,
              std::initializer_list<Handler> handlers)
        : PublishedMembers{
              class_name, {fields.begin(), fields.end()}, {handlers.begin(), handlers.end()}}
    {
    }
};

// A form class that CreateForm can make: its published members are declared.
// The call is found by argument-dependent lookup where CreateForm is used, so
// the declaration may follow this header, as long as it precedes that use.
template <class Form>
concept PublishedForm = requires(const Form* form)
{
    {
        published(form)
        } -> std::convertible_to<const PublishedMembers&>;
};
