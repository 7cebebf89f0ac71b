#pragma once

// The "2 a)" table once more through boost::lexical_cast, without "einhalb";
// the one failing conversion shows the library's message.
void exercise_2a_lexical_cast();
