#pragma once
// Numbers as the program writes them into its INI files.

#include <QString>

// The shortest decimal that reads back as the same float: a chosen 1.4 is
// stored as "1.4", neither as the float widened to double
// ("1.399999976158142") nor as a sum of steps ("1.4000000000000004").
QString PL_IniFloat(float value);
