#pragma once

// Appends value to Memo1 as one line of signed decimal text.
void print_int(int value);
