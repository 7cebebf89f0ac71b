#include "shell/runs/maximum_and_for_each_run.h"

#include "generic/for_each_element.h"
#include "generic/maximum.h"
#include "shell/runs/print_int.h"

#include <vector>

void maximum_and_for_each_run()
{
    [[maybe_unused]] const int larger_int = maximum<int>(2, 3);
    [[maybe_unused]] const double larger_double = maximum<double>(4.4, 5.5);

    // Value-initialised: the run gives the elements no values of its own, and
    // reading them uninitialised would be undefined.
    int numbers[10]{};
    for_each_element(numbers, numbers + 10, print_int);

    std::vector<int> items;
    for_each_element(items.begin(), items.end(), print_int);
}
