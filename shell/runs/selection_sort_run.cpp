/*
 * Sorts three arrays of different element types with one template and appends each array to the
 * memo afterwards, one element a line.
 */
#include "shell/runs/selection_sort_run.h"

#include "generic/selection_sort.h"
#include "shell/MarrowU.h"

#include <memory>

void selection_sort_run()
{
    int values[] = {5, 4, 6, 2, 1};
    selection_sort(values, 5);
    for (int value : values)
        Form1->Memo1->Lines->Add(IntToStr(value));

    // The five ints live on the free store, each on its own, and are released
    // when the run returns.
    const std::unique_ptr<int> owners[] = {std::make_unique<int>(5), std::make_unique<int>(4),
                                           std::make_unique<int>(6), std::make_unique<int>(2),
                                           std::make_unique<int>(1)};
    // The sort rearranges these plain pointers; owners keeps its order and must outlive them.
    int* pointers[] = {owners[0].get(), owners[1].get(), owners[2].get(), owners[3].get(),
                       owners[4].get()};
    selection_sort(pointers, 5);
    for (const int* pointer : pointers)
        Form1->Memo1->Lines->Add(IntToStr(*pointer));

    // In character order "02" comes before "14", while a bare "2" would come after "16".
    const char* texts[] = {"15", "14", "16", "02", "01"};
    selection_sort(texts, 5);
    for (const char* text : texts)
        Form1->Memo1->Lines->Add(text);
}
