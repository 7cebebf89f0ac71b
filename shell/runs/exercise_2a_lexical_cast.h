#pragma once

// The values of the "2 a)" table once more, through boost::lexical_cast and
// without "einhalb"; the one failing conversion shows the library's message.
// It writes no heading of its own, so its lines follow those of the second
// "2 b)", the run before it.
void exercise_2a_lexical_cast();
