// The site's reader of form definitions: the form that its build compiled
// from the designer's file, alone (CompiledForm.h). The file itself is read
// when the site is built (Backend.cmake's marrow_embed_resource), which
// refuses a broken one with the layer's own message; so the module carries
// neither its XML nor the XML reader. Compiled into the site's program, this
// definition stands in for form_definition's, which the tests' programs read
// the definition's source with, as on every backend.
#include "CompiledForm.h"
#include "FormDefinition.h"

FormDefinition ReadFormDefinition(std::string_view text)
{
    // Anything else, a definition's XML too, is refused as not compiled.
    return ReadCompiledFormDefinition(text);
}
