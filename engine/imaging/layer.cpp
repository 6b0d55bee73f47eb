// Names and combo order of the layer blend modes.
#include "engine/imaging/layer.h"

// Indexed by mode number, not by combo entry; the combo order table maps each entry to one of
// these indices.
const char *const MP_LayerModeLabels[MP_LAYER_MODE_COUNT] = {
    "Blendmode Normal",                 // 0
    "Blendmode Aufhellen",              // 1
    "Blendmode Abdunkeln",              // 2
    "Blendmode Multiplizieren",         // 3
    "Blendmode Durchschnitt",           // 4
    "Blendmode Länge",                  // 5
    "Blendmode Doppelte Stärke",        // 6
    "Blendmode Differenz",              // 7
    "Blendmode Negation",               // 8
    "Blendmode Negativ Multiplizieren", // 9
    "Blendmode Ausschluss",             // 10
    "Blendmode Quadratische Division",  // 11
    "Blendmode Weiches Licht",          // 12
    "Blendmode Hartes Licht",           // 13
    "Blendmode Farbig abwedeln",        // 14
    "Blendmode Farbig nachbelichten",   // 15
    "Blendmode Linear abwedeln",        // 16
    "Blendmode Linear nachbelichten",   // 17
    "Blendmode Lineares Licht",         // 18
    "Blendmode Strahlendes Licht",      // 19
    "Blendmode Lichtpunkt",             // 20
    "Blendmode Harte Mischung",         // 21
    "Blendmode Reflektieren",           // 22
    "Blendmode Leuchten",               // 23
    "Blendmode Phoenix",                // 24
    "Blendmode Division",               // 25
    "Blendmode Kubisch",                // 26
    "Blendmode Euklidisch",             // 27
    "Blendmode Farbe expandieren",      // 28
    "Blendmode Farbe komprimieren",     // 29
    "Blendmode Überblenden",            // 30
    "Blendmode Invers Addieren",        // 31
};

// Each of the 32 modes 0..31 appears exactly once, so the table is a permutation and
// MP_LayerModeToComboIndex is its inverse.
const int MP_LayerModeComboOrder[MP_LAYER_MODE_COUNT] = {
    0, 1, 2, 4, 3, 5, 6, 26, 27, 30, 7, 8, 10, 31, 9, 12,
    13, 18, 19, 20, 14, 15, 16, 17, 22, 23, 28, 29, 21, 11, 24, 25,
};

// A linear search over the 32 entries: mode 3 sits at entry 4 and mode 26 at entry 7. Because
// every mode appears once, the first match is the only one. Any value outside 0..31, negatives and
// 32 and up included, finds no entry and gives -1.
int MP_LayerModeToComboIndex(int mode)
{
    for (int i = 0; i < MP_LAYER_MODE_COUNT; ++i) {
        if (MP_LayerModeComboOrder[i] == mode)
            return i;
    }
    return -1;
}
