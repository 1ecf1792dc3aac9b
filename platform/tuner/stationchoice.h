#ifndef STATIONCHOICE_H
#define STATIONCHOICE_H

// Whether a real tuner plays the show's own twenty frequencies as they are,
// or the stations it finds on the air wherever the list's carry nothing.
namespace stationchoice {

// The environment variable that chooses: "list" or "on-air".
extern const char* const variable;

// True for on-air (the variable unset, empty or "on-air"), false for list;
// for anything else true, after one line on standard error the first time.
bool OnAir();

// The one line on standard error at the press: how many stations the scan
// found, and that the show's own frequencies play where it found none.
// Nothing for a negative count: no scan was made.
void ReportFound(int found);

}

#endif
