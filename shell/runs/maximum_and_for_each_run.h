#pragma once

// Computes two maxima, then appends the ten elements of an array through
// for_each_element and print_int; an empty vector appends nothing.
void maximum_and_for_each_run();
