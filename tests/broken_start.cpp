// Marrow with its form definition replaced by a broken one before the program
// starts: the start fails as it would with a damaged executable.
#include <Resources.h>

namespace {

const bool registered = (RegisterResource("TFORM1", "<ui><widget class=\"TForm2\"/></ui>"), true);

} // namespace
