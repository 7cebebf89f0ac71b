#pragma once

// The second "2 b)": both bool values through boost::lexical_cast, as digits.
void exercise_2b_lexical_cast();
