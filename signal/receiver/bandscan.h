#ifndef BANDSCAN_H
#define BANDSCAN_H

#include <atomic>
#include <vector>

class IqDevice;

// Finds the stations on the air: hops the device across the channels given
// (a region's grid of the FM band), a stretch as wide as its sample rate
// allows at a time (about ten hops at 2.4 Msps), lets each hop settle, and
// measures every channel in it as the receiver measures its strength. A
// channel counts when it stands clearly over the noise floor and over its
// neighbours on the grid (a strong station spills into the channels beside
// it). A recording, which cannot be retuned, gives its own stretch only.
class BandScan
{
public:
    struct Station
    {
        int hz;
        double snrDb;
    };

    // Over the noise by this much, a channel holds a station.
    static constexpr double thresholdDb = 10;

    // The stations among channels (both ascending, Hz). Returns
    // early, with what it found so far, once stop is set or the device
    // delivers nothing.
    static std::vector<Station> Find(IqDevice& device, const std::vector<int>& channels,
                                     const std::atomic<bool>& stop);
};

#endif
