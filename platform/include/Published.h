#pragma once

// The table of what a form class publishes to its form definition, which a
// program defines beside each form class (Program.h says what a program
// defines). Apart from WinMain's declaration, so that a backend may include the
// interface beside its toolkit's headers, whose HINSTANCE and WinMain differ.
#include "Classes.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <vector>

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
