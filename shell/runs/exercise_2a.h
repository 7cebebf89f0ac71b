#pragma once

// "2 a)": seven values to text through value_to_string, six texts back through
// string_to_value; each failing conversion shows its message.
void exercise_2a();
