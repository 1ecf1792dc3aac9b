#ifndef FMREGION_H
#define FMREGION_H

#include <QString>

// Where FM broadcasting follows the Americas' rules: ITU Region 2 (North,
// Central and South America, the Caribbean, Greenland) and South Korea. There
// stations sit 200 kHz apart on the odd tenths of a MHz (88.1, 88.3 ...) and
// are pre-emphasised with 75 us; everywhere else they sit on a 100 kHz grid
// and are pre-emphasised with 50 us.
namespace fmregion {

// For an ISO 3166 territory code, in either case; false for none.
bool OddTenthsFor(const QString& territory);

// For the territory of the system's locale (LC_ALL, LANG...).
bool StationsOnOddTenths();

}

#endif
