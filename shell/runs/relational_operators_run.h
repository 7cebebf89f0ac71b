#pragma once

// Compares {1, 2} with {3, 4} six ways, four of them through the derived
// operator templates. Appends nothing.
void relational_operators_run();
