// A small country file of the tests' own, in the layout of cty.dat, with a
// cty.csv beside it: enough entities for every rule of the resolution.
#pragma once
#include <string>

namespace qsopad::test {

// Supplies country data as text built into the tests, so they need no file from outside. An entity
// is a header of eight fields ended by colons, then its prefixes up to a semicolon; "=" marks a
// whole call. Entries overlap: KG4AA fits K, KG4 and =KG4AA, and =4U1VIC stands under both Austria
// and *4U1V. Longitudes here count west as positive, so Japan has -138.38.
inline const std::string kCountryFixture =
    "United States:            05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
    "    AA,K,N,W,=N2NL/MM(7),=W1AW/KG4,\n"
    "    K6(3)[6],W6(3)[6],K4(5)[8];\n"
    "Hawaii:                   31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n"
    "    KH6,WH6,=K1HI;\n"
    "Guantanamo Bay:           08:  11:  NA:   20.00:    75.00:     5.0:  KG4:\n"
    "    KG4,=KG4AA;\n"
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"
    "    JA,JR,JA6<33.00/-130.50>;\n"
    "Canada:                   05:  09:  NA:   44.35:    78.75:     5.0:  VE:\n"
    "    VE,VA,VE2(2)[4],VE3(4)[4];\n"
    "Austria:                  15:  28:  EU:   47.33:   -13.33:    -1.0:  OE:\n"
    "    OE,=4U1VIC;\n"
    "Vienna Intl Ctr:          15:  28:  EU:   48.20:   -16.30:    -1.0:  *4U1V:\n"
    "    =4U1VIC;\n"
    "Turkey:                   20:  39:  AS:   39.18:   -35.65:    -2.0:  TA:\n"
    "    TA,TC;\n"
    "European Turkey:          20:  39:  EU:   41.02:   -28.97:    -2.0:  *TA1:\n"
    "    TA1,TC1;\n"
    "India:                    22:  41:  AS:   22.50:   -77.58:    -5.5:  VU:\n"
    "    VU;\n"
    "Antarctica:               13:  74:  SA:  -90.00:     0.00:     0.0:  CE9:\n"
    "    CE9,KC4(12)[67]{AN}<-77.85/-166.67>~-12.0~;\n"
    "England:                  14:  27:  EU:   52.77:     1.47:     0.0:  G:\n"
    "    G,M,2E;\n";

// Covers six of the twelve entities above, so the others have no number here. The starred rows
// share a number with another row: 206 for OE and *4U1V, 390 for TA and *TA1. The continent comes
// before the two zones, not after them.
inline const std::string kCountryCsvFixture =
    "K,United States,291,NA,5,8,37.60,91.87,5.0,AA K N W;\n"
    "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,KH6 WH6;\n"
    "OE,Austria,206,EU,15,28,47.33,-13.33,-1.0,OE;\n"
    "*4U1V,Vienna Intl Ctr,206,EU,15,28,48.20,-16.30,-1.0,=4U1VIC;\n"
    "TA,Turkey,390,AS,20,39,39.18,-35.65,-2.0,TA TC;\n"
    "*TA1,European Turkey,390,EU,20,39,41.02,-28.97,-2.0,TA1 TC1;\n";

}  // namespace qsopad::test
