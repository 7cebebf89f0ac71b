/*
 * Turns a form definition into length-prefixed text and back. CompileFormDefinition feeds the
 * members to a Writer, which appends to one string that begins with the format line;
 * ReadCompiledFormDefinition checks that line, then takes the values back through a Reader whose
 * position moves forward value by value. Nothing in the text names a value, so only the matching
 * order of the calls in these two functions gives each its meaning. Damage ends the reading with
 * an exception, not with a partly filled definition.
 */
#include "CompiledForm.h"

#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// The line break belongs to the mark: without it, a first line ending in "form 10" would pass for
// this format too.
constexpr std::string_view format = "Marrow compiled form 1\n";
// Neither a number nor a text's length can start with '~', so one look tells an absent value from
// a present one. A text that is itself "~" is written "1:~".
constexpr std::string_view absent = "~\n";

class Writer
{
public:
    void Put(int value) { text += std::to_string(value) + '\n'; }

    // The size counts bytes and stands in front, so the text may hold line breaks or colons
    // without any escaping.
    void Put(std::string_view value)
    {
        text += std::to_string(value.size()) + ':';
        text += value;
        text += '\n';
    }

    template <class T> void Put(const std::optional<T>& value)
    {
        if (value)
            Put(*value);
        else
            text += absent;
    }

    std::string text{format};
};

class Reader
{
public:
    // Text must already have passed IsCompiledFormDefinition: the position starts just past the
    // format line without a check here.
    explicit Reader(std::string_view text) : text_(text), at_(format.size()) {}

    int Number() { return Decimal('\n', "a number"); }

    // A number that counts or measures something.
    int Size()
    {
        const int value = Number();
        if (value < 0)
            Damaged("a size");
        return value;
    }

    std::string Text()
    {
        const int length = Decimal(':', "a text");
        const std::size_t size = static_cast<std::size_t>(length);
        // Decimal leaves the position at most at the text's end, so the subtraction cannot wrap
        // round. The >= keeps one byte for the closing line break, and must come before the index
        // that reads it. With "5:Form1" and its line break, 6 bytes remain after the colon: 5 is
        // less than 6, and the byte at offset 5 is the break.
        if (length < 0 || size >= text_.size() - at_ || text_[at_ + size] != '\n')
            Damaged("a text");
        std::string value(text_.substr(at_, size));
        at_ += size + 1;
        return value;
    }

    std::optional<int> OptionalNumber()
    {
        // IsAbsent steps over the mark when it finds one and otherwise leaves the position alone,
        // so Number starts at the value's first character.
        return IsAbsent() ? std::nullopt : std::optional(Number());
    }

    std::optional<std::string> OptionalText()
    {
        return IsAbsent() ? std::nullopt : std::optional(Text());
    }

    void End() const
    {
        if (at_ != text_.size())
            Damaged("its end");
    }

private:
    // Digits after an optional '-', up to end; from_chars would cost the
    // browser's module more than this loop.
    int Decimal(char end, const char* what)
    {
        const std::size_t start = at_;
        const bool negative = at_ < text_.size() && text_[at_] == '-';
        at_ += negative ? 1 : 0;
        long long value = 0;
        const std::size_t digits = at_;
        for (; at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; ++at_) {
            value = value * 10 + (text_[at_] - '0');
            // Checked after each digit, so value is within int's range before the next
            // multiplication and the long long cannot overflow, however many digits follow.
            if (value > std::numeric_limits<int>::max()) {
                at_ = start;
                Damaged(what);
            }
        }
        // Refuses a lone '-', an empty number, a number cut off by the text's end, and one
        // followed by anything but its terminator.
        if (at_ == digits || at_ == text_.size() || text_[at_] != end) {
            at_ = start;
            Damaged(what);
        }
        ++at_;
        return static_cast<int>(negative ? -value : value);
    }

    bool IsAbsent()
    {
        if (text_.substr(at_, absent.size()) != absent)
            return false;
        at_ += absent.size();
        return true;
    }

    [[noreturn]] void Damaged(const char* what) const
    {
        throw std::runtime_error(
            std::string("cannot be read: the compiled form is damaged where ") + what +
            " should be");
    }

    std::string_view text_;
    std::size_t at_;
};

} // namespace

bool IsCompiledFormDefinition(std::string_view text)
{
    return text.starts_with(format);
}

// The order of the values is the order of FormDefinition's and
// ControlDefinition's members, in both functions.
std::string CompileFormDefinition(const FormDefinition& definition)
{
    Writer out;
    out.Put(definition.class_name);
    out.Put(definition.name);
    for (const int value :
         {definition.left, definition.top, definition.client_width, definition.client_height})
        out.Put(value);
    out.Put(definition.caption);
    out.Put(definition.font_name);
    out.Put(definition.font_height);
    out.Put(definition.pixels_per_inch);
    out.Put(definition.color);
    // The count goes before the items, since nothing marks where a list ends.
    out.Put(static_cast<int>(definition.controls.size()));
    for (const ControlDefinition& control : definition.controls) {
        out.Put(control.class_name);
        out.Put(control.name);
        for (const int value : {control.left, control.top, control.width, control.height})
            out.Put(value);
        out.Put(control.text);
        out.Put(control.on_click);
        out.Put(control.color);
    }
    out.Put(static_cast<int>(definition.tab_order.size()));
    for (const std::string& name : definition.tab_order)
        out.Put(name);
    return out.text;
}

FormDefinition ReadCompiledFormDefinition(std::string_view text)
{
    if (!IsCompiledFormDefinition(text))
        throw std::runtime_error("cannot be read: it is not a compiled form");
    Reader in(text);
    FormDefinition definition;
    definition.class_name = in.Text();
    definition.name = in.Text();
    definition.left = in.Number();
    definition.top = in.Number();
    // Positions may be negative and are read with Number; widths, heights and counts go through
    // Size, which refuses negative values.
    definition.client_width = in.Size();
    definition.client_height = in.Size();
    definition.caption = in.OptionalText();
    definition.font_name = in.OptionalText();
    definition.font_height = in.OptionalNumber();
    definition.pixels_per_inch = in.Number();
    // Form.cpp divides by a form's PixelsPerInch, so zero must not get through. The name has been
    // read by now and can stand in the message.
    if (definition.pixels_per_inch <= 0)
        throw std::runtime_error("cannot be read: the PixelsPerInch of " + definition.name +
                                 " is not positive");
    definition.color = in.OptionalText();
    // No space is reserved from the count: one that is too large fails at the first missing value
    // instead of asking for a huge allocation.
    for (int count = in.Size(); count > 0; --count) {
        ControlDefinition control;
        control.class_name = in.Text();
        control.name = in.Text();
        control.left = in.Number();
        control.top = in.Number();
        control.width = in.Size();
        control.height = in.Size();
        control.text = in.OptionalText();
        control.on_click = in.OptionalText();
        control.color = in.OptionalText();
        definition.controls.push_back(std::move(control));
    }
    for (int count = in.Size(); count > 0; --count)
        definition.tab_order.push_back(in.Text());
    // Text left over after the last name means the counts and the contents disagree, so it is
    // refused as well.
    in.End();
    return definition;
}
