#ifndef ONAIRSTATIONS_H
#define ONAIRSTATIONS_H

#include <map>
#include <set>
#include <vector>

// Which station on the air is heard when the radio asks for a frequency. The
// show steps round a list of one city's stations, and elsewhere most of them
// carry nothing: a frequency that carries a station keeps it, and one that
// carries nothing is given the nearest station not yet in use, so that the
// list spreads over every station found and two steps in a row play
// different stations wherever there are two. The frequencies come one at a
// time, and the list itself is never known. One owner thread.
class OnAirStations
{
public:
    // The channels of the FM band on a region's grid: every 100 kHz from 87.5
    // to 108.0 MHz, or, where stations sit 200 kHz apart on the odd tenths
    // (the Americas, South Korea), 87.7, 87.9 ... 107.9 MHz.
    static std::vector<int> Grid(bool oddTenths);

    // The stations found on the air, Hz, any order. Until this is called, and
    // when it is given none, every frequency asked for is heard as it is.
    // Forgets what was heard before.
    void SetFound(std::vector<int> stationsHz);

    // How many stations were found; -1 until SetFound().
    int Found() const;

    // The station heard when the radio asks for askedHz: the one on askedHz
    // itself (within half a 100 kHz channel), else the nearest not in use
    // (the uses are forgotten once every station has one), never the one
    // heard at the ask before, and, with three or more, never the one heard
    // at the first ask: a radio stepping round a list comes back to its first
    // frequency after the last new one. The same frequency asked again is
    // heard as before.
    int StationFor(int askedHz);

private:
    // The station on askedHz, or 0.
    int Carried(int askedHz) const;
    // The nearest station that may be given, or 0 where none may.
    int Nearest(int askedHz) const;

    bool found = false;
    // Ascending.
    std::vector<int> stations;
    // Frequency asked, station heard.
    std::map<int, int> heard;
    std::set<int> used;
    int previous = 0;
    int first = 0;
};

#endif
