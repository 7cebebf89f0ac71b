#pragma once

// Sorts five ints, five pointers to int and five character strings with the one
// selection_sort, and appends the sorted elements to Memo1.
void selection_sort_run();
